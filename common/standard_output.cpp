#include "common/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int finish_standard_output(const char* program) noexcept {
  // A failed flush sets errno; an earlier failed write left the stream's error flag and its
  // errno, which nothing since has changed.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(errno));
  return 1;
}
