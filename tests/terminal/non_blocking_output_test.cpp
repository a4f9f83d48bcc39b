// Every program with a standard output left non-blocking and a reader slower than the program:
// over a pipe that is full when the program starts, whose reader comes late and then takes a few
// KiB at a time, and in a terminal whose one description, standard input's and output's, is
// non-blocking while long listings are written. The program must wait for room and write exactly
// what it writes to a blocking output, with the same status. So must each report on a standard
// error left non-blocking and full: the read and write errors, and the two stops.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_names.h"  // written by the build
#include "tests/support/run_program.h"
#include "tests/support/same_bytes.h"
#include "tests/support/scratch_file.h"
#include "tests/terminal/program_session.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

bool reads_books(const std::string& program) {
  return program == "trabble4" || program == "trabble8";
}

// A session whose listings come to megabytes, in the program's element kind; the demonstrations
// read nothing and get it all the same.
std::string long_session(const std::string& program) {
  std::string session;
  for (int i = 0; i < 2000; ++i) {
    const std::string n = std::to_string(i * 7919 - 5000000);
    session += reads_books(program) ? "2\nTitel " + n + "\nAutor " + n + "\n" : "2\n" + n + "\n";
  }
  for (int i = 0; i < 30; ++i) session += "7\n";
  return session + "q\n";
}

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

// A temporary file holding `bytes`, read from its start.
std::FILE* file_with(const std::string& bytes) {
  std::FILE* file = scratch_file();
  if (file == nullptr) return nullptr;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
  std::rewind(file);
  return file;
}

// Fills the pipe through its non-blocking write end until it takes no more: the bytes written.
std::size_t fill(int write_end) {
  const std::string block(4096, 'f');
  std::size_t filled = 0;
  for (;;) {
    const ssize_t written = write(write_end, block.data(), block.size());
    if (written < 0) return filled;
    filled += static_cast<std::size_t>(written);
  }
}

// Reads the pipe or terminal to its end, starting late and then a few KiB at a time with
// pauses; the program is killed when it writes too much or takes too long.
std::string read_slowly(int read_end, pid_t pid) {
  std::this_thread::sleep_for(300ms);
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::string bytes;
  char block[8192];
  while (std::chrono::steady_clock::now() < deadline && bytes.size() < output_limit_bytes) {
    pollfd ready{read_end, POLLIN, 0};
    if (poll(&ready, 1, 1000) < 0 && errno != EINTR) break;
    const ssize_t got = read(read_end, block, sizeof block);
    // A terminal whose program has gone answers EIO.
    if (got == 0 || (got < 0 && errno == EIO)) return bytes;
    if (got > 0) bytes.append(block, static_cast<std::size_t>(got));
    std::this_thread::sleep_for(200us);
  }
  kill(pid, SIGKILL);
  return bytes;
}

// How a run behind a full pipe is set up: which of standard output and standard error is the
// pipe, standard input from `stdin_path` or else the session's bytes, the other of the two
// streams to `other_path` or else captured, and NAME=value entries added to the environment.
struct Streams {
  int full = STDOUT_FILENO;
  std::string stdin_path;
  std::string other_path;
  std::vector<std::string> env;
};

