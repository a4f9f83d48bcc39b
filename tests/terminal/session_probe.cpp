// A stand-in for a menu program that gets its output wrong on purpose, for the harness's own
// tests. It writes a prompt through stdio, then, by its argument:
//   unflushed     waits for a line without writing the prompt out first;
//   asleep        writes the prompt out and sleeps instead of reading;
//   endless       writes to standard output without end;
//   where         writes the path of the file behind its standard output.

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

[[noreturn]] void write_without_end(int fd) {
  static char block[1 << 16];
  std::memset(block, 'x', sizeof block);
  for (;;) static_cast<void>(!write(fd, block, sizeof block));
}

}  // namespace

int main(int argc, char** argv) {
  std::fputs("prompt: ", stdout);
  const char* mode = argc > 1 ? argv[1] : "unflushed";
  if (std::strcmp(mode, "asleep") == 0) {
    std::fflush(stdout);
    sleep(30);
    return 0;
  }
  if (std::strcmp(mode, "endless") == 0) write_without_end(STDOUT_FILENO);
  if (std::strcmp(mode, "where") == 0) {
    char path[4096];
    const ssize_t length = readlink("/proc/self/fd/1", path, sizeof path - 1);
    if (length < 0) return 1;
    path[length] = '\0';
    std::fputs(path, stdout);
    return 0;
  }
  char line[256];
  const ssize_t got = read(STDIN_FILENO, line, sizeof line);
  return got < 0 ? 1 : 0;
}
