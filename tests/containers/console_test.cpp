/*
 * Drives a Console over in-memory strings and temporary file descriptors and checks number scans,
 * line reads, discards and buffered output. The two table-driven suites build a fresh Console for
 * each row, make one call, and then use get() to see which byte that call left behind. The discard
 * tests put get() or scan_int() before discard_pending(), because its effect depends on what was
 * looked at earlier. The output tests compare what has reached the capture with what the console
 * still holds back.
 */
#include "containers/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/captured_output.h"

namespace {

using Scan = Console::Scan;

struct ScanCase {
  std::string input;
  Scan scan;
  int value;      // the value read, when scan is Scan::number
  int next_byte;  // what the input offers after the scan
};

class ScanInt : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanInt, ReadsLikeTheDecimalConversionAndLeavesTheRest) {
  const ScanCase& c = GetParam();
  CapturedOutput out;
  Console console(c.input, out.stream());
  // No row expects this value, so a failed scan that stores anything, even 0, shows up in the
  // comparison.
  int value = -12345;
  EXPECT_EQ(console.scan_int(value), c.scan);
  EXPECT_EQ(value, c.scan == Scan::number ? c.value : -12345) << "nothing stored on failure";
  // For "12abc" this is 'a': the byte that ends a number is looked at but not consumed.
  EXPECT_EQ(console.get(), c.next_byte);
}

// Failed scans differ in what they consume. A number out of range is taken to its last digit, so
// '\n' comes next; "abc" stays at 'a'; "- 5" and "--5" lose just their first sign. A lone "-" with
// nothing after it counts as end of input, not as a bad number. The smallest int is written as
// -2147483647 - 1 because the literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Entries, ScanInt,
    testing::Values(
        ScanCase{"42\n", Scan::number, 42, '\n'}, ScanCase{"+42\n", Scan::number, 42, '\n'},
        ScanCase{"-7\n", Scan::number, -7, '\n'}, ScanCase{"   \t 9\n", Scan::number, 9, '\n'},
        ScanCase{"\n\n\r\n 5\n", Scan::number, 5, '\n'}, ScanCase{"12abc\n", Scan::number, 12, 'a'},
        ScanCase{"007", Scan::number, 7, Console::end_of_input},
        ScanCase{"0", Scan::number, 0, Console::end_of_input},
        ScanCase{"2147483647\n", Scan::number, 2147483647, '\n'},
        ScanCase{"-2147483648\n", Scan::number, -2147483647 - 1, '\n'},
        ScanCase{"2147483648\n", Scan::not_a_number, 0, '\n'},
        ScanCase{"-2147483649\n", Scan::not_a_number, 0, '\n'},
        ScanCase{std::string(50, '9') + "\n", Scan::not_a_number, 0, '\n'},
        ScanCase{"abc\n", Scan::not_a_number, 0, 'a'},
        ScanCase{"- 5\n", Scan::not_a_number, 0, ' '},
        ScanCase{"--5\n", Scan::not_a_number, 0, '-'},
        ScanCase{"", Scan::end_of_input, 0, Console::end_of_input},
        ScanCase{"  \n ", Scan::end_of_input, 0, Console::end_of_input},
        ScanCase{"-", Scan::end_of_input, 0, Console::end_of_input}));

// The discard rule: the rest of a line goes once any of it was looked at, and nothing goes
// after a line end or before the first read.
TEST(DiscardPending, KeepsEverythingBeforeTheFirstRead) {
  CapturedOutput out;
  Console console("ab\ncd\n", out.stream());
  console.discard_pending();
  EXPECT_EQ(console.get(), 'a');
}

// After '1' is taken, "5\n" goes and the next byte is '3'.
TEST(DiscardPending, ThrowsAwayTheRestOfALineOnceAByteOfItWasConsumed) {
  CapturedOutput out;
  Console console("15\n3\n", out.stream());
  EXPECT_EQ(console.get(), '1');
  console.discard_pending();
  EXPECT_EQ(console.get(), '3');
}

// The byte consumed is itself a line end, so no line is half read and the discard must not swallow
// the empty line that follows.
TEST(DiscardPending, KeepsTheNextLineAfterAConsumedLineEnd) {
  CapturedOutput out;
  Console console("\n\nq\n", out.stream());
  EXPECT_EQ(console.get(), '\n');
  console.discard_pending();
  EXPECT_EQ(console.get(), '\n');
  console.discard_pending();
  EXPECT_EQ(console.get(), 'q');
}

TEST(DiscardPending, ThrowsAwayALineWhoseFirstByteWasOnlyPeekedAt) {
  CapturedOutput out;
  Console console("abc\n42\n", out.stream());
  int value = 0;
  // The scan leaves 'a' unread, yet having looked at it is enough for the discard to drop "abc\n".
  // Otherwise the second scan would stop at the same 'a' again.
  EXPECT_EQ(console.scan_int(value), Scan::not_a_number);
  console.discard_pending();
  EXPECT_EQ(console.scan_int(value), Scan::number);
  EXPECT_EQ(value, 42);
}

// No '\n' follows the 'q', so the discard has to stop at the end of input as well.
TEST(DiscardPending, EndsAtTheEndOfInputWithoutALineEnd) {
  CapturedOutput out;
  Console console("7q", out.stream());
  EXPECT_EQ(console.get(), '7');
  console.discard_pending();
  EXPECT_EQ(console.get(), Console::end_of_input);
}

