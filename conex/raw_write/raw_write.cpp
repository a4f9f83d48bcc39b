#include "conex/raw_write/raw_write.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace conex::raw_write {

namespace {

#ifdef _WIN32

long write_once(int descriptor, const char* bytes, std::size_t size) noexcept {
  return _write(descriptor, bytes, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

#else

long write_once(int descriptor, const char* bytes, std::size_t size) noexcept {
  return static_cast<long>(::write(descriptor, bytes, size));
}

#endif

}  // namespace

#ifdef _WIN32

// The C runtime's _read and _write block on every kind of standard input and output; they have
// no "try again".
bool wait_until(Ready, int) noexcept { return false; }

#else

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

bool write_texts(int descriptor, std::initializer_list<const char*> texts) noexcept {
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

}  // namespace conex::raw_write
