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
#else
#include <sys/socket.h>
#endif

#include "conex/common/standard_streams.h"
#include "conex/console/decimal.h"
#include "tests/console/dialogue.h"
#include "tests/console/integer_entries.h"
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

void PrintTo(const ScanCase& c, std::ostream* os) { *os << shown(c.input); }

class ScanInt : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanInt, ReadsLikeTheDecimalConversionAndLeavesTheRest) {
  const ScanCase& c = GetParam();
  Dialogue dialogue(c.input);
  int value = -12345;
  EXPECT_EQ(dialogue.console.scan_int(value), c.scan);
  EXPECT_EQ(value, c.scan == Scan::number ? c.value : -12345) << "nothing stored on failure";
  EXPECT_EQ(dialogue.console.get(), c.next_byte);
}

// The entries that the word scan's tests share, as the whole input.
std::vector<ScanCase> shared_entries() {
  std::vector<ScanCase> cases;
  for (const IntegerEntry& entry : integer_entries()) {
    cases.push_back({entry.text, entry.read, entry.value, entry.next_byte});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Entries, ScanInt, testing::ValuesIn(shared_entries()));

// Entries that reach across the end of the first 64 KiB of input, among them numbers of 20
// digits, 2^64 + 1 and 2^64 + 5, that would read as 1 and 5 if their value wrapped around in 64
// bits: ending at the end of the first 64 KiB, and at both that and the end of the input.
const std::vector<ScanCase> cases_across_the_first_block = {
    ScanCase{std::string((1 << 16) - 1, ' ') + "-\n", Scan::not_a_number, 0, '\n'},
    ScanCase{std::string((1 << 16) - 3, ' ') + "-123456\n", Scan::number, -123456, '\n'},
    ScanCase{std::string((1 << 16) - 2, '\n') + std::string(30, '0') + "17 ", Scan::number, 17,
             ' '},
    ScanCase{std::string((1 << 16) - 4, ' ') + std::string(11, '7') + "\n", Scan::not_a_number, 0,
             '\n'},
    ScanCase{std::string((1 << 16) - 1, '\t') + "+", Scan::not_a_number, 0, Console::no_byte},
    ScanCase{std::string((1 << 16) + 5, ' '), Scan::end_of_input, 0, Console::no_byte},
    ScanCase{std::string((1 << 16) - 20, ' ') + "18446744073709551621\n", Scan::not_a_number, 0,
             '\n'},
    ScanCase{std::string((1 << 16) - 20, '\n') + "18446744073709551617", Scan::not_a_number, 0,
             Console::no_byte}};

INSTANTIATE_TEST_SUITE_P(AcrossTheFirstBlock, ScanInt,
                         testing::ValuesIn(cases_across_the_first_block));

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

using Pieces = std::vector<std::string>;

#ifndef _WIN32
// A descriptor that hands the input over in given pieces, one a read, as a pipe or a terminal
// may: a socket whose every message is read whole and alone. The pieces, none of them empty (an
// empty message reads as the end of the input), are all sent before the first read: a socket
// pair holds a few hundred small messages.
class PiecesOfInput {
 public:
  explicit PiecesOfInput(const Pieces& pieces) {
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds_) != 0) std::abort();
    for (const std::string& piece : pieces) {
      const ssize_t sent = send(fds_[1], piece.data(), piece.size(), MSG_DONTWAIT);
      if (sent != static_cast<ssize_t>(piece.size())) std::abort();
    }
    close(fds_[1]);  // the end of the input, after the pieces
  }
  ~PiecesOfInput() { close(fds_[0]); }
  PiecesOfInput(const PiecesOfInput&) = delete;
  PiecesOfInput& operator=(const PiecesOfInput&) = delete;

  int descriptor() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};
#endif

// Every entry handed over in two pieces, cut at every byte, and in pieces of one byte: wherever
// the reads end, the console reads it as the byte loop reads the whole text.
TEST(ScanInt, ReadsEveryEntryAsTheByteLoopDoesWhereverTheReadsEnd) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no socket that keeps the pieces of a stream apart";
#else
  const CapturedOutput out;  // stays empty: a scan writes nothing
  for (const std::string& text : generated_entries()) {
    const Outcome plain = scan_byte_by_byte(text);
    const int next =
        plain.stop < text.size() ? static_cast<unsigned char>(text[plain.stop]) : Console::no_byte;
    std::vector<Pieces> splits = {{text}};
    Pieces bytes;
    for (std::size_t cut = 1; cut < text.size(); ++cut) {
      splits.push_back({text.substr(0, cut), text.substr(cut)});
      bytes.push_back(text.substr(cut - 1, 1));
    }
    if (text.size() > 2) {
      bytes.push_back(text.substr(text.size() - 1));
      splits.push_back(bytes);
    }
    for (const Pieces& pieces : splits) {
      const std::string where = shown(text) + " in " + std::to_string(pieces.size()) +
                                " pieces, the first of " + std::to_string(pieces[0].size()) +
                                " bytes";
      const PiecesOfInput input(text.empty() ? Pieces{} : pieces);
      Console console(input.descriptor(), out.descriptor());
      int value = 0;
      ASSERT_EQ(console.scan_int(value), plain.scan) << where;
      if (plain.scan == Scan::number) {
        ASSERT_EQ(value, plain.value) << where;
      }
      ASSERT_EQ(console.get(), next) << where;
    }
  }
#endif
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
struct ExitStatusCase {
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

class ExitStatus : public testing::TestWithParam<ExitStatusCase> {};

TEST_P(ExitStatus, ReasonOnlyFromTheFailingCall) {
  const ExitStatusCase& c = GetParam();
  // A failure that the stream itself must meet needs the full disk.
  if (no_full_disk != nullptr && c.status != 0 && !c.earlier.failed) GTEST_SKIP() << no_full_disk;
  EXPECT_EXIT(
      {
        c.prepare();
        std::exit(exit_status("prog", c.earlier));
      },
      testing::ExitedWithCode(c.status), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ExitStatus,
    testing::Values(
        ExitStatusCase{"NothingFailed",
                       [] {
                         if (std::freopen(null_device, "w", stdout) == nullptr) std::abort();
                         std::fputs("text", stdout);
                       },
                       {},
                       0,
                       "^$"},
        // The final flush fails and says why, whatever errno held before.
        ExitStatusCase{"TheFinalFlushFails",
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
        ExitStatusCase{"EarlierWriteUnseen",
                       [] {
                         onto_full_disk();
                         std::setvbuf(stdout, nullptr, _IONBF, 0);
                         std::fputs("text", stdout);
                         errno = EBADF;
                       },
                       {},
                       1,
                       write_error("")},
        ExitStatusCase{"SeenWithItsReason", [] { errno = EBADF; }, StreamStatus{true, ENOSPC}, 1,
                       write_error(no_space)},
        ExitStatusCase{"SeenWithoutAReason", [] {}, StreamStatus{true, 0}, 1, write_error("")}),
    [](const testing::TestParamInfo<ExitStatusCase>& end) { return std::string(end.param.name); });

}  // namespace

}  // namespace conex
