#include "conex/common/raw_io.h"

#include <cerrno>
#include <climits>
#include <cstdint>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/types.h>
#include <unistd.h>
#endif

#include "conex/raw_write/raw_write.h"

namespace conex::raw_io {

namespace {

using raw_write::is_would_block;
using raw_write::Ready;
using raw_write::wait_until;

#ifdef _WIN32

long read_once(int descriptor, char* buffer, std::size_t size) noexcept {
  return _read(descriptor, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

#else

long read_once(int descriptor, char* buffer, std::size_t size) noexcept {
  return static_cast<long>(::read(descriptor, buffer, size));
}

#endif

}  // namespace

long read_some(int descriptor, char* buffer, std::size_t size) noexcept {
  for (;;) {
    const long got = read_once(descriptor, buffer, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (!is_would_block(errno)) return -1;
    if (!wait_until(Ready::to_read, descriptor)) return -1;
  }
}

bool write_all(int descriptor, const char* bytes, std::size_t size) noexcept {
  return raw_write::write_all(descriptor, bytes, size);
}

#if defined(__GLIBC__)

namespace {

// The stream's write: all or an error, which stdio keeps in the stream's error flag.
ssize_t write_stream(void* cookie, const char* bytes, std::size_t size) {
  const int descriptor = static_cast<int>(reinterpret_cast<std::intptr_t>(cookie));
  return write_all(descriptor, bytes, size) ? static_cast<ssize_t>(size) : -1;
}

}  // namespace

// Buffered as the C library buffers its own standard output: by lines at a terminal, in
// blocks elsewhere. glibc's stdout is a plain variable, which a program may set.
std::FILE* take_over_stdout() noexcept {
  void* const cookie = reinterpret_cast<void*>(static_cast<std::intptr_t>(standard_output));
  std::FILE* const stream = fopencookie(cookie, "w", {nullptr, write_stream, nullptr, nullptr});
  if (stream == nullptr) return nullptr;
  if (isatty(standard_output) != 0) std::setvbuf(stream, nullptr, _IOLBF, BUFSIZ);
  stdout = stream;
  return stream;
}

#else

std::FILE* take_over_stdout() noexcept { return nullptr; }

#endif

}  // namespace conex::raw_io
