#include "conex/console/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace conex {

namespace {

using decimal::Scan;

// A text as decimal::scan_int takes it: followed by a zero byte and seven more.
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

class WordScan : public testing::TestWithParam<ScanCase> {};

TEST_P(WordScan, GivesTheOutcomeTheValueAndWhereItStopped) {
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
    Texts, WordScan,
    testing::Values(
        ScanCase{"42\n", Scan::number, 42, 2}, ScanCase{" \t\n+42 ", Scan::number, 42, 6},
        ScanCase{"-7x", Scan::number, -7, 2}, ScanCase{"0\n", Scan::number, 0, 1},
        ScanCase{"-0\n", Scan::number, 0, 2},
        ScanCase{"2147483647\n", Scan::number, 2147483647, 10},
        ScanCase{"-2147483648\n", Scan::number, -2147483647 - 1, 11},
        ScanCase{"2147483648\n", Scan::not_a_number, 0, 10},
        ScanCase{"-2147483649\n", Scan::not_a_number, 0, 11},
        ScanCase{"4294967338\n", Scan::not_a_number, 0, 10},  // 2^32 + 42
        // 2^64 + 1 and 2^64 + 5, which read as 1 and 5 if only their value counted.
        ScanCase{"18446744073709551617\n", Scan::not_a_number, 0, 20},
        ScanCase{"-18446744073709551621 ", Scan::not_a_number, 0, 21},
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

// Where a scan of a whole text ends, the text's end being the end of the input: the outcome, the
// value, and the offset of the stop.
struct Outcome {
  Scan scan;
  int value;
  std::ptrdiff_t stop;
};

// The plain form of decimal::scan_int: byte by byte, as "%d" reads, blanks, an optional sign,
// then digits, whose value is held up to just past the range of int, so that no number of any
// length wraps around into that range.
Outcome scan_byte_by_byte(const std::string& text) {
  constexpr std::uint64_t past_int = std::uint64_t{2147483648} + 1;
  std::size_t at = 0;
  const auto look = [&text, &at] {
    return at < text.size() ? static_cast<unsigned char>(text[at]) : -1;
  };
  int byte = look();
  for (; decimal::is_space(byte); byte = look()) ++at;
  const auto stop = [&at] { return static_cast<std::ptrdiff_t>(at); };
  if (byte == -1) return {Scan::end_of_input, 0, stop()};
  const bool negative = byte == '-';
  if (negative || byte == '+') {
    ++at;
    byte = look();
  }
  bool any_digit = false;
  std::uint64_t magnitude = 0;
  for (; decimal::is_digit(byte); byte = look()) {
    ++at;
    any_digit = true;
    magnitude = std::min(magnitude * 10 + static_cast<unsigned>(byte - '0'), past_int);
  }
  int value = 0;
  if (!any_digit || !decimal::to_int(negative, magnitude, value)) {
    return {Scan::not_a_number, 0, stop()};
  }
  return {Scan::number, value, stop()};
}

// The scan of a text in pieces, as the console scans it: each piece taken as a block read, the
// text's end as the end of the input. An entry that the first piece does not hold is scanned
// again from its start, with a state that goes on across the pieces.
Outcome scan_in_pieces(const std::string& text, const std::vector<std::size_t>& cuts) {
  const PaddedText first(text.substr(0, cuts.empty() ? text.size() : cuts[0]));
  const decimal::ScanResult whole = decimal::scan_int(first.first(), first.last());
  if (whole.scan != Scan::incomplete) return {whole.scan, whole.value, whole.stop - first.first()};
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

void expect_same(const Outcome& scan, const Outcome& plain, const std::string& where) {
  ASSERT_EQ(scan.scan, plain.scan) << where;
  if (plain.scan == Scan::number) {
    ASSERT_EQ(scan.value, plain.value) << where;
  }
  ASSERT_EQ(scan.stop, plain.stop) << where;
}

// Entries complete and cut short by the end, of every width up to 21 digits, with leading zeros,
// blanks and either sign, and each of the bytes next to the digits after them.
std::vector<std::string> entries() {
  std::vector<std::string> texts = {"",    "  \n ", "-", "+",  " \t-", "0",  "-0",
                                    "--5", "- 5",   "x", "\v", "\x80", "000"};
  const std::string digits = "184467440737095516178";
  for (std::size_t width = 1; width <= digits.size(); ++width) {
    for (const char* before : {"", " \n", "\t-", "+000", "-00000000"}) {
      for (const char* after : {"", "\n", "/", ":", "a", "\x80", "\xFF"}) {
        texts.push_back(before + digits.substr(0, width) + after);
      }
    }
  }
  for (const char* text : {"2147483647", "-2147483648", "2147483648", "-2147483649",
                           "18446744073709551621", "-18446744073709551617", "1000000007"}) {
    texts.push_back(text);
    texts.push_back(std::string(30, '0') + text);
  }
  texts.push_back(std::string(30, '9') + "1");
  return texts;
}

// Every entry as one block: the word scan ends as the byte loop does.
TEST(WordScan, ReadsEveryEntryAsTheByteLoopDoes) {
  for (const std::string& text : entries()) {
    expect_same(scan_in_pieces(text, {}), scan_byte_by_byte(text), text);
  }
}

// Every entry cut in two at every byte, and in pieces of one byte: the scan that goes on across
// the block ends ends as the byte loop does over the whole text.
TEST(WordScan, GoesOnAcrossBlockEndsAsTheByteLoopDoes) {
  for (const std::string& text : entries()) {
    const Outcome plain = scan_byte_by_byte(text);
    std::vector<std::vector<std::size_t>> splits;
    std::vector<std::size_t> bytes;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      splits.push_back({cut});
      if (cut > 0 && cut < text.size()) bytes.push_back(cut);
    }
    splits.push_back(bytes);
    for (const auto& cuts : splits) {
      const std::string where = text + " cut at " + std::to_string(cuts.empty() ? 0 : cuts[0]) +
                                (cuts.size() > 1 ? " and every byte" : "");
      expect_same(scan_in_pieces(text, cuts), plain, where);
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
      const std::uint64_t word = decimal::eight_bytes(text.data());
      const unsigned expected =
          count == 0 ? 0 : static_cast<unsigned>(std::stoul(text.substr(0, count)));
      EXPECT_EQ(decimal::leading_digits(word), static_cast<int>(count)) << text;
      EXPECT_EQ(decimal::value_of_digits(word, static_cast<int>(count)), expected) << text;
    }
  }
}

// The word of eight bytes has the first byte lowest, on any byte order: the inverse of
// put_eight_bytes.
TEST(EightBytes, TakesTheFirstByteAsTheLowest) {
  const char bytes[] = "\x01\x02\x03\x04\x05\x06\x07\xF8";
  EXPECT_EQ(decimal::eight_bytes(bytes), 0xF807060504030201);
  char again[8];
  decimal::put_eight_bytes(again, decimal::eight_bytes(bytes));
  EXPECT_EQ(std::string(again, 8), std::string(bytes, 8));
}

// Values spread over the whole range, with every digit in every place, against the standard
// conversion with leading zeros.
TEST(EightDigits, GivesTheDigitsOfEveryValueBelowAHundredMillion) {
  for (unsigned value = 0; value < 100000000; value += 997) {
    char expected[9];
    std::snprintf(expected, sizeof expected, "%08u", value);
    char digits[8];
    decimal::put_eight_bytes(digits, decimal::eight_digits(value));
    ASSERT_EQ(std::string(digits, 8), expected) << value;
  }
  char digits[8];
  decimal::put_eight_bytes(digits, decimal::eight_digits(99999999));
  EXPECT_EQ(std::string(digits, 8), "99999999");
}

// The compiler's own counts, which both forms of each count must give: GCC's and Clang's
// built-ins, or else C++20's <bit>; a compiler with neither skips the tests below.
#if defined(__GNUC__)
constexpr bool has_own_counts = true;
int own_bit_width(unsigned nonzero) {
  return std::numeric_limits<unsigned>::digits - __builtin_clz(nonzero);
}
int own_trailing_zeros(std::uint64_t nonzero) { return __builtin_ctzll(nonzero); }
#elif defined(__cpp_lib_int_pow2) && defined(__cpp_lib_bitops)
constexpr bool has_own_counts = true;
int own_bit_width(unsigned nonzero) { return static_cast<int>(std::bit_width(nonzero)); }
int own_trailing_zeros(std::uint64_t nonzero) { return std::countr_zero(nonzero); }
#else
constexpr bool has_own_counts = false;
int own_bit_width(unsigned) { return 0; }
int own_trailing_zeros(std::uint64_t) { return 0; }
#endif

// Every highest bit alone, with all bits below it and with the lowest bit, and a few mixed
// values: the loop of shifts and bit_width, whichever form this compiler takes, count as the
// compiler does.
TEST(BitWidth, BothFormsCountAsTheCompilersOwn) {
  if (!has_own_counts) GTEST_SKIP() << "this compiler offers no count of its own";
  std::vector<unsigned> values = {0xDEADBEEF, 0x55555555, 0xAAAAAAAA, 12345, 1000000000};
  for (int bit = 0; bit < 32; ++bit) {
    const unsigned highest = 1U << bit;
    values.insert(values.end(), {highest, highest | (highest - 1), highest | 1});
  }
  for (const unsigned value : values) {
    EXPECT_EQ(bit_width_by_shifts(value), own_bit_width(value)) << value;
    EXPECT_EQ(bit_width(value), own_bit_width(value)) << value;
  }
}

// Every lowest bit alone, with all bits above it and with the highest bit, and a few mixed
// values, as above.
TEST(TrailingZeros, BothFormsCountAsTheCompilersOwn) {
  if (!has_own_counts) GTEST_SKIP() << "this compiler offers no count of its own";
  constexpr std::uint64_t top = std::uint64_t{1} << 63;
  std::vector<std::uint64_t> values = {0xDEADBEEF00000000, 0x5555555555555554, 0x0123456789ABCDEF,
                                       1000000000000};
  for (int bit = 0; bit < 64; ++bit) {
    const std::uint64_t lowest = std::uint64_t{1} << bit;
    values.insert(values.end(), {lowest, ~(lowest - 1), lowest | top});
  }
  for (const std::uint64_t value : values) {
    EXPECT_EQ(trailing_zeros_by_shifts(value), own_trailing_zeros(value)) << value;
    EXPECT_EQ(trailing_zeros(value), own_trailing_zeros(value)) << value;
  }
}

// Every width and sign, at the edges where the count of bits or of digits changes, against the
// standard conversion (std::to_chars, the plain form of put_int); nothing is written past the room.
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
    char plain[decimal::int_room];
    const std::to_chars_result plainly =
        std::to_chars(plain, plain + sizeof plain, static_cast<int>(value));
    EXPECT_EQ(std::string(start, end), std::string(plain, plainly.ptr));
    EXPECT_EQ(room.substr(0, 2) + room.substr(2 + decimal::int_room), "####") << value;
  }
}

static_assert(decimal::is_digit('0') && decimal::is_digit('9'));
static_assert(!decimal::is_digit('/') && !decimal::is_digit(':') && !decimal::is_digit(-1));
static_assert(decimal::is_space('\v') && !decimal::is_space('\0') && !decimal::is_space('\x85'));

}  // namespace

}  // namespace conex
