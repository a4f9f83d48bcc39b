#include "tests/support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// A temporary file that is removed when this object goes.
class TempFile {
 public:
  TempFile() {
    char name[] = "/tmp/e2e-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("cannot create a temporary file");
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
    bytes << std::ifstream(path_, std::ios::binary).rdbuf();
    return bytes.str();
  }

 private:
  std::string path_;
};

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// The blank-separated words of a text; none for a null text.
std::vector<std::string> words(const char* text) {
  std::vector<std::string> result;
  if (text == nullptr) return result;
  std::istringstream in(text);
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// Whether an inherited NAME=value entry is replaced by one of the run's own entries.
bool overridden(const std::string& entry, const std::vector<std::string>& own) {
  const auto name_length = entry.find('=');
  for (const auto& mine : own)
    if (mine.compare(0, name_length, entry, 0, name_length) == 0 && mine.size() > name_length &&
        mine[name_length] == '=')
      return true;
  return false;
}

}  // namespace

std::string program_path(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  return std::string(PROGRAM_DIR) + "/" + name;
}

ProgramResult run_program(const ProgramRun& run) {
  TempFile in, out, err;
  in.write(run.input);
  const std::string& out_path = run.stdout_path.empty() ? out.path() : run.stdout_path;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.path().c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_TRUNC, 0);

  std::vector<std::string> argv = words(std::getenv("RUN_PROGRAM_UNDER"));
  argv.push_back(program_path(run.program));
  argv.insert(argv.end(), run.args.begin(), run.args.end());
  std::vector<std::string> envp;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (!overridden(*entry, run.env)) envp.emplace_back(*entry);
  envp.insert(envp.end(), run.env.begin(), run.env.end());

  auto argv_pointers = pointers(argv);
  auto envp_pointers = pointers(envp);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, argv_pointers.data(),
                                   envp_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);

  ProgramResult result;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(run.time_limit_seconds);
  int wait_status = 0;
  while (waitpid(pid, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
  if (run.stdout_path.empty()) result.out = out.read();
  result.err = err.read();
  return result;
}
