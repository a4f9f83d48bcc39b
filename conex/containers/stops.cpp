#include "conex/containers/stops.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "conex/raw_write/raw_write.h"

namespace conex {

namespace {

// What set_out_of_memory_handler names; none at the start.
OutOfMemoryHandler out_of_memory_handler = nullptr;

// Writes a stop's report on standard error, after what the program wrote there through stdio
// (which a C runtime may hold in a buffer, as Windows' does when standard error is no terminal).
void report(std::initializer_list<const char*> texts) noexcept {
  std::fflush(stderr);
  raw_write::write_texts(raw_write::standard_error, texts);
}

}  // namespace

void out_of_memory() noexcept {
  if (out_of_memory_handler != nullptr) out_of_memory_handler();
  report({"Out Of Memory\n"});
  std::exit(1);
}

OutOfMemoryHandler set_out_of_memory_handler(OutOfMemoryHandler handler) noexcept {
  const OutOfMemoryHandler before = out_of_memory_handler;
  out_of_memory_handler = handler;
  return before;
}

void precondition_failed(const char* expression, const char* source, int line) noexcept {
  char number[16];
  std::snprintf(number, sizeof number, "%d", line);
  report({"Assertion failed: ", expression, ", file ", source, ", line ", number, "\n"});
  std::_Exit(3);
}

}  // namespace conex
