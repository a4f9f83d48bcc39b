#include "conex/console/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#ifdef _WIN32
#include <io.h>
#endif

#include "conex/common/standard_output.h"
#include "conex/console/decimal.h"
#include "tests/console/dialogue.h"
#include "tests/support/same_bytes.h"

namespace conex {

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
  Dialogue dialogue(c.input);
  int value = -12345;
  EXPECT_EQ(dialogue.console.scan_int(value), c.scan);
  EXPECT_EQ(value, c.scan == Scan::number ? c.value : -12345) << "nothing stored on failure";
  EXPECT_EQ(dialogue.console.get(), c.next_byte);
}

const std::vector<ScanCase> scan_cases = {
    ScanCase{"42\n", Scan::number, 42, '\n'}, ScanCase{"+42\n", Scan::number, 42, '\n'},
    ScanCase{"-7\n", Scan::number, -7, '\n'}, ScanCase{"   \t 9\n", Scan::number, 9, '\n'},
    ScanCase{"\n\n\r\n 5\n", Scan::number, 5, '\n'}, ScanCase{"12abc\n", Scan::number, 12, 'a'},
    ScanCase{"007", Scan::number, 7, Console::no_byte},
    ScanCase{"0", Scan::number, 0, Console::no_byte},
    ScanCase{"2147483647\n", Scan::number, 2147483647, '\n'},
    ScanCase{"-2147483648\n", Scan::number, -2147483647 - 1, '\n'},
    ScanCase{"2147483648\n", Scan::not_a_number, 0, '\n'},
    ScanCase{"-2147483649\n", Scan::not_a_number, 0, '\n'},
    ScanCase{std::string(50, '9') + "\n", Scan::not_a_number, 0, '\n'},
    ScanCase{"abc\n", Scan::not_a_number, 0, 'a'}, ScanCase{"- 5\n", Scan::not_a_number, 0, ' '},
    ScanCase{"--5\n", Scan::not_a_number, 0, '-'},
    ScanCase{"", Scan::end_of_input, 0, Console::no_byte},
    ScanCase{"  \n ", Scan::end_of_input, 0, Console::no_byte},
    ScanCase{"-", Scan::not_a_number, 0, Console::no_byte},
    ScanCase{"+", Scan::not_a_number, 0, Console::no_byte},
    ScanCase{" \n -", Scan::not_a_number, 0, Console::no_byte},
    ScanCase{"-\n", Scan::not_a_number, 0, '\n'}, ScanCase{"-0\n", Scan::number, 0, '\n'},
    ScanCase{std::string(40, '0') + "2147483647\n", Scan::number, 2147483647, '\n'},
    ScanCase{"10000000000\n", Scan::not_a_number, 0, '\n'},
    ScanCase{"4294967338\n", Scan::not_a_number, 0, '\n'},  // 2^32 + 42
    ScanCase{std::string(20, '9') + "x", Scan::not_a_number, 0, 'x'},
    // Runs of digits that end at each byte of a word of eight, or just past one, and the
    // bytes on either side of the digits.
    ScanCase{"1234567\n", Scan::number, 1234567, '\n'},
    ScanCase{"12345678\n", Scan::number, 12345678, '\n'},
    ScanCase{"123456789\n", Scan::number, 123456789, '\n'},
    ScanCase{"-1234567890", Scan::number, -1234567890, Console::no_byte},
    ScanCase{"00000000000000001", Scan::number, 1, Console::no_byte},
    ScanCase{"0000000012345678/", Scan::number, 12345678, '/'},
    ScanCase{"9876543210123456", Scan::not_a_number, 0, Console::no_byte},
    ScanCase{"7:", Scan::number, 7, ':'}, ScanCase{"86/", Scan::number, 86, '/'},
    ScanCase{"5\xB9", Scan::number, 5, 0xB9},
    ScanCase{"4\xFF"
             "3",
             Scan::number, 4, 0xFF},
    ScanCase{std::string("3\0"
                         "2",
                         3),
             Scan::number, 3, 0},
    // Entries that reach across the end of the first 64 KiB of input.
    ScanCase{std::string((1 << 16) - 1, ' ') + "-\n", Scan::not_a_number, 0, '\n'},
    ScanCase{std::string((1 << 16) - 3, ' ') + "-123456\n", Scan::number, -123456, '\n'},
    ScanCase{std::string((1 << 16) - 2, '\n') + std::string(30, '0') + "17 ", Scan::number, 17,
             ' '},
    ScanCase{std::string((1 << 16) - 4, ' ') + std::string(11, '7') + "\n", Scan::not_a_number, 0,
             '\n'},
    ScanCase{std::string((1 << 16) - 1, '\t') + "+", Scan::not_a_number, 0, Console::no_byte},
    ScanCase{std::string((1 << 16) + 5, ' '), Scan::end_of_input, 0, Console::no_byte},
    // Numbers of 20 digits, 2^64 + 1 and 2^64 + 5, that would read as 1 and 5 if their value
    // wrapped around in 64 bits: ending at the end of the input, at the end of the first 64 KiB,
    // and at both.
    ScanCase{"18446744073709551617", Scan::not_a_number, 0, Console::no_byte},
    ScanCase{"-18446744073709551621", Scan::not_a_number, 0, Console::no_byte},
    ScanCase{std::string((1 << 16) - 20, ' ') + "18446744073709551621\n", Scan::not_a_number, 0,
             '\n'},
    ScanCase{std::string((1 << 16) - 20, '\n') + "18446744073709551617", Scan::not_a_number, 0,
             Console::no_byte},
    // Entries that the end of the input ends.
    ScanCase{"000", Scan::number, 0, Console::no_byte},
    ScanCase{"-2147483648", Scan::number, -2147483647 - 1, Console::no_byte},
    ScanCase{"2147483648", Scan::not_a_number, 0, Console::no_byte}};

