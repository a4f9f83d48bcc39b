// A stand-in for a menu program that gets the order of its output and input wrong, for the
// harness's own tests. It writes a prompt through stdio, then, by its argument:
//   unflushed   waits for a line without writing the prompt out first;
//   asleep      writes the prompt out and sleeps instead of reading.

#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  std::fputs("prompt: ", stdout);
  if (argc > 1 && std::strcmp(argv[1], "asleep") == 0) {
    std::fflush(stdout);
    sleep(30);
    return 0;
  }
  char line[256];
  const ssize_t got = read(STDIN_FILENO, line, sizeof line);
  return got < 0 ? 1 : 0;
}
