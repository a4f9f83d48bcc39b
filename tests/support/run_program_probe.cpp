// A program for the tests of run_program, which it answers by its first argument:
//   args          writes each further argument between brackets;
//   env NAME      writes the value of the environment variable NAME, or nothing if it is unset;
//   status N      ends with exit status N;
//   endless       writes to standard output without end (endless-errors: to standard error);
//   asleep        waits for a minute, longer than the tests' time limit.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

[[noreturn]] void write_without_end(std::FILE* stream) {
  static char block[1 << 16];
  std::memset(block, 'x', sizeof block);
  for (;;) std::fwrite(block, 1, sizeof block, stream);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "args") {
    for (int i = 2; i < argc; ++i) std::printf("[%s]", argv[i]);
  } else if (mode == "env" && argc > 2) {
    const char* value = std::getenv(argv[2]);
    std::fputs(value == nullptr ? "" : value, stdout);
  } else if (mode == "status" && argc > 2) {
    return std::atoi(argv[2]);
  } else if (mode == "endless") {
    write_without_end(stdout);
  } else if (mode == "endless-errors") {
    write_without_end(stderr);
  } else if (mode == "asleep") {
    std::this_thread::sleep_for(std::chrono::minutes(1));
  }
  return 0;
}