INSTANTIATE_TEST_SUITE_P(Entries, ScanInt, testing::ValuesIn(scan_cases));

// The plain reading of a complete entry: the standard conversion, and the range of int, with
// the byte it stops at.
ScanCase plainly(const std::string& text) {
  const char* start = text.c_str();
  char* stop = nullptr;
  errno = 0;
  const long long value = std::strtoll(start, &stop, 10);
  if (stop == start) {
    std::size_t at = 0;
    while (decimal::is_space(text[at])) ++at;
    if (text[at] == '-' || text[at] == '+') ++at;
    return {text, Scan::not_a_number, 0, static_cast<unsigned char>(text[at])};
  }
  const int next = static_cast<unsigned char>(*stop);
  if (errno == ERANGE || value < -2147483648LL || value > 2147483647LL) {
    return {text, Scan::not_a_number, 0, next};
  }
  return {text, Scan::number, static_cast<int>(value), next};
}

// Entries of every width from 1 to 12 digits, with leading zeros, blanks and either sign, and
// each of the bytes next to the digits after them, read as the standard conversion reads them.
TEST(ScanInt, ReadsCompleteEntriesAsTheStandardConversionDoes) {
  const std::string digits = "214748364812";
  for (std::size_t width = 1; width <= digits.size(); ++width) {
    for (const char* before : {"", " ", "\t\n-", "+", "-000", "00000000"}) {
      for (const char after : {'\n', '/', ':', 'a', '\x80', '\xFF'}) {
        const std::string text = before + digits.substr(0, width) + after;
        const ScanCase expected = plainly(text);
        Dialogue dialogue(text);
        int value = 0;
        ASSERT_EQ(dialogue.console.scan_int(value), expected.scan) << text;
        if (expected.scan == Scan::number) {
          ASSERT_EQ(value, expected.value) << text;
        }
        ASSERT_EQ(dialogue.console.get(), expected.next_byte) << text;
      }
    }
  }
}

// The discard rule: the rest of a line goes once any of it was looked at, and nothing goes
// after a line end or before the first read.
TEST(DiscardPending, KeepsEverythingBeforeTheFirstRead) {
  Dialogue dialogue("ab\ncd\n");
  dialogue.console.discard_pending();
  EXPECT_EQ(dialogue.console.get(), 'a');
}

TEST(DiscardPending, ThrowsAwayTheRestOfALineOnceAByteOfItWasConsumed) {
  Dialogue dialogue("15\n3\n");
  EXPECT_EQ(dialogue.console.get(), '1');
  dialogue.console.discard_pending();
  EXPECT_EQ(dialogue.console.get(), '3');
}

TEST(DiscardPending, KeepsTheNextLineAfterAConsumedLineEnd) {
  Dialogue dialogue("\n\nq\n");
  EXPECT_EQ(dialogue.console.get(), '\n');
  dialogue.console.discard_pending();
  EXPECT_EQ(dialogue.console.get(), '\n');
  dialogue.console.discard_pending();
  EXPECT_EQ(dialogue.console.get(), 'q');
}

