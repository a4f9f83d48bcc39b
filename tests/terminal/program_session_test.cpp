// The harness itself: it must see a prompt that was not written out before the program waits,
// and a program that waits for something other than its input.

#include "tests/terminal/program_session.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/run_program.h"

namespace {

using namespace std::chrono_literals;

TEST(ProgramSession, MissesAPromptLeftInTheBufferOfAProgramReadingOverPipes) {
  ProgramSession session = ProgramSession::over_pipes(program_path("session_probe"));
  ASSERT_TRUE(session.waits_for_input());
  EXPECT_FALSE(session.expect("prompt: ", 300ms));
}

TEST(ProgramSession, MissesAPromptLeftInTheBufferOfAProgramReadingInATerminal) {
  ProgramSession session = ProgramSession::in_terminal(program_path("session_probe"));
  ASSERT_TRUE(session.waits_for_input());
  EXPECT_FALSE(session.expect("prompt: ", 300ms));
}

TEST(ProgramSession, TellsASleepingProgramFromOneWaitingForInput) {
  if (!std::ifstream("/proc/self/syscall")) GTEST_SKIP() << "the kernel does not name calls";
  ProgramSession session = ProgramSession::over_pipes(program_path("session_probe"), {"asleep"});
  ASSERT_TRUE(session.expect("prompt: "));
  EXPECT_FALSE(session.waits_for_input(300ms));
}

TEST(ProgramSession, SeesOutputAfterTheLastExpectationAtTheEnd) {
  ProgramSession session = ProgramSession::over_pipes(program_path("session_probe"));
  session.send("\n");
  EXPECT_FALSE(session.ends_with_status(0));
}

TEST(ProgramSession, ShowsTheTerminalsLineEnds) {
  EXPECT_EQ(on_screen("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(escaped("a\r\n\"\x04"), "a\\r\\n\\\"\\x04");
}

}  // namespace