struct LineCase {
  std::string input;
  bool read;
  std::string field;  // the text stored, when read
  int next_byte;
};

class ReadLine : public testing::TestWithParam<LineCase> {};

TEST_P(ReadLine, StoresAtMostThirtyNineBytesAndConsumesTheWholeLine) {
  const LineCase& c = GetParam();
  CapturedOutput out;
  Console console(c.input, out.stream());
  char field[40];
  // The fill tells an untouched field from an empty line, which stores '\0' in field[0].
  std::fill(std::begin(field), std::end(field), '#');
  EXPECT_EQ(console.read_line(field, sizeof field), c.read);
  if (c.read) {
    // One byte more than the text is compared, so the terminator is checked too. Giving the length
    // keeps the zero byte inside "a\0b" from cutting the comparison short.
    EXPECT_EQ(std::string(field, c.field.size() + 1), c.field + '\0');
  } else {
    EXPECT_EQ(field[0], '#') << "nothing stored at the end of input";
  }
  EXPECT_EQ(console.get(), c.next_byte);
}

// An empty line is a successful read of an empty text, and '\r' is kept as part of the text. Lines
// of 39, 40 and 100000 bytes all store 39 and all continue at 'x', so the excess goes with its own
// line and not into the next read.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadLine,
    testing::Values(LineCase{"Faust\nGoethe\n", true, "Faust", 'G'},
                    LineCase{"\nnext", true, "", 'n'},
                    LineCase{"last line", true, "last line", Console::end_of_input},
                    LineCase{"", false, "", Console::end_of_input},
                    LineCase{"crlf\r\nx", true, "crlf\r", 'x'},
                    LineCase{std::string("a\0b\n", 4) + "x", true, std::string("a\0b", 3), 'x'},
                    LineCase{"\xE4\xFF\x80\n", true, "\xE4\xFF\x80", Console::end_of_input},
                    LineCase{std::string(39, 't') + "\nx", true, std::string(39, 't'), 'x'},
                    LineCase{std::string(40, 't') + "\nx", true, std::string(39, 't'), 'x'},
                    LineCase{std::string(100000, 't') + "\nx", true, std::string(39, 't'), 'x'}));

TEST(ConsoleOutput, KeepsTheOrderOfTextsShorterAndLongerThanItsBuffer) {
  const std::string longer(200000, 'b');
  // One byte short of 64 KiB, so that "d" and this text together make exactly 65536 bytes.
  const std::string almost_full((1 << 16) - 1, 'c');
  CapturedOutput out;
  Console console("", out.stream());
  console.write("a");
  console.write(longer);
  // The long text arrives without hand_over(), and the "a" waiting in the buffer has to go out
  // ahead of it.
  EXPECT_EQ(out.text(), "a" + longer);
  console.write("d");
  console.write(almost_full);  // fills the buffer to its last byte
  EXPECT_EQ(out.text(), "a" + longer) << "handed over only when the buffer cannot take a text";
  // There is no room left for two more bytes, so the full buffer goes out first and "ef" waits for
  // hand_over().
  console.write("ef");
  EXPECT_EQ(out.text(), "a" + longer + "d" + almost_full);
  console.hand_over();
  EXPECT_EQ(out.text(), "a" + longer + "d" + almost_full + "ef");
}

// A file descriptor holding the given bytes, read from its start.
int descriptor_with(const std::string& bytes) {
  // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char name[] = "/tmp/console-XXXXXX";
  const int fd = mkstemp(name);
  // The file loses its name at once but lives on until the descriptor is closed, which is left to
  // the caller.
  unlink(name);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // The write left the offset at the end, where the first read would find nothing.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

TEST(ConsoleOnADescriptor, DiscardsALineLongerThanManyBuffers) {
  const int fd = descriptor_with("1" + std::string(1 << 20, 'x') + "\nq\n");
  CapturedOutput out;
  {
    // The inner scope destroys the console before its descriptor is closed.
    Console console(fd, out.stream());
    EXPECT_EQ(console.get(), '1');
    console.discard_pending();
    EXPECT_EQ(console.get(), 'q');
    EXPECT_EQ(console.get(), '\n');
    EXPECT_EQ(console.get(), Console::end_of_input);
  }
  close(fd);
}

TEST(ConsoleOnADescriptor, ReadsANumberSplitAcrossBufferRefills) {
  // The number's digits straddle the end of the first 64 KiB block.
  const std::string padding((1 << 16) - 3, ' ');
  // The padding is 65533 bytes, so "123" ends the first block and "456\n" starts the next. A scan
  // that stopped at the block's edge would give 123.
  const int fd = descriptor_with(padding + "123456\n");
  CapturedOutput out;
  {
    Console console(fd, out.stream());
    int value = 0;
    EXPECT_EQ(console.scan_int(value), Scan::number);
    EXPECT_EQ(value, 123456);
  }
  close(fd);
}

TEST(ConsoleOnADescriptor, WritesOutPendingOutputBeforeItWaitsForInput) {
  const int fd = descriptor_with("q");
  CapturedOutput out;
  {
    Console console(fd, out.stream());
    console.write("prompt: ");
    // The prompt is still buffered here. The get() below needs bytes from the descriptor, and the
    // prompt must be out before that read can block, or a user would face a silent program.
    EXPECT_EQ(out.delivered(), "");
    EXPECT_EQ(console.get(), 'q');
    EXPECT_EQ(out.delivered(), "prompt: ");
  }
  close(fd);
}

}  // namespace