TEST(DiscardPending, ThrowsAwayALineWhoseFirstByteWasOnlyPeekedAt) {
  Dialogue dialogue("abc\n42\n");
  int value = 0;
  EXPECT_EQ(dialogue.console.scan_int(value), Scan::not_a_number);
  dialogue.console.discard_pending();
  EXPECT_EQ(dialogue.console.scan_int(value), Scan::number);
  EXPECT_EQ(value, 42);
}

TEST(DiscardPending, EndsAtTheEndOfInputWithoutALineEnd) {
  Dialogue dialogue("7q");
  EXPECT_EQ(dialogue.console.get(), '7');
  dialogue.console.discard_pending();
  EXPECT_EQ(dialogue.console.get(), Console::no_byte);
}

// A second discard right after the first finds no line begun and keeps the next line whole,
// whichever way the first one went: only the line end left (the fast path), more of the line,
// or a line that reaches past the first input block.
struct TwiceCase {
  const char* name;
  std::string input;
  int first;  // the byte consumed before the discards
};

void PrintTo(const TwiceCase& c, std::ostream* os) { *os << c.name; }

class DiscardPendingTwice : public testing::TestWithParam<TwiceCase> {};

TEST_P(DiscardPendingTwice, KeepsTheNextLine) {
  const TwiceCase& c = GetParam();
  const std::string input = c.input + "next\nlast\n";
  Dialogue dialogue(input);
  EXPECT_EQ(dialogue.console.get(), c.first);
  dialogue.console.discard_pending();
  dialogue.console.discard_pending();
  EXPECT_EQ(dialogue.console.get(), 'n');
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DiscardPendingTwice,
    testing::Values(TwiceCase{"OnlyTheLineEndLeft", "1\n", '1'},
                    TwiceCase{"MoreOfTheLineLeft", "15 and more\n", '1'},
                    TwiceCase{"PastTheFirstBlock", "7" + std::string(1 << 16, 'x') + "\n", '7'}),
    [](const testing::TestParamInfo<TwiceCase>& lines) { return std::string(lines.param.name); });

struct LineCase {
  std::string input;
  bool read;
  std::string field;  // the text stored, when read
  int next_byte;
};

class ReadLine : public testing::TestWithParam<LineCase> {};

TEST_P(ReadLine, StoresAtMostThirtyNineBytesAndConsumesTheWholeLine) {
  const LineCase& c = GetParam();
  Dialogue dialogue(c.input);
  char field[40];
  std::fill(std::begin(field), std::end(field), '#');
  EXPECT_EQ(dialogue.console.read_line(field, sizeof field), c.read);
  if (c.read) {
    EXPECT_EQ(std::string(field, c.field.size() + 1), c.field + '\0');
  } else {
    EXPECT_EQ(field[0], '#') << "nothing stored at the end of input";
  }
  EXPECT_EQ(dialogue.console.get(), c.next_byte);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadLine,
    testing::Values(LineCase{"Faust\nGoethe\n", true, "Faust", 'G'},
                    LineCase{"\nnext", true, "", 'n'},
                    LineCase{"last line", true, "last line", Console::no_byte},
                    LineCase{"", false, "", Console::no_byte},
                    LineCase{"crlf\r\nx", true, "crlf\r", 'x'},
                    LineCase{std::string("a\0b\n", 4) + "x", true, std::string("a\0b", 3), 'x'},
                    LineCase{"\xE4\xFF\x80\n", true, "\xE4\xFF\x80", Console::no_byte},
                    LineCase{std::string(39, 't') + "\nx", true, std::string(39, 't'), 'x'},
                    LineCase{std::string(40, 't') + "\nx", true, std::string(39, 't'), 'x'},
                    LineCase{std::string(100000, 't') + "\nx", true, std::string(39, 't'), 'x'},
                    // Lines followed by more than a field's size of bytes.
                    LineCase{"Faust\n" + std::string(60, 'x'), true, "Faust", 'x'},
                    LineCase{"\n" + std::string(60, 'x'), true, "", 'x'},
                    LineCase{std::string("a\0b\n", 4) + std::string(60, 'x'), true,
                             std::string("a\0b", 3), 'x'},
                    LineCase{std::string(39, 't') + "\n" + std::string(60, 'x'), true,
                             std::string(39, 't'), 'x'},
                    LineCase{std::string(40, 't') + "\n" + std::string(60, 'x'), true,
                             std::string(39, 't'), 'x'}));

TEST(ReadLine, ReadsALineThatStraddlesTheEndOfTheFirstInputBlock) {
  const std::string first((1 << 16) - 5, 'x');
  const std::string input = first + "\nFaust und Goethe\n";
  Dialogue dialogue(input);
  char field[40];
  ASSERT_TRUE(dialogue.console.read_line(field, sizeof field));
  ASSERT_TRUE(dialogue.console.read_line(field, sizeof field));
  EXPECT_STREQ(field, "Faust und Goethe");
  EXPECT_EQ(dialogue.console.get(), Console::no_byte);
}

