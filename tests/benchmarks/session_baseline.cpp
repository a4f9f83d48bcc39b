// The floor under a menu session: the bytes in and out, and nothing else.
//
//   session_baseline EXPECTED_OUTPUT < session > /dev/null
//
// Reads standard input to its end with read(2) calls of 64 KiB, as the programs' console reads
// it, then copies the file EXPECTED_OUTPUT, the bytes that a program writes on that session, to
// standard output with reads and writes of 64 KiB, as the console hands its output over. A
// program's time over this one's is what its menu, element routines and container add to the
// input and output that the session cannot do without.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

char block[1 << 16];

// The next piece of `fd` in `block`: its size, 0 at the end, -1 on an error.
ssize_t read_piece(int fd) {
  ssize_t got = 0;
  do {
    got = read(fd, block, sizeof block);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool write_all(ssize_t size) {
  for (ssize_t done = 0; done < size;) {
    const ssize_t put = write(STDOUT_FILENO, block + done, static_cast<size_t>(size - done));
    if (put < 0 && errno != EINTR) return false;
    if (put > 0) done += put;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: session_baseline EXPECTED_OUTPUT < session\n", stderr);
    return 2;
  }
  ssize_t got = 0;
  while ((got = read_piece(STDIN_FILENO)) > 0) {
  }
  if (got < 0) return 1;

  const int output = open(argv[1], O_RDONLY);
  if (output < 0) {
    std::perror(argv[1]);
    return 1;
  }
  while ((got = read_piece(output)) > 0) {
    if (!write_all(got)) return 1;
  }
  close(output);
  return got == 0 ? 0 : 1;
}
