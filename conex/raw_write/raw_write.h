#pragma once

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

// The operating system's write of a descriptor, made whole and waited on, with the wait that the
// raw read shares. A header of its own, compiled into each library that writes outside the
// console: raw_io, and the containers' stops, which write their reports on standard error and
// lie in an offered library that must not need a library of the programs' platform part. Every
// name has internal linkage, so each library keeps its own copy and none exports it.
namespace conex::raw_write {
namespace {

inline constexpr int standard_error = 2;

enum class Ready { to_read, to_write };

#ifdef _WIN32

inline long write_once(int descriptor, const char* bytes, std::size_t size) noexcept {
  return _write(descriptor, bytes, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

// The C runtime's _read and _write block on every kind of standard input and output; they have
// no "try again".
inline bool wait_until(Ready, int) noexcept { return false; }

#else

inline long write_once(int descriptor, const char* bytes, std::size_t size) noexcept {
  return static_cast<long>(::write(descriptor, bytes, size));
}

// For a descriptor left non-blocking (by a parent, or through a description it shares, as
// standard input, output and error share one at a terminal): waits until a read or write would
// not answer EAGAIN. False, with errno set, when the wait itself fails.
inline bool wait_until(Ready ready, int descriptor) noexcept {
  pollfd wanted{descriptor, static_cast<short>(ready == Ready::to_read ? POLLIN : POLLOUT), 0};
  int got = 0;
  do {
    got = ::poll(&wanted, 1, -1);
  } while (got < 0 && errno == EINTR);
  return got > 0;
}

#endif

inline bool is_would_block(int error) noexcept {
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
  if (error == EWOULDBLOCK) return true;
#endif
  return error == EAGAIN;
}

// Writes all `size` bytes: true once they are all written; false on an error, with errno telling
// why. A write that a signal interrupted is made again, a partial write goes on from where it
// stopped, and EAGAIN is waited on (a failing wait is an error).
inline bool write_all(int descriptor, const char* bytes, std::size_t size) noexcept {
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

// Writes the texts one after another, as write_all does, gathered into as few writes as a small
// buffer allows: a report of a line reaches the descriptor in one write, and a longer one whole.
// Takes no memory from the heap, for the reports of its exhaustion.
inline bool write_texts(int descriptor, std::initializer_list<const char*> texts) noexcept {
  char gathered[256];
  std::size_t used = 0;
  for (const char* text : texts) {
    for (std::size_t left = std::strlen(text); left > 0;) {
      if (used == sizeof gathered) {
        if (!write_all(descriptor, gathered, used)) return false;
        used = 0;
      }
      const std::size_t taken = std::min(left, sizeof gathered - used);
      std::memcpy(gathered + used, text, taken);
      used += taken;
      text += taken;
      left -= taken;
    }
  }
  return write_all(descriptor, gathered, used);
}

}  // namespace
}  // namespace conex::raw_write