// Texts written in turn, each with what the output descriptor holds after it: a text that the
// buffer has room for waits there; one that it has no room for flushes the buffer, and then waits
// in it if it is shorter than the buffer, or is written at once.
struct OutputStep {
  const char* what;
  std::string text;
  std::string written;
};

TEST(ConsoleOutput, KeepsTheOrderOfTextsShorterAndLongerThanItsBuffer) {
  const std::string longer(200000, 'b');
  const std::string almost_full((1 << 16) - 1, 'c');
  const std::string as_long((1 << 16), 'g');
  const std::string first = "a" + longer;
  const std::string second = first + "d" + almost_full;
  const std::string third = second + "ef" + as_long;
  const OutputStep steps[] = {
      {"a short text", "a", ""},
      {"a text longer than the buffer", longer, first},
      {"a short text", "d", first},
      {"a text that fills the buffer to its last byte", almost_full, first},
      {"a short text after a full buffer", "ef", second},
      {"a text as long as the buffer after buffered bytes", as_long, third},
      {"a short text", "h", third},
  };
  Dialogue dialogue("");
  for (const OutputStep& step : steps) {
    dialogue.console.write(step.text);
    EXPECT_TRUE(same_bytes(dialogue.out.text(), step.written)) << step.what;
  }
  dialogue.console.flush();
  EXPECT_TRUE(same_bytes(dialogue.out.text(), third + "h"));
}

// An empty input has ended before the first read.
TEST(ConsoleOverAnEmptyInput, MeetsTheEndOfInputAtOnce) {
  Dialogue dialogue("");
  int value = 0;
  char field[40] = "unchanged";
  EXPECT_EQ(dialogue.console.scan_int(value), Scan::end_of_input);
  EXPECT_FALSE(dialogue.console.read_line(field, sizeof field));
  EXPECT_STREQ(field, "unchanged");
  EXPECT_EQ(dialogue.console.get(), Console::no_byte);
  dialogue.console.write("written");
  EXPECT_EQ(dialogue.written(), "written");
}

// A file descriptor holding the given bytes, read from its start; the file goes with it.
int descriptor_with(const std::string& bytes) {
  const auto path =
      std::filesystem::temp_directory_path() / ("console-" + std::to_string(getpid()));
  std::ofstream(path, std::ios::binary) << bytes;
#ifdef _WIN32
  // In binary mode, so that the bytes arrive as written; the file is removed when closed.
  const int fd = _open(path.string().c_str(), _O_RDONLY | _O_BINARY | _O_TEMPORARY);
#else
  const int fd = open(path.c_str(), O_RDONLY);
  unlink(path.c_str());
#endif
  EXPECT_GE(fd, 0) << path;
  return fd;
}

TEST(ConsoleOnADescriptor, DiscardsALineLongerThanManyBuffers) {
  const int fd = descriptor_with("1" + std::string(1 << 20, 'x') + "\nq\n");
  Dialogue dialogue(fd);
  {
    EXPECT_EQ(dialogue.console.get(), '1');
    dialogue.console.discard_pending();
    EXPECT_EQ(dialogue.console.get(), 'q');
    EXPECT_EQ(dialogue.console.get(), '\n');
    EXPECT_EQ(dialogue.console.get(), Console::no_byte);
  }
  close(fd);
}

TEST(ConsoleOnADescriptor, ReadsANumberSplitAcrossBufferRefills) {
  // The number's digits straddle the end of the first 64 KiB block.
  const std::string padding((1 << 16) - 3, ' ');
  const int fd = descriptor_with(padding + "123456\n");
  Dialogue dialogue(fd);
  {
    int value = 0;
    EXPECT_EQ(dialogue.console.scan_int(value), Scan::number);
    EXPECT_EQ(value, 123456);
  }
  close(fd);
}

TEST(ConsoleOnADescriptor, WritesOutPendingOutputBeforeItWaitsForInput) {
  const int fd = descriptor_with("q");
  Dialogue dialogue(fd);
  {
    dialogue.console.write("prompt: ");
    EXPECT_EQ(dialogue.out.text(), "");
    EXPECT_EQ(dialogue.console.get(), 'q');
    EXPECT_EQ(dialogue.out.text(), "prompt: ");
  }
  close(fd);
}