// The program's standard output and error: the stream behind the pipe as read from it, past
// the bytes that filled it.
Outcome run_behind_a_full_pipe(const std::string& program, const std::string& input,
                               const Streams& streams = {}) {
  Outcome outcome;
  std::vector<std::string> words = command_words(program_path(program), {});
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_entries(streams.env);
  for (char** entry = environ; *entry != nullptr; ++entry) env_entries.emplace_back(*entry);
  std::vector<char*> envp;
  for (auto& entry : env_entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const bool to_output = streams.full == STDOUT_FILENO;
  std::FILE* const in = streams.stdin_path.empty() ? file_with(input) : nullptr;
  const int in_fd = in != nullptr ? fileno(in) : open(streams.stdin_path.c_str(), O_RDONLY);
  std::FILE* const other = streams.other_path.empty() ? scratch_file() : nullptr;
  const int other_fd =
      other != nullptr ? fileno(other) : open(streams.other_path.c_str(), O_WRONLY);
  int ends[2];
  if (in_fd < 0 || other_fd < 0 || pipe2(ends, O_CLOEXEC) != 0 ||
      fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) {
    ADD_FAILURE() << "cannot set up the run: " << std::strerror(errno);
    return outcome;
  }
  const std::size_t filled = fill(ends[1]);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    if (dup2(in_fd, STDIN_FILENO) < 0 || dup2(ends[1], streams.full) < 0 ||
        dup2(other_fd, to_output ? STDERR_FILENO : STDOUT_FILENO) < 0) {
      _exit(127);
    }
    environ = envp.data();
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(ends[1]);
  const std::string bytes = read_slowly(ends[0], pid);
  close(ends[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  const std::string piped = bytes.size() < filled ? std::string() : bytes.substr(filled);
  const std::string captured = other != nullptr ? scratch_contents(other) : std::string();
  outcome.out = to_output ? piped : captured;
  outcome.err = to_output ? captured : piped;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (in != nullptr) std::fclose(in);
  if (in == nullptr && in_fd >= 0) close(in_fd);
  if (other != nullptr) std::fclose(other);
  if (other == nullptr && other_fd >= 0) close(other_fd);
  return outcome;
}

// The same run with blocking streams; the stream that would be the pipe is captured.
ProgramResult run_blocking(const std::string& program, const std::string& input,
                           const Streams& streams = {}) {
  ProgramRun run;
  run.program = program;
  run.input = input;
  run.stdin_path = streams.stdin_path;
  if (streams.full == STDERR_FILENO) run.stdout_path = streams.other_path;
  run.env = streams.env;
  return run_program(run);
}

class NonBlockingOutput : public testing::TestWithParam<const char*> {};

TEST_P(NonBlockingOutput, BehindAFullPipeReadLateAndSlowlyWritesWhatABlockingOneGets) {
  const std::string input = long_session(GetParam());
  const ProgramResult blocking = run_blocking(GetParam(), input);
  ASSERT_FALSE(blocking.timed_out);
  const Outcome waited = run_behind_a_full_pipe(GetParam(), input);
  EXPECT_TRUE(same_bytes(waited.out, blocking.out));
  EXPECT_EQ(waited.err, blocking.err);
  EXPECT_EQ(waited.status, blocking.status);
}

INSTANTIATE_TEST_SUITE_P(Programs, NonBlockingOutput, testing::ValuesIn(program_names),
                         program_name);

// At a terminal the listings pass the terminal's buffer many times over while the test does not
// read; the input goes in at once, without echo, from a thread of its own, as the program takes
// it only as fast as its output is read.
class NonBlockingTerminal : public testing::TestWithParam<const char*> {};

TEST_P(NonBlockingTerminal, WaitsWhileTheScreenIsFullAndShowsEveryListingWhole) {
  const std::string input = long_session(GetParam());
  const ProgramResult blocking = run_blocking(GetParam(), input);
  ASSERT_EQ(blocking.status, 0);
  ProgramSession session = ProgramSession::in_terminal(
      program_path(GetParam()), {}, ProgramSession::Input::non_blocking, ProgramSession::Echo::off);
  // The first menu line shows that the terminal is set up, its echo off, before any input.
  const std::string screen = on_screen(blocking.out);
  const std::size_t menu_length = screen.find(':') + 2;
  ASSERT_TRUE(session.expect(screen.substr(0, menu_length)));
  std::thread typist([&session, &input] { session.send_within(input); });
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(session.expect_long(screen.substr(menu_length), 60s));
  EXPECT_TRUE(session.ends_with_status(0));
  typist.join();
}

INSTANTIATE_TEST_SUITE_P(Programs, NonBlockingTerminal,
                         testing::Values("trabble4", "trabble6", "trabble8", "trabble9"),
                         program_name);

// Each report on standard error, behind a full non-blocking pipe as standard error, read late and
// slowly: it must wait for room and come whole, as a blocking standard error gets it.
struct ErrorReport {
  const char* name;
  const char* program;
  std::string input;
  Streams streams;
  std::string report;  // the start of what standard error gets (the reason of a read error differs
                       // under WASI), or all of it with a line end
  int status;
  bool by_fault_library = false;  // the stop comes through the fault library's environment
};

void PrintTo(const ErrorReport& report, std::ostream* os) { *os << report.name; }

#ifdef INJECTED_FAULTS_LIBRARY
const std::vector<std::string> no_memory = {"LD_PRELOAD=" INJECTED_FAULTS_LIBRARY,
                                            "FAIL_REALLOC_FROM=1"};
#else
const std::vector<std::string> no_memory;
#endif

const ErrorReport error_reports[] = {
    {"ReadError", "trabble6", "", {STDERR_FILENO, "/", "", {}}, "trabble6: read error: ", 1},
    {"WriteError",
     "trabble9",
     "2\n5\n7\nq\n",
     {STDERR_FILENO, "", "/dev/full", {}},
     "trabble9: write error: No space left on device\n",
     1},
    {"OutOfMemory",
     "trabble8",
     "2\nFaust\nGoethe\n7\nq\n",
     {STDERR_FILENO, "", "", no_memory},
     "Out Of Memory\n",
     1,
     true},
    {"PreconditionFailed",
     "trabble7",
     "",
     {STDERR_FILENO, "", "", {}},
     "Assertion failed: count != 0, file tconarr2, line ",
     3},
};

class NonBlockingErrorStream : public testing::TestWithParam<ErrorReport> {};

TEST_P(NonBlockingErrorStream, BehindAFullPipeGetsTheWholeReport) {
  const ErrorReport& report = GetParam();
  if (report.by_fault_library && report.streams.env.empty()) {
    GTEST_SKIP() << "memory runs out through the preloaded fault library, which this build lacks";
  }
  const ProgramResult blocking = run_blocking(report.program, report.input, report.streams);
  ASSERT_EQ(blocking.err.rfind(report.report, 0), 0u) << blocking.err;
  ASSERT_EQ(blocking.status, report.status);
  const Outcome waited = run_behind_a_full_pipe(report.program, report.input, report.streams);
  EXPECT_EQ(waited.err, blocking.err);
  EXPECT_EQ(waited.out, blocking.out);
  EXPECT_EQ(waited.status, blocking.status);
}

std::string report_name(const testing::TestParamInfo<ErrorReport>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Reports, NonBlockingErrorStream, testing::ValuesIn(error_reports),
                         report_name);

// At a terminal left non-blocking and full before trabble7 starts, its report waits for the
// screen to take it; standard error shares the terminal's one description.
TEST(NonBlockingFullTerminal, Trabble7ReportsWholeOnceTheScreenTakesIt) {
  const ProgramResult blocking = run_blocking("trabble7", "");
  ASSERT_EQ(blocking.status, 3);
  std::vector<std::string> words = command_words(program_path("trabble7"), {});
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0) << std::strerror(errno);
  if (pid == 0) {
    if (fcntl(STDIN_FILENO, F_SETFL, O_NONBLOCK) != 0 || fill(STDOUT_FILENO) == 0) _exit(127);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  const std::string screen = read_slowly(terminal, pid);
  close(terminal);
  int raw = 0;
  waitpid(pid, &raw, 0);
  const std::size_t filled = screen.find_first_not_of('f');
  ASSERT_GT(filled, 0u) << "the terminal was not filled";
  EXPECT_EQ(screen.substr(filled == std::string::npos ? screen.size() : filled),
            on_screen(blocking.err));
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 3);
}

}  // namespace
