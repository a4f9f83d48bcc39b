// The floor under a menu session: reads all of standard input and writes BYTES bytes to
// standard output, and does nothing else.
//
//   session_baseline BYTES < session > /dev/null
//
// It does the input and output that a container program cannot avoid on the same session, and
// in the same way: input by read(2) in blocks of 64 KiB, as the programs' console reads it, and
// output through stdout's buffer, as the programs write theirs, so that both make one write(2)
// for each buffer's worth. What the bytes are does not matter to the time. A program's time over
// this one's is what its menu, element routines and container add to the input and output.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  char* end = nullptr;
  const long long bytes = argc == 2 ? std::strtoll(argv[1], &end, 10) : -1;
  if (bytes < 0 || *argv[1] == '\0' || *end != '\0') {
    std::fputs("usage: session_baseline BYTES\n", stderr);
    return 2;
  }

  static char input[1 << 16];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, input, sizeof input);
    if (got == 0) break;
    if (got < 0 && errno != EINTR) return 1;
  }

  static char output[BUFSIZ];
  std::memset(output, '.', sizeof output);
  for (auto left = static_cast<unsigned long long>(bytes); left > 0;) {
    const auto piece = static_cast<std::size_t>(std::min<unsigned long long>(left, sizeof output));
    if (std::fwrite(output, 1, piece, stdout) != piece) return 1;
    left -= piece;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
