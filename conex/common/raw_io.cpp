#include "conex/common/raw_io.h"

#include <cerrno>
#include <climits>
#include <cstdint>

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace conex::raw_io {

namespace {

enum class Ready { to_read, to_write };

#ifdef _WIN32

long read_once(int descriptor, char* buffer, std::size_t size) noexcept {
  return _read(descriptor, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

long write_once(int descriptor, const char* bytes, std::size_t size) noexcept {
  return _write(descriptor, bytes, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

// The C runtime's _read and _write block on every kind of standard input and output; they have
// no "try again".
bool wait_until(Ready, int) noexcept { return false; }

#else

long read_once(int descriptor, char* buffer, std::size_t size) noexcept {
  return static_cast<long>(::read(descriptor, buffer, size));
}

long write_once(int descriptor, const char* bytes, std::size_t size) noexcept {
  return static_cast<long>(::write(descriptor, bytes, size));
}

// For a descriptor left non-blocking (by a parent, or through a description it shares, as
// standard input and output share one at a terminal): waits until a read or write would not
// answer EAGAIN. False, with errno set, when the wait itself fails.
bool wait_until(Ready ready, int descriptor) noexcept {
  pollfd wanted{descriptor, static_cast<short>(ready == Ready::to_read ? POLLIN : POLLOUT), 0};
  int got = 0;
  do {
    got = ::poll(&wanted, 1, -1);
  } while (got < 0 && errno == EINTR);
  return got > 0;
}

#endif

bool is_would_block(int error) noexcept {
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
  if (error == EWOULDBLOCK) return true;
#endif
  return error == EAGAIN;
}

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
  while (size > 0) {
    const long written = write_once(descriptor, bytes, size);
    if (written >= 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (errno != EINTR &&
               (!is_would_block(errno) || !wait_until(Ready::to_write, descriptor))) {
      return false;
    }
  }
  return true;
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
