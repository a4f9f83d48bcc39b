// A test-only library, preloaded into a built program (LD_PRELOAD), that makes heap allocation
// fail from a chosen call on, so that the program's out-of-memory stop runs for real, and one
// read of standard input, one write of standard output or one wait for either fail, so that
// its read and write errors do.
//
//   FAIL_REALLOC_FROM=N       the N-th call of realloc and every later one return null (the
//                             block passed in is left as it was, as a failing realloc does)
//   FAIL_NEW_FROM=N           the N-th call of the global operator new and every later one
//                             fail as the standard one does when memory is exhausted: the
//                             new-handler is called, or std::bad_alloc thrown when there is none
//   FAIL_READ_AT=N            the N-th call of read on standard input (descriptor 0) fails, once,
//                             with the errno that FAIL_READ_ERRNO names: EIO (the default),
//                             EINTR or EAGAIN; later calls read as usual
//   FAIL_WRITE_AT=N           the N-th call of write on standard output (descriptor 1) fails,
//                             once, with the errno that FAIL_WRITE_ERRNO names: EIO (the
//                             default), EINTR or EAGAIN; later calls write as usual
//   FAIL_POLL_AT=N            the N-th call of poll fails, once, with the errno that
//                             FAIL_POLL_ERRNO names: ENOMEM (the default) or EINTR
//   COUNT_ALLOCATION_CALLS=1  at the program's normal end, one line on standard error:
//                             "realloc calls: R, operator new calls: M"
//
// Calls are counted from the program's start, 1 for the first. Without these variables every
// call goes to the real routine and nothing is written.

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using Realloc = void* (*)(void*, std::size_t);
using Read = ssize_t (*)(int, void*, std::size_t);
using Write = ssize_t (*)(int, const void*, std::size_t);
using Poll = int (*)(pollfd*, nfds_t, int);

unsigned long realloc_calls = 0;
unsigned long new_calls = 0;
unsigned long standard_input_reads = 0;
unsigned long standard_output_writes = 0;
unsigned long poll_calls = 0;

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

// The routine that this library's own one of that name stands before.
template <class Function>
Function next_routine(const char* name) {
  void* symbol = dlsym(RTLD_NEXT, name);
  Function function = nullptr;
  static_assert(sizeof function == sizeof symbol);
  std::memcpy(&function, &symbol, sizeof function);
  return function;
}

Realloc real_realloc() {
  static const Realloc real = next_routine<Realloc>("realloc");
  return real;
}

Read real_read() {
  static const Read real = next_routine<Read>("read");
  return real;
}

Write real_write() {
  static const Write real = next_routine<Write>("write");
  return real;
}

Poll real_poll() {
  static const Poll real = next_routine<Poll>("poll");
  return real;
}

// The errno that the variable names, or `otherwise` when it names none of EINTR and EAGAIN.
int named_error(const char* variable, int otherwise) {
  const char* name = std::getenv(variable);
  if (name != nullptr && std::strcmp(name, "EINTR") == 0) return EINTR;
  if (name != nullptr && std::strcmp(name, "EAGAIN") == 0) return EAGAIN;
  return otherwise;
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

extern "C" ssize_t read(int descriptor, void* buffer, std::size_t size) {
  if (descriptor == 0 && ++standard_input_reads == first_failing_call("FAIL_READ_AT")) {
    errno = named_error("FAIL_READ_ERRNO", EIO);
    return -1;
  }
  return real_read()(descriptor, buffer, size);
}

extern "C" ssize_t write(int descriptor, const void* bytes, std::size_t size) {
  if (descriptor == 1 && ++standard_output_writes == first_failing_call("FAIL_WRITE_AT")) {
    errno = named_error("FAIL_WRITE_ERRNO", EIO);
    return -1;
  }
  return real_write()(descriptor, bytes, size);
}

extern "C" int poll(pollfd* descriptors, nfds_t count, int timeout) {
  if (++poll_calls == first_failing_call("FAIL_POLL_AT")) {
    errno = named_error("FAIL_POLL_ERRNO", ENOMEM);
    return -1;
  }
  return real_poll()(descriptors, count, timeout);
}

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
