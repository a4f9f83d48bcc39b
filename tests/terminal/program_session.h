#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/escaped.h"

// A built program driven as a person or another program would drive it: started in a
// pseudo-terminal of its own or between two pipes, given input a piece at a time, its output
// read as it comes. Every wait has a time limit, so a program that hangs fails the test instead
// of blocking it; a program still running at the end is killed, and so is one that writes
// `output_limit_bytes` (tests/support/run_program.h).
class ProgramSession {
 public:
  using Limit = std::chrono::milliseconds;
  static constexpr Limit default_limit{10000};

  // Starts `program` (with `args`) with a new pseudo-terminal as its controlling terminal and its
  // standard input, output and error. The terminal is as a login leaves it: canonical input with
  // echo, a typed carriage return read as a line end, Ctrl-D as the end of input, and each line end
  // written as a carriage return and a line end.
  // How the program's standard input is opened, over a pipe or at a terminal: as usual, or
  // non-blocking, as a parent or a description shared with another process may leave it. At a
  // terminal standard output shares that description, and so is non-blocking too.
  enum class Input { blocking, non_blocking };
  // Whether the terminal echoes the input. Without echo the screen shows the program's output
  // alone, and input sent all at once cannot mingle with it.
  enum class Echo { on, off };

  static ProgramSession in_terminal(const std::string& program,
                                    const std::vector<std::string>& args = {},
                                    Input input = Input::blocking, Echo echo = Echo::on);

  // Starts `program` (with `args`) with a pipe from the test as standard input and one to the test
  // as standard output and standard error, which share it as they share a terminal.
  static ProgramSession over_pipes(const std::string& program,
                                   const std::vector<std::string>& args = {},
                                   Input input = Input::blocking);

  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;
  ~ProgramSession();

  // Reads until the output since the last expectation met is `text`. Fails, showing what came,
  // when other bytes come, when the output ends first or when the time limit passes.
  testing::AssertionResult expect(std::string_view text, Limit limit = default_limit);

  // As expect, for output of any size: a difference is shown by where it starts, not whole.
  testing::AssertionResult expect_long(std::string_view text, Limit limit = default_limit);

  // Succeeds once the program sits blocked reading its standard input: the proof that what it
  // has written so far was written out before it waited.
  testing::AssertionResult waits_for_input(Limit limit = default_limit);

  // Sends the bytes one at a time with a short pause between them, as typed.
  void type(std::string_view keys);
  // Sends the bytes in one write.
  void send(std::string_view bytes);
  // Sends the bytes a byte a write, each once the program can take it, and gives up, failing the
  // test, when it takes none within the time limit: for input sent from a thread of its own
  // while the test reads the output, which a program that has ended must not leave blocked.
  void send_within(std::string_view bytes, Limit limit = default_limit);
  // Closes the program's standard input, over pipes: the end of its input.
  void close_input();

  // Waits for the program to end and for its output to end, then checks that nothing came
  // after the last expectation met and that the program exited with `status`.
  testing::AssertionResult ends_with_status(int status, Limit limit = default_limit);

  // Everything read from the program so far, escaped.
  std::string transcript() const;

 private:
  ProgramSession(pid_t pid, int input, int output) noexcept
      : pid_(pid), input_(input), output_(output) {}

  // Reads what the program has written, waiting until `deadline` for something. Kills the
  // program once it has written `output_limit_bytes`.
  enum class Read { more, ended, timed_out, too_much };
  Read read_more(std::chrono::steady_clock::time_point deadline);
  testing::AssertionResult too_much() const;

  pid_t pid_;
  int input_;   // the test writes the program's input here
  int output_;  // and reads its output here
  std::string seen_;
  std::size_t matched_ = 0;  // bytes of seen_ that expectations have met
  std::optional<int> wait_status_;
};

// A test name for a suite over programs: the program's name.
inline std::string program_name(const testing::TestParamInfo<const char*>& info) {
  return info.param;
}

// The bytes a terminal shows for text the program writes: each line end as "\r\n".
std::string on_screen(std::string_view text);
