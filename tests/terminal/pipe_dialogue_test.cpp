// The menu programs driven over plain pipes by another program that answers each prompt only
// once it has arrived: standard output is then no terminal and fully buffered, so this holds
// only if the program writes its output out before every wait for input.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/terminal/program_session.h"

namespace {

constexpr std::string_view menu =
    "1=push_front 2=push_back 3=pop_front 4=pop_back 5=front 6=back 7=show q=quit: ";

std::string menu_after(std::string_view text) { return std::string(text) + std::string(menu); }

// Once the program waits for input, sends `line` and a line end; then `answer` must come.
testing::AssertionResult answered(ProgramSession& session, std::string_view line,
                                  std::string_view answer) {
  if (auto waiting = session.waits_for_input(); !waiting) {
    return waiting << "\n  before sending \"" << escaped(line) << "\"";
  }
  session.send(std::string(line) + "\n");
  auto came = session.expect(answer);
  if (!came) came << "\n  after sending \"" << escaped(line) << "\"";
  return came;
}

class IntegersOverPipes : public testing::TestWithParam<const char*> {};

TEST_P(IntegersOverPipes, WritesEachAnswerOutBeforeWaiting) {
  ProgramSession session = ProgramSession::over_pipes(program_path(GetParam()));
  ASSERT_TRUE(session.expect(menu));
  ASSERT_TRUE(answered(session, "1", "push_front, int-Zahl: "));
  ASSERT_TRUE(answered(session, "x5", "int-Zahl: "));
  ASSERT_TRUE(answered(session, "5", menu));
  ASSERT_TRUE(answered(session, "2", "push_back, int-Zahl: "));
  ASSERT_TRUE(answered(session, "7", menu));
  ASSERT_TRUE(answered(session, "6", menu_after("cont.back:\n7\n")));
  ASSERT_TRUE(answered(session, "7", menu_after("show:\n5\n7\n")));
  ASSERT_TRUE(answered(session, "q", ""));
  EXPECT_TRUE(session.ends_with_status(0));
}

TEST_P(IntegersOverPipes, EndsWhenTheInputEndsAtTheMenu) {
  ProgramSession session = ProgramSession::over_pipes(program_path(GetParam()));
  ASSERT_TRUE(session.expect(menu));
  ASSERT_TRUE(answered(session, "3", menu_after("---Container leer---\n")));
  ASSERT_TRUE(session.waits_for_input());
  session.close_input();
  EXPECT_TRUE(session.ends_with_status(0));
}

// A non-blocking input answers a read that finds nothing yet with EAGAIN, which is no end of
// input: the program must wait for what comes later. Over such an input, sends each piece after
// a pause, cut inside an entry, and expects the answer to it; then the input ends.
struct Piece {
  std::string_view bytes;
  std::string answer;
};

testing::AssertionResult answers_pieces_sent_slowly(const char* program,
                                                    const std::vector<Piece>& pieces) {
  ProgramSession session =
      ProgramSession::over_pipes(program_path(program), {}, ProgramSession::Input::non_blocking);
  if (auto came = session.expect(menu); !came) return came;
  for (const Piece& piece : pieces) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    session.send(piece.bytes);
    if (auto came = session.expect(piece.answer); !came) {
      return came << "\n  after sending \"" << escaped(piece.bytes) << "\"";
    }
  }
  session.close_input();
  return session.ends_with_status(0);
}

TEST_P(IntegersOverPipes, WaitsOnANonBlockingInputThatComesSlowly) {
  EXPECT_TRUE(answers_pieces_sent_slowly(
      GetParam(), {{"2\n12", "push_back, int-Zahl: "},
                   {"34\n7\n", std::string(menu) + menu_after("show:\n1234\n")}}));
}

INSTANTIATE_TEST_SUITE_P(Programs, IntegersOverPipes, testing::Values("trabble6", "trabble9"),
                         program_name);

class BooksOverPipes : public testing::TestWithParam<const char*> {};

TEST_P(BooksOverPipes, WritesTheAuthorPromptOutBeforeWaiting) {
  ProgramSession session = ProgramSession::over_pipes(program_path(GetParam()));
  ASSERT_TRUE(session.expect(menu));
  ASSERT_TRUE(answered(session, "2", "push_back, Titel: "));
  ASSERT_TRUE(answered(session, "Faust", "Autor: "));
  ASSERT_TRUE(answered(session, "Goethe", menu));
  ASSERT_TRUE(answered(session, "q", ""));
  EXPECT_TRUE(session.ends_with_status(0));
}

TEST_P(BooksOverPipes, WaitsOnANonBlockingInputThatComesSlowly) {
  EXPECT_TRUE(answers_pieces_sent_slowly(
      GetParam(),
      {{"2\nFau", "push_back, Titel: "}, {"st\nGoe", "Autor: "}, {"the\n", std::string(menu)}}));
}

INSTANTIATE_TEST_SUITE_P(Programs, BooksOverPipes, testing::Values("trabble4", "trabble8"),
                         program_name);

}  // namespace
