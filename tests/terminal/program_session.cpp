/*
 * Starts a program as a child process behind a pseudo-terminal or two pipes and holds a
 * conversation with it under time limits. Output takes one path: `read_more` appends it to
 * `seen_`, and the expectations compare what lies beyond `matched_`, moving that mark only when
 * they succeed. The exit status is collected once, by whichever of `waits_for_input` and
 * `ends_with_status` first finds the program ended, and is kept in `wait_status_`, which also
 * tells the destructor whether there is still a process to kill. Ending a session with
 * `ends_with_status` requires that the earlier expectations have consumed all output.
 */
#include "tests/terminal/program_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/same_bytes.h"

namespace {

using Clock = std::chrono::steady_clock;

// The argument vector of a program, made before the fork: the child only calls exec. It starts
// the program as run_program does, under RUN_PROGRAM_UNDER and the build's emulator if any.
class Arguments {
 public:
  Arguments(const std::string& program, const std::vector<std::string>& args)
      : texts_(command_words(program, args)) {
    // The pointers lead into the strings of `texts_`, so that vector must stay unchanged once they
    // are taken: growing it or altering a string could leave `argv_` dangling.
    for (auto& text : texts_) argv_.push_back(text.data());
    // exec finds the end of the vector by this null pointer.
    argv_.push_back(nullptr);
  }
  char* const* argv() { return argv_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> argv_;
};

// In a new child, before exec: the broken-pipe signal as a program starts with it, whatever
// the test did with it.
void default_broken_pipe() {
  struct sigaction action {};
  // An ignored signal stays ignored across exec, and `over_pipes` ignores SIGPIPE in the test
  // process, so without this reset the program would inherit that.
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

// Runs in the child, where standard input is already the terminal, so the modes are in place
// before the program's first instruction. If standard input has no terminal modes to read, it
// changes nothing.
void set_terminal_mode(ProgramSession::Echo echo) {
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) != 0) return;
  mode.c_iflag |= static_cast<tcflag_t>(ICRNL);
  mode.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
  mode.c_oflag |= static_cast<tcflag_t>(OPOST | ONLCR);
  mode.c_lflag |= static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  if (echo == ProgramSession::Echo::off) mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  mode.c_cc[VEOF] = 4;  // Ctrl-D
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
}

// The lower bound matters because poll takes a negative time as waiting without end. A deadline
// already passed gives 0, so poll still reports output that is there but does not wait.
int milliseconds_until(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, 60000));
}

// The state letter of /proc/PID/stat ('S' for sleeping), or 0.
char process_state(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(file, line);
  // The second field is the command name in parentheses, which may itself hold spaces or
  // parentheses, so the last ')' is sought: in "12 (a) b) S 1" the state stands two places after
  // it.
  const auto name_end = line.rfind(')');
  return name_end == std::string::npos || name_end + 2 >= line.size() ? '\0' : line[name_end + 2];
}

// The number by which /proc names the read call. A program under an emulator (the aarch64 and
// s390x presets) is the emulator's process, which this machine's kernel sees making its own read
// call for the program's: the number of that call comes from CMake, as SYS_read here is the
// target's.
#ifdef HOST_READ_CALL
constexpr long read_call = HOST_READ_CALL;
#else
constexpr long read_call = SYS_read;
#endif

// Whether the program sits blocked reading its standard input, by what /proc tells: the call
// it is blocked in, or else, where the kernel does not name it, that it sleeps (the programs
// have nothing else to wait for).
bool blocked_reading_input(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  if (!file) return process_state(pid) == 'S';
  std::string call;
  std::string first_argument;
  // The file holds the call's number in decimal and then its arguments in hexadecimal, or just
  // "running" for a process that is not blocked. A program waiting in some other call, such as
  // poll, does not count as reading.
  if (!(file >> call >> first_argument) || call == "running") return false;
  try {
    return std::stol(call) == read_call && std::stol(first_argument, nullptr, 16) == STDIN_FILENO;
  } catch (const std::logic_error&) {
    // stol throws `invalid_argument` or `out_of_range`, both logic errors; text that is no number
    // means only that the program is not seen waiting yet.
    return false;
  }
}

}  // namespace

ProgramSession ProgramSession::in_terminal(const std::string& program,
                                           const std::vector<std::string>& args, Input input,
                                           Echo echo) {
  Arguments arguments(program, args);
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid == 0) {
    default_broken_pipe();
    set_terminal_mode(echo);
    // Set after `set_terminal_mode` and before exec, as the flag belongs to the open description
    // and so survives into the program. A failure here or in exec shows up as exit status 127.
    if (input == Input::non_blocking && fcntl(STDIN_FILENO, F_SETFL, O_NONBLOCK) != 0) _exit(127);
    execvp(arguments.argv()[0], arguments.argv());
    _exit(127);
  }
  // Keeps programs started later from inheriting this end of the terminal, which would hold it
  // open after the session has closed it.
  fcntl(terminal, F_SETFD, FD_CLOEXEC);
  // One descriptor serves both directions; `input_ == output_` is how the other methods recognise
  // a terminal.
  return ProgramSession(pid, terminal, terminal);
}

