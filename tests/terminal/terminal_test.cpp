// The menu programs in a real terminal: a pseudo-terminal in canonical mode with echo, lines
// typed a key at a time and ended with Enter (a carriage return, which the terminal turns into
// a line end). Each prompt must be on the screen while the program waits for the line after it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/run_program.h"
#include "tests/terminal/program_session.h"

namespace {

constexpr std::string_view menu =
    "1=push_front 2=push_back 3=pop_front 4=pop_back 5=front 6=back 7=show q=quit: ";
constexpr std::string_view ctrl_d = "\x04";

std::string menu_after(std::string_view text) { return std::string(text) + std::string(menu); }

// Once the program waits for input, types `line` and Enter; then the screen must show the line
// as echoed by the terminal, followed by `answer` from the program.
testing::AssertionResult typed(ProgramSession& session, std::string_view line,
                               std::string_view answer) {
  if (auto waiting = session.waits_for_input(); !waiting) {
    return waiting << "\n  before typing \"" << escaped(line) << "\"";
  }
  session.type(std::string(line) + "\r");
  auto shown = session.expect(std::string(line) + "\r\n" + on_screen(answer));
  if (!shown) shown << "\n  after typing \"" << escaped(line) << "\"";
  return shown;
}

// Once the program waits for input, types Ctrl-D: the end of input, which the terminal does not
// echo. The program must end with status 0 and show nothing more.
testing::AssertionResult ends_at_ctrl_d(ProgramSession& session) {
  if (auto waiting = session.waits_for_input(); !waiting) return waiting << "\n  before Ctrl-D";
  session.type(ctrl_d);
  return session.ends_with_status(0);
}

// Once the program waits, types `keys` without Enter and then Ctrl-D, which hands them over as
// they are: the screen shows them and `answer`, and the program waits again. A second Ctrl-D
// ends the input for good: the program shows `last` and ends with status 0, as it does at the
// end of a file that ends with those bytes.
testing::AssertionResult ends_at_the_second_ctrl_d(ProgramSession& session, std::string_view keys,
                                                   std::string_view answer, std::string_view last) {
  if (auto waiting = session.waits_for_input(); !waiting) {
    return waiting << "\n  before typing \"" << escaped(keys) << "\"";
  }
  session.type(std::string(keys) + std::string(ctrl_d));
  if (auto shown = session.expect(std::string(keys) + on_screen(answer)); !shown) {
    return shown << "\n  after the first Ctrl-D";
  }
  if (auto waiting = session.waits_for_input(); !waiting) {
    return waiting << "\n  before the second Ctrl-D";
  }
  session.type(ctrl_d);
  if (auto shown = session.expect(on_screen(last)); !shown) {
    return shown << "\n  after the second Ctrl-D";
  }
  return session.ends_with_status(0);
}

class IntegersInTerminal : public testing::TestWithParam<const char*> {
 protected:
  ProgramSession session = ProgramSession::in_terminal(program_path(GetParam()));
};

TEST_P(IntegersInTerminal, ShowsEachPromptBeforeWaiting) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "1", "push_front, int-Zahl: "));
  ASSERT_TRUE(typed(session, "5", menu));
  ASSERT_TRUE(typed(session, "2", "push_back, int-Zahl: "));
  ASSERT_TRUE(typed(session, "7", menu));
  ASSERT_TRUE(typed(session, "7", menu_after("show:\n5\n7\n")));
  ASSERT_TRUE(typed(session, "q", ""));
  EXPECT_TRUE(session.ends_with_status(0));
}

TEST_P(IntegersInTerminal, ReadsTheElementFromTheNextLine) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "15", "push_front, int-Zahl: "));
  ASSERT_TRUE(typed(session, "3", menu));
  ASSERT_TRUE(typed(session, "7", menu_after("show:\n3\n")));
  EXPECT_TRUE(ends_at_ctrl_d(session));
}

TEST_P(IntegersInTerminal, AsksAgainAfterABadEntryOnly) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "2", "push_back, int-Zahl: "));
  ASSERT_TRUE(typed(session, "abc", "int-Zahl: "));
  ASSERT_TRUE(typed(session, "", ""));
  ASSERT_TRUE(typed(session, "  -8", menu));
  ASSERT_TRUE(typed(session, "5", "cont.front:\n-8\n" + std::string(menu)));
  ASSERT_TRUE(typed(session, "3", menu));
  ASSERT_TRUE(typed(session, "5", menu_after("---Container leer---\n")));
  ASSERT_TRUE(typed(session, "x", menu_after("unerlaubtes Zeichen\n")));
  EXPECT_TRUE(ends_at_ctrl_d(session));
}

