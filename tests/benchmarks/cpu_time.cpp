// The CPU time of one run of a command, to the microsecond.
//
//   cpu_time INPUT COMMAND [ARGS...]
//
// Runs COMMAND with standard input from the file INPUT and standard output and standard error
// to /dev/null, and prints the CPU time it took, user and system together, in seconds with six
// decimals. Fails, printing nothing on standard output, when the command cannot be started or
// does not end with status 0.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

double seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: cpu_time INPUT COMMAND [ARGS...]\n", stderr);
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 1;
  }
  if (child == 0) {
    const int input = open(argv[1], O_RDONLY);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (input < 0 || nowhere < 0 || dup2(input, STDIN_FILENO) < 0 ||
        dup2(nowhere, STDOUT_FILENO) < 0 || dup2(nowhere, STDERR_FILENO) < 0) {
      _exit(126);
    }
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) {
    std::perror("wait4");
    return 1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "cpu_time: %s did not end with status 0\n", argv[2]);
    return 1;
  }
  std::printf("%.6f\n", seconds(usage.ru_utime) + seconds(usage.ru_stime));
  return 0;
}
