#include "conex/common/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "conex/raw_write/raw_write.h"

namespace conex {

namespace {

// The one line that reports a failed read or write: what failed and, when known, why. Written
// as standard output is, waited on when standard error is non-blocking.
void report(const char* program, const char* what, int reason) noexcept {
  using raw_write::standard_error;
  if (reason == 0) {
    raw_write::write_texts(standard_error, {program, ": ", what, " error\n"});
  } else {
    raw_write::write_texts(standard_error,
                           {program, ": ", what, " error: ", std::strerror(reason), "\n"});
  }
}

}  // namespace

int exit_status(const char* program, StreamStatus output, StreamStatus input) noexcept {
  StreamStatus status = output;
  if (!status.failed) {
    errno = 0;
    if (std::fflush(stdout) != 0) {
      status = {true, errno};
    } else if (std::ferror(stdout)) {
      status = {true, 0};  // an earlier write failed; errno no longer tells why
    }
  }
  // A read error is recorded only while output is sound: it is then the first failure.
  if (input.failed) {
    report(program, "read", input.reason);
  } else if (status.failed) {
    report(program, "write", status.reason);
  }
  return input.failed || status.failed ? 1 : 0;
}

}  // namespace conex
