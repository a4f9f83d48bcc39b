// A test-only library, preloaded into a built program (LD_PRELOAD), that makes heap allocation
// fail from a chosen call on, so that the program's out-of-memory stop runs for real.
//
//   FAIL_REALLOC_FROM=N       the N-th call of realloc and every later one return null (the
//                             block passed in is left as it was, as a failing realloc does)
//   FAIL_NEW_FROM=N           the N-th call of the global operator new and every later one
//                             fail as the standard one does when memory is exhausted: the
//                             new-handler is called, or std::bad_alloc thrown when there is none
//   COUNT_ALLOCATION_CALLS=1  at the program's normal end, one line on standard error:
//                             "realloc calls: R, operator new calls: M"
//
// Calls are counted from the program's start, 1 for the first. Without these variables every
// call goes to the real routine and nothing is written.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using Realloc = void* (*)(void*, std::size_t);

unsigned long realloc_calls = 0;
unsigned long new_calls = 0;

// The number in the variable, or 0 (never fail) when it is unset or no positive number.
unsigned long first_failing_call(const char* variable) {
  const char* text = std::getenv(variable);
  if (text == nullptr) return 0;
  char* end = nullptr;
  const unsigned long n = std::strtoul(text, &end, 10);
  return *end == '\0' ? n : 0;
}

bool fails(unsigned long call, const char* variable) {
  const unsigned long first = first_failing_call(variable);
  return first != 0 && call >= first;
}

Realloc real_realloc() {
  static Realloc real = [] {
    void* symbol = dlsym(RTLD_NEXT, "realloc");
    Realloc function = nullptr;
    static_assert(sizeof function == sizeof symbol);
    std::memcpy(&function, &symbol, sizeof function);
    return function;
  }();
  return real;
}

// Written with write(2): the program's streams may be in any state at its end.
__attribute__((destructor)) void report_calls() {
  const char* wanted = std::getenv("COUNT_ALLOCATION_CALLS");
  if (wanted == nullptr || std::strcmp(wanted, "1") != 0) return;
  char line[96];
  const int length = std::snprintf(
      line, sizeof line, "realloc calls: %lu, operator new calls: %lu\n", realloc_calls, new_calls);
  if (length > 0) {
    const ssize_t written = write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    static_cast<void>(written);
  }
}

}  // namespace

extern "C" void* realloc(void* block, std::size_t size) noexcept {
  if (fails(++realloc_calls, "FAIL_REALLOC_FROM")) return nullptr;
  return real_realloc()(block, size);
}

// The replaceable global allocation function. The standard library's operator new[] and nothrow
// forms call this one, so they are counted too; the aligned forms are not.
// A failing call goes on calling the new-handler, as the standard one retries after it, and each
// retry fails again.
void* operator new(std::size_t size) {
  const bool failing = fails(++new_calls, "FAIL_NEW_FROM");
  if (size == 0) size = 1;
  for (;;) {
    void* block = failing ? nullptr : std::malloc(size);
    if (block != nullptr) return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