// The write-error tests write to POSIX's /dev/full, the disk that is always full, and a program
// that writes nothing wrong to /dev/null. Windows has no full disk (Wine's route to the host's
// /dev/full does not set errno as Windows would), so there those tests are skipped.
#ifdef _WIN32
constexpr const char* no_full_disk = "Windows has no /dev/full, the full disk of this test";
constexpr const char* null_device = "NUL";
#else
constexpr const char* no_full_disk = nullptr;
constexpr const char* null_device = "/dev/null";
#endif

// A descriptor onto the full disk.
int full_disk() {
#ifdef _WIN32
  return -1;
#else
  return open("/dev/full", O_WRONLY);
#endif
}

TEST(ConsoleOutputStatus, KeepsTheReasonOfTheFirstFailedFlush) {
  if (no_full_disk != nullptr) GTEST_SKIP() << no_full_disk;
  const int full = full_disk();
  ASSERT_GE(full, 0);
  {
    const InputText input("");
    Console console(input.descriptor(), full);
    console.write("menu: ");
    EXPECT_FALSE(console.output_failed()) << "nothing is flushed yet";
    console.flush();
    EXPECT_TRUE(console.output_failed());
    EXPECT_EQ(console.output_status().reason, ENOSPC);
    errno = EBADF;  // what later calls leave behind does not change the reason
    console.write("more");
    console.flush();
    EXPECT_EQ(console.output_status().reason, ENOSPC);
  }
  close(full);
}

TEST(ConsoleOutputStatus, FindsAFailureAtTheFlushBeforeAReadThatMayWait) {
  if (no_full_disk != nullptr) GTEST_SKIP() << no_full_disk;
  const int full = full_disk();
  ASSERT_GE(full, 0);
  const int fd = descriptor_with("q\n");
  {
    Console console(fd, full);
    console.write("menu: ");
    EXPECT_FALSE(console.output_failed()) << "still in the console's buffer";
    EXPECT_EQ(console.get(), 'q');
    EXPECT_TRUE(console.output_failed());
    EXPECT_EQ(console.output_status().reason, ENOSPC);
  }
  close(fd);
  close(full);
}

// The end of a program on standard output, run in a child whose standard output is set up by
// `prepare`: the status and the report on standard error.
struct FinishCase {
  const char* name;
  void (*prepare)();
  StreamStatus earlier;  // what the program's own writes found
  int status;
  std::string report;  // a pattern for standard error
};

std::string write_error(const std::string& reason) { return "^prog: write error" + reason + "\n$"; }

const std::string no_space = std::string(": ") + std::strerror(ENOSPC);

void onto_full_disk() {
  if (std::freopen("/dev/full", "w", stdout) == nullptr) std::abort();
}

class FinishProgram : public testing::TestWithParam<FinishCase> {};

TEST_P(FinishProgram, ReasonOnlyFromTheFailingCall) {
  const FinishCase& c = GetParam();
  // A failure that the stream itself must meet needs the full disk.
  if (no_full_disk != nullptr && c.status != 0 && !c.earlier.failed) GTEST_SKIP() << no_full_disk;
  EXPECT_EXIT(
      {
        c.prepare();
        std::exit(finish_program("prog", c.earlier));
      },
      testing::ExitedWithCode(c.status), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FinishProgram,
    testing::Values(
        FinishCase{"NothingFailed",
                   [] {
                     if (std::freopen(null_device, "w", stdout) == nullptr) std::abort();
                     std::fputs("text", stdout);
                   },
                   {},
                   0,
                   "^$"},
        // The final flush fails and says why, whatever errno held before.
        FinishCase{"TheFinalFlushFails",
                   [] {
                     onto_full_disk();
                     std::fputs("text", stdout);
                     errno = EBADF;
                   },
                   {},
                   1,
                   write_error(no_space)},
        // A write failed inside an earlier call, whose errno later calls may have changed: the
        // stream's error flag tells of the failure, nothing tells its reason.
        FinishCase{"EarlierWriteUnseen",
                   [] {
                     onto_full_disk();
                     std::setvbuf(stdout, nullptr, _IONBF, 0);
                     std::fputs("text", stdout);
                     errno = EBADF;
                   },
                   {},
                   1,
                   write_error("")},
        FinishCase{"SeenWithItsReason", [] { errno = EBADF; }, StreamStatus{true, ENOSPC}, 1,
                   write_error(no_space)},
        FinishCase{"SeenWithoutAReason", [] {}, StreamStatus{true, 0}, 1, write_error("")}),
    [](const testing::TestParamInfo<FinishCase>& end) { return std::string(end.param.name); });

}  // namespace

}  // namespace conex
