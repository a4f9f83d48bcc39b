/*
 * Runs a program as a child process with its streams on files, and returns what it wrote and how
 * it ended. run_program builds the files, arguments and environment before it forks, so that
 * exec_child has nothing to allocate. The child sets its limits and calls execvp, and a
 * close-on-exec pipe tells the parent whether that worked. The parent then polls until the child
 * ends or the deadline passes, and only then reads the output files back.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// A temporary file in TMPDIR that is removed when this object goes.
class TempFile {
 public:
  TempFile() {
    std::string name = (std::filesystem::temp_directory_path() / "e2e-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("cannot create a temporary file in " + name);
    close(fd);
    path_ = name;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }

  void write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string read() const {
    std::ostringstream bytes;
    // An empty file inserts nothing and sets failbit on `bytes`, which str() ignores: the result
    // is an empty string.
    bytes << std::ifstream(path_, std::ios::binary).rdbuf();
    return bytes.str();
  }
  bool reached(std::size_t size) const {
    std::error_code error;
    // On an error file_size returns the largest value, which would pass the comparison by itself,
    // so the error is checked too.
    return std::filesystem::file_size(path_, error) >= size && !error;
  }

 private:
  std::string path_;
};

// A descriptor opened for the run, closed after it; the child gets a duplicate.
class Descriptor {
 public:
  Descriptor(const std::string& path, int flags) : fd_(open(path.c_str(), flags | O_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  }
  explicit Descriptor(int fd) noexcept : fd_(fd) {}
  ~Descriptor() { close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const noexcept { return fd_; }

 private:
  int fd_;
};

// The pointers lead into the strings of `texts`, which must stay alive and unchanged until exec;
// the null at the end marks where the array stops.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Whether an inherited NAME=value entry is replaced by one of the run's own entries.
bool overridden(const std::string& entry, const std::vector<std::string>& own) {
  // For the entry PATH=/bin the length is 4: PATH=/usr replaces it, while PATHS=x does not, as its
  // byte 4 is S. An entry without `=` gives npos, which no size exceeds, so it is kept.
  const auto name_length = entry.find('=');
  for (const auto& mine : own)
    if (mine.compare(0, name_length, entry, 0, name_length) == 0 && mine.size() > name_length &&
        mine[name_length] == '=')
      return true;
  return false;
}

// In the child, between fork and exec (async-signal-safe calls only): the streams (one of -1
// closed), a cap on the size of every file it writes, no core file, SIGXFSZ ending it at the cap,
// and the run's limit on the address space if it has one.
[[noreturn]] void exec_child(const int streams[3], long address_space_kib, int report, char** argv,
                             char** envp) {
  for (int fd = 0; fd < 3; ++fd) {
    if (streams[fd] < 0) {
      close(fd);
    } else if (dup2(streams[fd], fd) < 0) {
      _exit(127);
    }
  }
  rlimit size{};
  getrlimit(RLIMIT_FSIZE, &size);
  // Only the soft limit is changed, and it may not exceed the hard one, or setrlimit would refuse
  // it.
  size.rlim_cur = std::min<rlim_t>(output_limit_bytes, size.rlim_max);
  setrlimit(RLIMIT_FSIZE, &size);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // An ignored signal stays ignored across exec; writes past the cap would then fail with an error
  // instead of ending the program.
  std::signal(SIGXFSZ, SIG_DFL);
  if (address_space_kib > 0) {
    const rlim_t bytes = static_cast<rlim_t>(address_space_kib) * 1024;
    const rlimit address_space{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &address_space) != 0) _exit(127);
  }
  // execvp takes no environment argument and uses `environ`, for the PATH search too; the
  // assignment changes the child's copy alone.
  environ = envp;
  execvp(argv[0], argv);
  const int error = errno;
  static_cast<void>(!write(report, &error, sizeof error));
  _exit(127);
}

}  // namespace

ProgramResult run_program(const ProgramRun& run) {
  TempFile in, out, err;
  in.write(run.input);
  const bool capture_out = run.stdout_path.empty();
  const Descriptor in_fd(run.stdin_path.empty() ? in.path() : run.stdin_path, O_RDONLY);
  // Without O_CREAT a given stdout_path has to exist already, or the constructor throws.
  const Descriptor out_fd(capture_out ? out.path() : run.stdout_path, O_WRONLY | O_TRUNC);
  const Descriptor err_fd(err.path(), O_WRONLY | O_TRUNC);
  const int streams[3] = {run.stdin_closed ? -1 : in_fd.fd(), run.stdout_closed ? -1 : out_fd.fd(),
                          err_fd.fd()};

  std::vector<std::string> argv = command_words(run);
  std::vector<std::string> envp;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (!overridden(*entry, run.env)) envp.emplace_back(*entry);
  envp.insert(envp.end(), run.env.begin(), run.env.end());
  auto argv_pointers = pointers(argv);
  auto envp_pointers = pointers(envp);

  // The child writes errno here when exec fails; a successful exec closes it empty.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  const Descriptor report_read(report[0]);
  const pid_t pid = fork();
  if (pid == 0) {
    exec_child(streams, run.address_space_kib, report[1], argv_pointers.data(),
               envp_pointers.data());
  }
  // The parent's copy of the write end has to go first: while it is open, the read below would
  // never see the end of the pipe after a successful exec.
  close(report[1]);
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  int exec_error = 0;
  if (read(report_read.fd(), &exec_error, sizeof exec_error) > 0) {
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(exec_error));
  }

  ProgramResult result;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(run.time_limit_seconds);
  int wait_status = 0;
  while (waitpid(pid, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The blocking wait after SIGKILL collects the child, so that no zombie is left.
      kill(pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
  // A program that handles or ignores SIGXFSZ can still exit by itself, so a captured file that
  // has reached 16 << 20 = 16777216 bytes counts as well. For output sent to stdout_path only the
  // signal tells.
  result.output_limit_reached = result.signal == SIGXFSZ ||
                                (capture_out && out.reached(output_limit_bytes)) ||
                                err.reached(output_limit_bytes);
  if (capture_out) result.out = out.read();
  result.err = err.read();
  return result;
}
