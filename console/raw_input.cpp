/*
 * Reads from a descriptor, retrying while a signal interrupts the call; zero means end of input, a
 * negative result an error.
 */
#include "console/raw_input.h"

#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace raw_input {

long read_some(int descriptor, char* buffer, std::size_t size) noexcept {
  long got = 0;
  do {
#ifdef _WIN32
    // _read returns an int, so the count is capped at INT_MAX.
    got = _read(descriptor, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
#else
    got = static_cast<long>(::read(descriptor, buffer, size));
#endif
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace raw_input
