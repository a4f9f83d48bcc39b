#include "conex/menu/elements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <string_view>

#include "conex/console/console.h"
#include "conex/containers/stops.h"
#include "conex/menu/menu.h"
#include "tests/console/dialogue.h"
#include "tests/support/captured_output.h"
#include "tests/support/input_text.h"

namespace conex {

namespace {

Book book(const char* title, const char* author) {
  Book b{};
  std::strcpy(b.title, title);
  std::strcpy(b.author, author);
  return b;
}

struct IntInputCase {
  std::string input;
  bool read;
  int value;
  std::string prompts;  // everything written while reading
};

class ReadInt : public testing::TestWithParam<IntInputCase> {};

TEST_P(ReadInt, PromptsAgainUntilANumberIsTyped) {
  const IntInputCase& c = GetParam();
  Dialogue dialogue(c.input);
  int value = -99;
  EXPECT_EQ(read_int(dialogue.console, value), c.read);
  EXPECT_EQ(value, c.read ? c.value : -99);
  EXPECT_EQ(dialogue.written(), c.prompts);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ReadInt,
    testing::Values(IntInputCase{"42\n", true, 42, "int-Zahl: "},
                    IntInputCase{"  -7 rest\n", true, -7, "int-Zahl: "},
                    IntInputCase{"\n\n\n8\n", true, 8, "int-Zahl: "},
                    IntInputCase{"abc\n42\n", true, 42, "int-Zahl: int-Zahl: "},
                    IntInputCase{"x\ny\n\n3\n", true, 3, "int-Zahl: int-Zahl: int-Zahl: "},
                    IntInputCase{"99999999999\n5\n", true, 5, "int-Zahl: int-Zahl: "},
                    IntInputCase{"", false, 0, "int-Zahl: "},
                    IntInputCase{"abc\n", false, 0, "int-Zahl: int-Zahl: "},
                    // A lone sign is a bad entry, also at the very end of the input.
                    IntInputCase{"+", false, 0, "int-Zahl: int-Zahl: "},
                    IntInputCase{"-", false, 0, "int-Zahl: int-Zahl: "},
                    IntInputCase{"-\n", false, 0, "int-Zahl: int-Zahl: "},
                    IntInputCase{"\n  +", false, 0, "int-Zahl: int-Zahl: "},
                    IntInputCase{"-\n4\n", true, 4, "int-Zahl: int-Zahl: "}));

TEST(ReadInt, DiscardsTheRestOfTheMenuLineFirst) {
  Dialogue dialogue("15\n3\n");
  dialogue.console.get();  // the menu key '1'
  int value = 0;
  ASSERT_TRUE(read_int(dialogue.console, value));
  EXPECT_EQ(value, 3);
}

TEST(ReadBook, ReadsTheTitleLineThenTheAuthorLine) {
  Dialogue dialogue("2 rest of the key line\nFaust\nGoethe\n");
  dialogue.console.get();
  Book b{};
  ASSERT_TRUE(read_book(dialogue.console, b));
  EXPECT_STREQ(b.title, "Faust");
  EXPECT_STREQ(b.author, "Goethe");
  EXPECT_EQ(dialogue.written(), "Titel: Autor: ");
}

TEST(ReadBook, KeepsThirtyNineBytesOfALongTitleAndReadsTheAuthorFromTheNextLine) {
  const std::string input = std::string(45, 'T') + "\n" + std::string(60, 'A') + "\n";
  Dialogue dialogue(input);
  Book b{};
  ASSERT_TRUE(read_book(dialogue.console, b));
  EXPECT_EQ(std::string(b.title), std::string(39, 'T'));
  EXPECT_EQ(std::string(b.author), std::string(39, 'A'));
}

TEST(ReadBook, EndsAtTheEndOfInputAtEitherPrompt) {
  for (const auto& [input, prompts] :
       {std::pair<std::string, std::string>{"", "Titel: "}, {"Faust\n", "Titel: Autor: "}}) {
    Dialogue dialogue(input);
    Book b{};
    EXPECT_FALSE(read_book(dialogue.console, b)) << input;
    EXPECT_EQ(dialogue.written(), prompts);
  }
}

TEST(PrintInt, WritesDecimalAndALineEnd) {
  Dialogue dialogue("");
  for (const int value : {0, -7, 42, 9, 10, -99, 100, 1000000, 2147483647, -2147483647 - 1})
    print_int(dialogue.console, value);
  EXPECT_EQ(dialogue.written(), "0\n-7\n42\n9\n10\n-99\n100\n1000000\n2147483647\n-2147483648\n");
}

struct PrintCase {
  BookForm form;
  std::string expected;
};

class PrintBook : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintBook, WritesTheFieldsInItsForm) {
  Dialogue dialogue("");
  print_book(dialogue.console, book("Faust", "Goethe"), GetParam().form);
  print_book(dialogue.console, book("", "Anonymus"), GetParam().form);
  EXPECT_EQ(dialogue.written(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PrintBook,
    testing::Values(PrintCase{BookForm::author_title_block,
                              "Autor: Goethe\nTitel: Faust\n\nAutor: Anonymus\nTitel: \n\n"},
                    PrintCase{BookForm::title_author_line, "Faust / Goethe\n / Anonymus\n"}),
    [](const testing::TestParamInfo<PrintCase>& row) {
      return row.param.form == BookForm::author_title_block ? "author_title_block"
                                                            : "title_author_line";
    });

// A console in a block of its own, followed by guard bytes that a write past the output buffer,
// the console's last field, would change. Its input is empty.
class GuardedConsole {
 public:
  static constexpr std::size_t output_size = 1 << 16;  // the console's output buffer

  explicit GuardedConsole(int out) : block_(new unsigned char[sizeof(Console) + guard]) {
    std::memset(block_.get() + sizeof(Console), guard_byte, guard);
    console_ = new (block_.get()) Console(input_.descriptor(), out);
  }
  GuardedConsole(const GuardedConsole&) = delete;
  GuardedConsole& operator=(const GuardedConsole&) = delete;

  Console& console() { return *console_; }
  bool guard_intact() const {
    const unsigned char* const after = block_.get() + sizeof(Console);
    return std::all_of(after, after + guard, [](unsigned char b) { return b == guard_byte; });
  }

 private:
  static constexpr std::size_t guard = 64;
  static constexpr unsigned char guard_byte = 0xA5;

  InputText input_{""};
  std::unique_ptr<unsigned char[]> block_;
  Console* console_;
};

struct EdgeCase {
  const char* name;
  void (*print)(Console&);
  std::string expected;
};

const Book longest_fields = book(std::string(39, 'T').c_str(), std::string(39, 'A').c_str());

// The elements that write the most bytes of each kind, and short ones.
const EdgeCase edge_cases[] = {
    {"least_int", [](Console& c) { print_int(c, -2147483647 - 1); }, "-2147483648\n"},
    {"largest_int", [](Console& c) { print_int(c, 2147483647); }, "2147483647\n"},
    {"nine_digits", [](Console& c) { print_int(c, -123456789); }, "-123456789\n"},
    {"eight_digits", [](Console& c) { print_int(c, 99999999); }, "99999999\n"},
    {"zero", [](Console& c) { print_int(c, 0); }, "0\n"},
    {"longest_book_block",
     [](Console& c) { print_book(c, longest_fields, BookForm::author_title_block); },
     "Autor: " + std::string(39, 'A') + "\nTitel: " + std::string(39, 'T') + "\n\n"},
    {"longest_book_line",
     [](Console& c) { print_book(c, longest_fields, BookForm::title_author_line); },
     std::string(39, 'T') + " / " + std::string(39, 'A') + "\n"},
    {"empty_book_block",
     [](Console& c) { print_book(c, book("", ""), BookForm::author_title_block); },
     "Autor: \nTitel: \n\n"},
    {"empty_book_line",
     [](Console& c) { print_book(c, book("", ""), BookForm::title_author_line); }, " / \n"},
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class PrintAtTheBufferEnd : public testing::TestWithParam<EdgeCase> {};

// The element printed after output that leaves every number of bytes free in the buffer, from
// none to more than any element needs: exactly the bytes it writes, one fewer, and all the
// others. It goes whole into the room left or, when that is too small, after a flush, and
// never past the buffer.
TEST_P(PrintAtTheBufferEnd, WritesWithinTheBufferWhateverRoomIsLeft) {
  const EdgeCase& c = GetParam();
  for (std::size_t left = 0; left <= 128; ++left) {
    CapturedOutput out;
    GuardedConsole guarded(out.descriptor());
    Console& console = guarded.console();
    const std::string before(GuardedConsole::output_size - left, '.');
    console.write(before);
    c.print(console);
    ASSERT_TRUE(guarded.guard_intact()) << left << " bytes left";
    console.flush();
    ASSERT_EQ(out.text(), before + c.expected) << left << " bytes left";
  }
}

INSTANTIATE_TEST_SUITE_P(Elements, PrintAtTheBufferEnd, testing::ValuesIn(edge_cases),
                         [](const testing::TestParamInfo<EdgeCase>& row) {
                           return std::string(row.param.name);
                         });

// The out-of-memory stop of a menu program ends it from inside a push: everything written
// before it is flushed first, then the report follows. The console writes to standard error
// here, so that the death test sees both in their order.
TEST(FlushConsoleDeathTest, FlushesAllOutputBeforeTheOutOfMemoryReport) {
  const auto stop_after_output = [] {
    const InputText input("");
    static std::unique_ptr<Console> console;
    console = std::make_unique<Console>(input.descriptor(), 2);
    console->write("written before the stop: ");
    print_int(*console, 42);
    set_out_of_memory_handler([]() noexcept { console->flush(); });
    out_of_memory();
  };
  EXPECT_EXIT(stop_after_output(), testing::ExitedWithCode(1),
              "^written before the stop: 42\nOut Of Memory\n$");
}

}  // namespace

}  // namespace conex