TEST_P(IntegersInTerminal, EndsAtCtrlDAtTheMenu) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  EXPECT_TRUE(ends_at_ctrl_d(session));
}

TEST_P(IntegersInTerminal, EndsAtCtrlDAtThePrompt) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "1", "push_front, int-Zahl: "));
  EXPECT_TRUE(ends_at_ctrl_d(session));
}

TEST_P(IntegersInTerminal, EndsAtTheSecondCtrlDAfterANumberWithoutEnter) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "2", "push_back, int-Zahl: "));
  EXPECT_TRUE(ends_at_the_second_ctrl_d(session, "5", "", menu));
}

TEST_P(IntegersInTerminal, EndsAtTheSecondCtrlDAfterAKeyWithoutEnter) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "2", "push_back, int-Zahl: "));
  ASSERT_TRUE(typed(session, "3", menu));
  EXPECT_TRUE(ends_at_the_second_ctrl_d(session, "7", menu_after("show:\n3\n"), ""));
}

INSTANTIATE_TEST_SUITE_P(Programs, IntegersInTerminal, testing::Values("trabble6", "trabble9"),
                         program_name);

class BooksInTerminal : public testing::TestWithParam<const char*> {
 protected:
  ProgramSession session = ProgramSession::in_terminal(program_path(GetParam()));
};

TEST_P(BooksInTerminal, ShowsBothPromptsBeforeWaiting) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "2", "push_back, Titel: "));
  ASSERT_TRUE(typed(session, "Faust", "Autor: "));
  ASSERT_TRUE(typed(session, "Goethe", menu));
  EXPECT_TRUE(ends_at_ctrl_d(session));
}

TEST_P(BooksInTerminal, EndsAtCtrlDAtTheMenu) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  EXPECT_TRUE(ends_at_ctrl_d(session));
}

TEST_P(BooksInTerminal, EndsAtCtrlDAtTheTitle) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "1", "push_front, Titel: "));
  EXPECT_TRUE(ends_at_ctrl_d(session));
}

TEST_P(BooksInTerminal, EndsAtCtrlDAtTheAuthor) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "1", "push_front, Titel: "));
  ASSERT_TRUE(typed(session, "Faust", "Autor: "));
  EXPECT_TRUE(ends_at_ctrl_d(session));
}

TEST_P(BooksInTerminal, EndsAtTheSecondCtrlDAfterATitleWithoutEnter) {
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "1", "push_front, Titel: "));
  EXPECT_TRUE(ends_at_the_second_ctrl_d(session, "Faust", "", "Autor: "));
}

INSTANTIATE_TEST_SUITE_P(Programs, BooksInTerminal, testing::Values("trabble4", "trabble8"),
                         program_name);

TEST(Trabble4InTerminal, ListsBooksInTheThreeLineFormWithTheModuleLabels) {
  ProgramSession session = ProgramSession::in_terminal(program_path("trabble4"));
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "1 and more", "push_front, Titel: "));
  ASSERT_TRUE(typed(session, "Faust", "Autor: "));
  ASSERT_TRUE(typed(session, "Goethe", menu));
  ASSERT_TRUE(typed(session, "2", "push_back, Titel: "));
  ASSERT_TRUE(typed(session, "Emil", "Autor: "));
  ASSERT_TRUE(typed(session, "Kaestner", menu));
  ASSERT_TRUE(typed(session, "6", menu_after("back:\nAutor: Kaestner\nTitel: Emil\n\n")));
  ASSERT_TRUE(typed(session, "7",
                    menu_after("show:\nAutor: Goethe\nTitel: Faust\n\n"
                               "Autor: Kaestner\nTitel: Emil\n\n")));
  ASSERT_TRUE(typed(session, "q", ""));
  EXPECT_TRUE(session.ends_with_status(0));
}

TEST(Trabble8InTerminal, ListsBooksOneALine) {
  ProgramSession session = ProgramSession::in_terminal(program_path("trabble8"));
  ASSERT_TRUE(session.expect(on_screen(menu)));
  ASSERT_TRUE(typed(session, "1", "push_front, Titel: "));
  ASSERT_TRUE(typed(session, "Faust", "Autor: "));
  ASSERT_TRUE(typed(session, "Goethe", menu));
  ASSERT_TRUE(typed(session, "5", menu_after("cont.front:\nFaust / Goethe\n")));
  ASSERT_TRUE(typed(session, "7", menu_after("show:\nFaust / Goethe\n")));
  EXPECT_TRUE(ends_at_ctrl_d(session));
}

}  // namespace
