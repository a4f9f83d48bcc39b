#include "conex/console/raw_input.h"

#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace conex::raw_input {

namespace {

#ifdef _WIN32

long read_once(int descriptor, char* buffer, std::size_t size) noexcept {
  return _read(descriptor, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

// The C runtime's _read blocks on every kind of standard input; it has no "try again".
bool wait_until_readable(int) noexcept { return false; }

#else

long read_once(int descriptor, char* buffer, std::size_t size) noexcept {
  return static_cast<long>(::read(descriptor, buffer, size));
}

// For a descriptor left non-blocking (by a parent, or through a description it shares): waits
// until a read would not answer EAGAIN. False, with errno set, when the wait itself fails.
bool wait_until_readable(int descriptor) noexcept {
  pollfd ready{descriptor, POLLIN, 0};
  int got = 0;
  do {
    got = ::poll(&ready, 1, -1);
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
    if (!wait_until_readable(descriptor)) return -1;
  }
}

}  // namespace conex::raw_input