ProgramSession ProgramSession::over_pipes(const std::string& program,
                                          const std::vector<std::string>& args, Input input) {
  Arguments arguments(program, args);
  std::signal(SIGPIPE, SIG_IGN);  // a program that has ended fails the test, not ends it
  int to_program[2];
  int from_program[2];
  // With close-on-exec the program keeps only the copies dup2 makes, which do not carry the flag.
  // If it also kept the writing end of its own input, it would never see that input end.
  if (pipe2(to_program, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  if (pipe2(from_program, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    default_broken_pipe();
    if (dup2(to_program[0], STDIN_FILENO) < 0 || dup2(from_program[1], STDOUT_FILENO) < 0 ||
        dup2(from_program[1], STDERR_FILENO) < 0) {
      _exit(127);
    }
    if (input == Input::non_blocking && fcntl(STDIN_FILENO, F_SETFL, O_NONBLOCK) != 0) _exit(127);
    execvp(arguments.argv()[0], arguments.argv());
    _exit(127);
  }
  close(to_program[0]);
  // As long as the test held this writing end, reading the output would never report its end.
  close(from_program[1]);
  return ProgramSession(pid, to_program[1], from_program[0]);
}

ProgramSession::~ProgramSession() {
  // Once a status has been collected the process number may belong to another process, so it must
  // not be signalled. Otherwise the waitpid after the kill leaves no zombie behind.
  if (!wait_status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (input_ != output_ && input_ >= 0) close(input_);
  close(output_);
}

// Makes at most one successful read per call, so callers loop. `ended` covers both a closed pipe
// and a failed read.
ProgramSession::Read ProgramSession::read_more(Clock::time_point deadline) {
  for (;;) {
    pollfd ready{output_, POLLIN, 0};
    const int polled = poll(&ready, 1, milliseconds_until(deadline));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return Read::timed_out;
    char bytes[4096];
    const ssize_t got = read(output_, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return Read::ended;  // a terminal whose program has gone reports EIO
    seen_.append(bytes, static_cast<std::size_t>(got));
    // The limit counts the whole session, not one expectation. The program killed here is not
    // waited for yet; the destructor does that.
    if (seen_.size() < output_limit_bytes) return Read::more;
    kill(pid_, SIGKILL);
    return Read::too_much;
  }
}

testing::AssertionResult ProgramSession::expect(std::string_view text, Limit limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    // Taken anew on each pass, since appending to `seen_` may move its bytes. The messages below
    // may still use it, because a read that ended or timed out appended nothing.
    const std::string_view fresh = std::string_view(seen_).substr(matched_);
    const std::size_t common = std::min(fresh.size(), text.size());
    // Compares only as far as both reach, so a wrong byte fails at once without waiting for the
    // time limit. With "7\n" expected, "7" leads to another read and "8" fails.
    if (fresh.substr(0, common) != text.substr(0, common)) {
      return testing::AssertionFailure()
             << "expected \"" << escaped(text) << "\"\n  but came \"" << escaped(fresh)
             << "\"\n  after \"" << escaped(std::string_view(seen_).substr(0, matched_)) << "\"";
    }
    // Bytes beyond `text` stay unmatched for the next expectation. An empty `text` succeeds
    // without reading.
    if (fresh.size() >= text.size()) {
      matched_ += text.size();
      return testing::AssertionSuccess();
    }
    switch (read_more(deadline)) {
      case Read::more:
        break;
      case Read::ended:
        return testing::AssertionFailure()
               << "the output ended; expected \"" << escaped(text) << "\", came only \""
               << escaped(fresh) << "\"\n  after \""
               << escaped(std::string_view(seen_).substr(0, matched_)) << "\"";
      case Read::too_much:
        return too_much();
      case Read::timed_out:
        return testing::AssertionFailure()
               << "expected \"" << escaped(text) << "\" within " << limit.count()
               << " ms, came only \"" << escaped(fresh) << "\"\n  after \""
               << escaped(std::string_view(seen_).substr(0, matched_)) << "\"";
    }
  }
}

testing::AssertionResult ProgramSession::expect_long(std::string_view text, Limit limit) {
  const auto deadline = Clock::now() + limit;
  // Compares once, after enough bytes have come or reading has stopped, so unlike in `expect` an
  // early difference is reported only then.
  Read read = Read::more;
  while (seen_.size() - matched_ < text.size() && read == Read::more) read = read_more(deadline);
  if (read == Read::too_much) return too_much();
  const std::string_view fresh = std::string_view(seen_).substr(matched_, text.size());
  auto same = same_bytes(fresh, text);
  if (!same) return same << (read == Read::timed_out ? "\n  (the time limit passed)" : "");
  matched_ += text.size();
  return same;
}

// Reads no output itself: a program stuck writing to a full pipe does not get to its read until
// another method takes that output.
testing::AssertionResult ProgramSession::waits_for_input(Limit limit) {
  const auto deadline = Clock::now() + limit;
  do {
    int status = 0;
    // waitpid hands out the status only once, so it is stored for `ends_with_status` and the
    // destructor.
    if (!wait_status_ && waitpid(pid_, &status, WNOHANG) == pid_) wait_status_ = status;
    if (wait_status_) {
      return testing::AssertionFailure() << "the program ended instead of waiting for input";
    }
    if (blocked_reading_input(pid_)) return testing::AssertionSuccess();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (Clock::now() < deadline);
  return testing::AssertionFailure()
         << "the program did not come to wait for input within " << limit.count() << " ms";
}

void ProgramSession::type(std::string_view keys) {
  for (const char key : keys) {
    send(std::string_view(&key, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void ProgramSession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(input_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      ADD_FAILURE() << "cannot write to the program: " << std::strerror(errno);
      return;
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void ProgramSession::send_within(std::string_view bytes, Limit limit) {
  for (const char byte : bytes) {
    pollfd ready{input_, POLLOUT, 0};
    int polled = 0;
    do {
      // The limit starts afresh for each byte, so it bounds how long the program may take nothing,
      // not the whole sending.
      polled = poll(&ready, 1, static_cast<int>(limit.count()));
    } while (polled < 0 && errno == EINTR);
    if (polled <= 0 || (ready.revents & POLLOUT) == 0) {
      ADD_FAILURE() << "the program took no input for " << limit.count() << " ms";
      return;
    }
    send(std::string_view(&byte, 1));
  }
}

void ProgramSession::close_input() {
  if (input_ == output_) {
    ADD_FAILURE() << "a terminal ends the input with Ctrl-D, not by closing";
    return;
  }
  close(input_);
  // Marks the descriptor as closed, so that the destructor does not close the number again.
  input_ = -1;
}

testing::AssertionResult ProgramSession::ends_with_status(int status, Limit limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    // The output is drained before the exit is awaited, since a program blocked on a full pipe
    // could not end. One deadline covers both waits.
    const Read read = read_more(deadline);
    if (read == Read::ended) break;
    if (read == Read::too_much) return too_much();
    if (read == Read::timed_out) {
      return testing::AssertionFailure()
             << "the output did not end within " << limit.count() << " ms; came \""
             << escaped(std::string_view(seen_).substr(matched_)) << "\"";
    }
  }
  if (seen_.size() != matched_) {
    return testing::AssertionFailure() << "more came at the end: \""
                                       << escaped(std::string_view(seen_).substr(matched_)) << "\"";
  }
  // Skipped when `waits_for_input` has already collected the status. WNOHANG returns 0 while the
  // program runs, which leads to the deadline check or a short pause.
  while (!wait_status_) {
    int raw = 0;
    const pid_t ended = waitpid(pid_, &raw, WNOHANG);
    if (ended == pid_) {
      wait_status_ = raw;
    } else if (Clock::now() >= deadline) {
      return testing::AssertionFailure()
             << "the program did not end within " << limit.count() << " ms";
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  if (!WIFEXITED(*wait_status_)) {
    return testing::AssertionFailure()
           << "the program did not exit normally (signal "
           << (WIFSIGNALED(*wait_status_) ? WTERMSIG(*wait_status_) : 0) << ")";
  }
  if (WEXITSTATUS(*wait_status_) != status) {
    return testing::AssertionFailure()
           << "exit status " << WEXITSTATUS(*wait_status_) << ", expected " << status;
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult ProgramSession::too_much() const {
  // Shifting by 20 turns bytes into whole MiB: 3145728 gives 3.
  return testing::AssertionFailure()
         << "the program wrote " << (output_limit_bytes >> 20)
         << " MiB, the most a session reads, and was stopped there; it began \""
         << escaped(std::string_view(seen_).substr(0, 400)) << "\"";
}

std::string ProgramSession::transcript() const { return escaped(seen_); }

std::string on_screen(std::string_view text) {
  std::string screen;
  for (const char byte : text) {
    // "a\nb" becomes "a\r\nb". A '\r' already before the '\n' is kept, giving "\r\r\n", as ONLCR
    // does on the terminal.
    if (byte == '\n') screen += '\r';
    screen += byte;
  }
  return screen;
}
