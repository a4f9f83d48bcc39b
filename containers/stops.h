#pragma once

#include <cstdio>
#include <cstdlib>

// The two ways an array container ends the program.

// Exhausted memory: the report, then the normal end with status 1, so buffered output is
// written out (local objects are not destroyed).
[[noreturn]] inline void out_of_memory() noexcept {
  std::fputs("Out Of Memory\n", stderr);
  std::exit(1);
}

// A failed precondition: the report naming the expression, the source and the line, then an
// immediate end with status 3, without the normal end processing.
[[noreturn]] inline void precondition_failed(const char* expression, const char* source,
                                             int line) noexcept {
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, source, line);
  std::_Exit(3);
}

// Always checked, in every build type.
#define CONTAINER_REQUIRE(condition, source) \
  ((condition) ? void(0) : precondition_failed(#condition, source, __LINE__))
