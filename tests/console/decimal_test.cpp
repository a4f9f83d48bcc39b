#include "conex/console/decimal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "conex/words/byte_words.h"

namespace conex {

namespace {

using decimal::Scan;

// A text as scan_int takes it: followed by a zero byte and seven more.
struct PaddedText {
  explicit PaddedText(std::string text) : bytes(std::move(text)), size(bytes.size()) {
    bytes.append(8, '\0');
  }
  const char* first() const { return bytes.data(); }
  const char* last() const { return bytes.data() + size; }

  std::string bytes;
  std::size_t size;
};

struct ScanCase {
  std::string text;
  Scan scan;
  int value;          // when scan is Scan::number
  std::size_t stops;  // where the scan stopped
};

class ScanInt : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanInt, GivesTheOutcomeTheValueAndWhereItStopped) {
  const ScanCase& c = GetParam();
  const PaddedText text(c.text);
  const decimal::ScanResult result = decimal::scan_int(text.first(), text.last());
  EXPECT_EQ(result.scan, c.scan);
  if (c.scan == Scan::number) {
    EXPECT_EQ(result.value, c.value);
  }
  EXPECT_EQ(result.stop - text.first(), static_cast<std::ptrdiff_t>(c.stops));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScanInt,
    testing::Values(
        ScanCase{"42\n", Scan::number, 42, 2}, ScanCase{" \t\n+42 ", Scan::number, 42, 6},
        ScanCase{"-7x", Scan::number, -7, 2}, ScanCase{"0\n", Scan::number, 0, 1},
        ScanCase{"-0\n", Scan::number, 0, 2},
        ScanCase{"2147483647\n", Scan::number, 2147483647, 10},
        ScanCase{"-2147483648\n", Scan::number, -2147483647 - 1, 11},
        ScanCase{"2147483648\n", Scan::not_a_number, 0, 10},
        ScanCase{"-2147483649\n", Scan::not_a_number, 0, 11},
        ScanCase{"4294967338\n", Scan::not_a_number, 0, 10},  // 2^32 + 42
        ScanCase{std::string(20, '9') + "x", Scan::not_a_number, 0, 20},
        ScanCase{std::string(30, '0') + "17 ", Scan::number, 17, 32},
        ScanCase{"0000000012345678/", Scan::number, 12345678, 16},
        ScanCase{"abc", Scan::not_a_number, 0, 0}, ScanCase{"- 5", Scan::not_a_number, 0, 1},
        ScanCase{"--5", Scan::not_a_number, 0, 1}, ScanCase{"+\n", Scan::not_a_number, 0, 1},
        ScanCase{std::string("3\0"
                             "2",
                             3),
                 Scan::number, 3, 1},
        ScanCase{"5\xB9", Scan::number, 5, 1},
        // A text that ends where the entry could go on is incomplete, however far it got.
        ScanCase{"", Scan::incomplete, 0, 0}, ScanCase{"  \n ", Scan::incomplete, 0, 4},
        ScanCase{"-", Scan::incomplete, 0, 1}, ScanCase{"12", Scan::incomplete, 0, 2},
        ScanCase{"00000000", Scan::incomplete, 0, 8},
        ScanCase{std::string(50, '9'), Scan::incomplete, 0, 50}));

// The plain reading of a complete entry: the standard conversion, and the range of int.
ScanCase plainly(const std::string& text) {
  const char* start = text.c_str();
  char* stop = nullptr;
  errno = 0;
  const long long value = std::strtoll(start, &stop, 10);
  const auto stops = static_cast<std::size_t>(stop - start);
  if (stop == start) {
    std::size_t at = 0;
    while (decimal::is_space(text[at])) ++at;
    return {text, Scan::not_a_number, 0, at + (text[at] == '-' || text[at] == '+' ? 1 : 0)};
  }
  if (errno == ERANGE || value < -2147483648LL || value > 2147483647LL) {
    return {text, Scan::not_a_number, 0, stops};
  }
  return {text, Scan::number, static_cast<int>(value), stops};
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
        const PaddedText padded(text);
        const decimal::ScanResult result = decimal::scan_int(padded.first(), padded.last());
        ASSERT_EQ(result.scan, expected.scan) << text;
        if (expected.scan == Scan::number) {
          ASSERT_EQ(result.value, expected.value) << text;
        }
        ASSERT_EQ(result.stop - padded.first(), static_cast<std::ptrdiff_t>(expected.stops))
            << text;
      }
    }
  }
}

// Where a scan of a text in pieces ends, each piece taken as the console takes a block read,
// and the text's end as the end of the input: the outcome, the value, and the offset of the
// stop in the whole text.
struct PiecesScan {
  Scan scan;
  int value;
  std::ptrdiff_t stop;
};

PiecesScan scan_in_pieces(const std::string& text, const std::vector<std::size_t>& cuts) {
  decimal::ScanState state;
  std::size_t from = 0;
  for (std::size_t piece = 0; piece <= cuts.size(); ++piece) {
    const std::size_t to = piece < cuts.size() ? cuts[piece] : text.size();
    const PaddedText padded(text.substr(from, to - from));
    const decimal::ScanResult result = decimal::scan_int(state, padded.first(), padded.last());
    if (result.scan != Scan::incomplete) {
      return {result.scan, result.value,
              static_cast<std::ptrdiff_t>(from) + (result.stop - padded.first())};
    }
    from = to;
  }
  const decimal::ScanResult result = decimal::end_scan(state, nullptr);
  return {result.scan, result.value, static_cast<std::ptrdiff_t>(text.size())};
}

