/*
 * Checks how int and Book elements are read from and printed to a Console fed from a string.
 * Output is collected in a CapturedOutput, and since prompts are part of it, their number shows
 * how many attempts a read made. Two tests take a menu key with get() first, because the read that
 * follows must drop the rest of that line before it takes its own input.
 */
#include "containers/elements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "containers/console.h"
#include "tests/support/captured_output.h"

namespace {

// What the console has written so far.
std::string written(Console& console, CapturedOutput& out) {
  // Without this, text still in the console's buffer would be missing from the result.
  console.hand_over();
  return out.text();
}

// strcpy checks no length, so each text must fit its field together with the terminator.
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
  CapturedOutput out;
  Console console(c.input, out.stream());
  // Differs from every expected value, so a store at the end of input is noticed.
  int value = -99;
  EXPECT_EQ(read_int(console, value), c.read);
  EXPECT_EQ(value, c.read ? c.value : -99);
  EXPECT_EQ(written(console, out), c.prompts);
}

// A new prompt follows a rejected entry, not an empty line: "\n\n\n8\n" needs one prompt, while
// "x\ny\n\n3\n" needs three, for x, for y, and for the empty line together with 3. After "abc\n"
// the second prompt is written before the end of input is found, so the read fails with two
// prompts.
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
                    IntInputCase{"+", false, 0, "int-Zahl: "}));

TEST(ReadInt, DiscardsTheRestOfTheMenuLineFirst) {
  CapturedOutput out;
  Console console("15\n3\n", out.stream());
  console.get();  // the menu key '1'
  int value = 0;
  // If the rest of the key's line were kept, the value would be 5.
  ASSERT_TRUE(read_int(console, value));
  EXPECT_EQ(value, 3);
}

TEST(ReadBook, ReadsTheTitleLineThenTheAuthorLine) {
  CapturedOutput out;
  Console console("2 rest of the key line\nFaust\nGoethe\n", out.stream());
  console.get();
  Book b{};
  ASSERT_TRUE(read_book(console, b));
  EXPECT_STREQ(b.title, "Faust");
  EXPECT_STREQ(b.author, "Goethe");
  EXPECT_EQ(written(console, out), "Titel: Autor: ");
}

TEST(ReadBook, KeepsThirtyNineBytesOfALongTitleAndReadsTheAuthorFromTheNextLine) {
  CapturedOutput out;
  // Of the 45 T's 39 are kept; the other six must be dropped, or they would be read as the author.
  const std::string input = std::string(45, 'T') + "\n" + std::string(60, 'A') + "\n";
  Console console(input, out.stream());
  Book b{};
  ASSERT_TRUE(read_book(console, b));
  EXPECT_EQ(std::string(b.title), std::string(39, 'T'));
  EXPECT_EQ(std::string(b.author), std::string(39, 'A'));
}

TEST(ReadBook, EndsAtTheEndOfInputAtEitherPrompt) {
  // With "Faust\n" the title is read and the author is missing, which still makes the whole read
  // fail.
  for (const auto& [input, prompts] :
       {std::pair<std::string, std::string>{"", "Titel: "}, {"Faust\n", "Titel: Autor: "}}) {
    CapturedOutput out;
    Console console(input, out.stream());
    Book b{};
    EXPECT_FALSE(read_book(console, b)) << input;
    EXPECT_EQ(written(console, out), prompts);
  }
}

TEST(PrintInt, WritesDecimalAndALineEnd) {
  CapturedOutput out;
  Console console("", out.stream());
  // Both limits of int are included, as the smallest has no positive counterpart to convert by
  // negation.
  for (const int value : {0, -7, 42, 2147483647, -2147483647 - 1}) print_int(console, value);
  EXPECT_EQ(written(console, out), "0\n-7\n42\n2147483647\n-2147483648\n");
}

// An empty title keeps its label and the space after it, so the layout does not depend on the
// content.
TEST(PrintBook, FormAWritesAuthorTitleAndAnEmptyLine) {
  CapturedOutput out;
  Console console("", out.stream());
  print_book(console, book("Faust", "Goethe"), BookForm::a);
  print_book(console, book("", "Anonymus"), BookForm::a);
  EXPECT_EQ(written(console, out), "Autor: Goethe\nTitel: Faust\n\nAutor: Anonymus\nTitel: \n\n");
}

TEST(PrintBook, FormBWritesTitleSlashAuthorOnOneLine) {
  CapturedOutput out;
  Console console("", out.stream());
  print_book(console, book("Faust", "Goethe"), BookForm::b);
  print_book(console, book("", "Anonymus"), BookForm::b);
  EXPECT_EQ(written(console, out), "Faust / Goethe\n / Anonymus\n");
}

}  // namespace
