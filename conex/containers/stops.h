#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

namespace conex {

// The two ways an array container ends the program. Each report is written to standard error
// whole, waited on when that is non-blocking.

// Exhausted memory: a program that still holds output of its own (the menu's console) has it
// flushed, by the step that an AtOutOfMemory of its names; then the report, then the normal
// end with status 1 (buffered streams are flushed, local objects are not destroyed). The
// standard allocation's own failure takes the same stop where it is the new-handler.
[[noreturn]] void out_of_memory() noexcept;

// Names, for its lifetime, the step that the out-of-memory stop takes before its report. One
// at a time; the step gets the holder given here.
class AtOutOfMemory {
 public:
  using Step = void (*)(void* holder) noexcept;

  AtOutOfMemory(Step step, void* holder) noexcept;
  ~AtOutOfMemory();
  AtOutOfMemory(const AtOutOfMemory&) = delete;
  AtOutOfMemory& operator=(const AtOutOfMemory&) = delete;
};

// A failed precondition: the report naming the expression, the source and the line, then an
// immediate end with status 3, without the normal end processing.
[[noreturn]] void precondition_failed(const char* expression, const char* source,
                                      int line) noexcept;

// Always checked, in every build type.
#define CONEX_REQUIRE(condition, source) \
  ((condition) ? void(0) : ::conex::precondition_failed(#condition, source, __LINE__))

}  // namespace conex

#endif  // CONEX_HAS_CXX17
