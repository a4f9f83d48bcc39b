/*
 * Flushes stdout and turns the first write failure found into one line on stderr and exit status
 * 1.
 */
#include "common/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int finish_standard_output(const char* program, WriteStatus earlier) noexcept {
  WriteStatus status = earlier;
  if (!status.failed) {
    // Cleared so that a failed flush cannot report a stale reason left by an earlier call.
    errno = 0;
    if (std::fflush(stdout) != 0) {
      status = {true, errno};
    } else if (std::ferror(stdout)) {
      status = {true, 0};  // an earlier write failed; errno no longer tells why
    }
  }
  if (!status.failed) return 0;
  if (status.reason == 0) {
    std::fprintf(stderr, "%s: write error\n", program);
  } else {
    std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(status.reason));
  }
  return 1;
}
