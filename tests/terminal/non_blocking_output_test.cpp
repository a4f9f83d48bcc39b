// Every program with a standard output left non-blocking and a reader slower than the program:
// over a pipe that is full when the program starts, whose reader comes late and then takes a few
// KiB at a time, and in a terminal whose one description, standard input's and output's, is
// non-blocking while long listings are written. The program must wait for room and write exactly
// what it writes to a blocking output, with the same status.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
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

#include "tests/support/run_program.h"
#include "tests/support/same_bytes.h"
#include "tests/support/scratch_file.h"
#include "tests/terminal/program_session.h"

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

std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
    text.append(block, got);
  return text;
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

// Reads the pipe to its end, starting late and then a few KiB at a time with pauses; the
// program is killed when it writes too much or takes too long.
std::string read_slowly(int read_end, pid_t pid) {
  std::this_thread::sleep_for(300ms);
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::string bytes;
  char block[8192];
  while (std::chrono::steady_clock::now() < deadline && bytes.size() < output_limit_bytes) {
    pollfd ready{read_end, POLLIN, 0};
    if (poll(&ready, 1, 1000) < 0 && errno != EINTR) break;
    const ssize_t got = read(read_end, block, sizeof block);
    if (got == 0) return bytes;
    if (got > 0) bytes.append(block, static_cast<std::size_t>(got));
    std::this_thread::sleep_for(200us);
  }
  kill(pid, SIGKILL);
  return bytes;
}

Outcome run_behind_a_full_pipe(const std::string& program, const std::string& input) {
  Outcome outcome;
  std::vector<std::string> words = command_words(program_path(program), {});
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::FILE* const in = file_with(input);
  std::FILE* const err = scratch_file();
  int ends[2];
  if (in == nullptr || err == nullptr || pipe2(ends, O_CLOEXEC) != 0 ||
      fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) {
    ADD_FAILURE() << "cannot set up the run: " << std::strerror(errno);
    return outcome;
  }
  const std::size_t filled = fill(ends[1]);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    if (dup2(fileno(in), STDIN_FILENO) < 0 || dup2(ends[1], STDOUT_FILENO) < 0 ||
        dup2(fileno(err), STDERR_FILENO) < 0) {
      _exit(127);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(ends[1]);
  const std::string bytes = read_slowly(ends[0], pid);
  close(ends[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  outcome.out = bytes.size() < filled ? std::string() : bytes.substr(filled);
  outcome.err = contents(err);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::fclose(in);
  std::fclose(err);
  return outcome;
}

ProgramResult run_blocking(const std::string& program, const std::string& input) {
  ProgramRun run;
  run.program = program;
  run.input = input;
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

INSTANTIATE_TEST_SUITE_P(Programs, NonBlockingOutput,
                         testing::Values("lumisk1", "lumisk2", "lumisk3", "pelvane", "trabble4",
                                         "trabble6", "trabble7", "trabble8", "trabble9"),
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

}  // namespace