// Entries complete and cut short by the end, of every width, cut in two at every byte and in
// pieces of one byte: the scan that goes on across the pieces ends as the scan of the whole.
TEST(ScanInt, GoesOnAcrossPiecesAsOverTheWholeText) {
  std::vector<std::string> texts = {"", "  \n ", "-", "+", " \t-", "0", "-0", "--5", "- 5", "x"};
  const std::string digits = "214748364812";
  for (std::size_t width = 1; width <= digits.size(); ++width) {
    for (const char* before : {"", " \n", "-", "+000", "00000000"}) {
      for (const char* after : {"", "\n", "/", ":", "\xFF"}) {
        texts.push_back(before + digits.substr(0, width) + after);
      }
    }
  }
  texts.push_back(std::string(30, '0') + "2147483647");
  texts.push_back(std::string(30, '9') + "1");
  texts.push_back("1000000007");
  texts.push_back("-100\n");
  for (const std::string& text : texts) {
    const PiecesScan whole = scan_in_pieces(text, {});
    std::vector<std::vector<std::size_t>> splits;
    std::vector<std::size_t> bytes;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      splits.push_back({cut});
      if (cut > 0 && cut < text.size()) bytes.push_back(cut);
    }
    splits.push_back(bytes);
    for (const auto& cuts : splits) {
      const PiecesScan pieces = scan_in_pieces(text, cuts);
      const std::string where = text + " cut at " + std::to_string(cuts.empty() ? 0 : cuts[0]) +
                                (cuts.size() > 1 ? " and every byte" : "");
      ASSERT_EQ(pieces.scan, whole.scan) << where;
      if (whole.scan == Scan::number) {
        ASSERT_EQ(pieces.value, whole.value) << where;
      }
      ASSERT_EQ(pieces.stop, whole.stop) << where;
    }
  }
}

// A text that the end of the input ends: what is left of the entry decides.
TEST(ScanInt, EndsAnEntryAtTheEndOfTheInputByHowFarItCame) {
  const struct {
    const char* text;
    Scan scan;
    int value;
  } ends[] = {{"", Scan::end_of_input, 0},
              {" \n\t", Scan::end_of_input, 0},
              {"-", Scan::not_a_number, 0},
              {"+", Scan::not_a_number, 0},
              {"000", Scan::number, 0},
              {"-2147483648", Scan::number, -2147483647 - 1},
              {"2147483648", Scan::not_a_number, 0},
              {"99999999999", Scan::not_a_number, 0}};
  for (const auto& end : ends) {
    const PiecesScan scan = scan_in_pieces(end.text, {});
    EXPECT_EQ(scan.scan, end.scan) << end.text;
    if (end.scan == Scan::number) {
      EXPECT_EQ(scan.value, end.value) << end.text;
    }
  }
}

// Runs of every length ended by the bytes on either side of the digits, and by bytes with the
// high bit, with digits again after them.
TEST(LeadingDigits, CountsAndAddsUpTheDigitsBeforeTheFirstOtherByte) {
  const std::string digits = "98765432";
  for (std::size_t count = 0; count <= 8; ++count) {
    for (const char end : {'\0', '/', ':', ' ', 'a', '\x80', '\xB0', '\xFF'}) {
      const std::string text = digits.substr(0, count) + end + "12345678";
      const std::uint64_t word = byte_words::eight_bytes(text.data());
      const unsigned expected =
          count == 0 ? 0 : static_cast<unsigned>(std::stoul(text.substr(0, count)));
      EXPECT_EQ(decimal::leading_digits(word), static_cast<int>(count)) << text;
      EXPECT_EQ(decimal::value_of_digits(word, static_cast<int>(count)), expected) << text;
    }
  }
}

// Values spread over the whole range, with every digit in every place, against the standard
// conversion with leading zeros.
TEST(EightDigits, GivesTheDigitsOfEveryValueBelowAHundredMillion) {
  for (unsigned value = 0; value < 100000000; value += 997) {
    char expected[9];
    std::snprintf(expected, sizeof expected, "%08u", value);
    char digits[8];
    byte_words::put_eight_bytes(digits, decimal::eight_digits(value));
    ASSERT_EQ(std::string(digits, 8), expected) << value;
  }
  char digits[8];
  byte_words::put_eight_bytes(digits, decimal::eight_digits(99999999));
  EXPECT_EQ(std::string(digits, 8), "99999999");
}

// Every width and sign, at the edges where the count of bits or of digits changes, against the
// standard conversion; nothing is written past the room.
TEST(PutInt, WritesEveryWidthAsTheStandardConversionDoesWithinItsRoom) {
  std::vector<long long> values = {0, 2147483647, -2147483647 - 1};
  for (long long power = 10; power <= 1000000000; power *= 10) {
    for (const long long value : {power - 1, power, power + 1}) {
      values.push_back(value);
      values.push_back(-value);
    }
  }
  for (int bit = 1; bit < 31; ++bit) {
    for (const long long value : {(1LL << bit) - 1, 1LL << bit}) {
      values.push_back(value);
      values.push_back(-value);
    }
  }
  for (const long long value : values) {
    std::string room(decimal::int_room + 4, '#');
    const char* start = &room[2];
    const char* end = decimal::put_int(&room[2], static_cast<int>(value));
    EXPECT_EQ(std::string(start, end), std::to_string(value));
    EXPECT_EQ(room.substr(0, 2) + room.substr(2 + decimal::int_room), "####") << value;
  }
}

static_assert(decimal::is_digit('0') && decimal::is_digit('9'));
static_assert(!decimal::is_digit('/') && !decimal::is_digit(':') && !decimal::is_digit(-1));
static_assert(decimal::is_space('\v') && !decimal::is_space('\0') && !decimal::is_space('\x85'));

}  // namespace

}  // namespace conex
