#include "conex/console/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "tests/console/integer_entries.h"

namespace conex {

namespace {

using decimal::Scan;

// A text as decimal::scan_int takes it: followed by its padding, of zero bytes.
struct PaddedText {
  explicit PaddedText(std::string text) : bytes(std::move(text)), size(bytes.size()) {
    bytes.append(decimal::scan_padding, '\0');
  }
  const char* first() const { return bytes.data(); }
  const char* last() const { return bytes.data() + size; }

  std::string bytes;
  std::size_t size;
};

class WordScan : public testing::TestWithParam<IntegerEntry> {};

TEST_P(WordScan, GivesTheOutcomeTheValueAndWhereItStopped) {
  const IntegerEntry& entry = GetParam();
  const PaddedText text(entry.text);
  const decimal::ScanResult result = decimal::scan_int(text.first(), text.last());
  EXPECT_EQ(result.scan, entry.scanned);
  if (entry.scanned == Scan::number) {
    EXPECT_EQ(result.value, entry.value);
  }
  EXPECT_EQ(result.stop - text.first(), static_cast<std::ptrdiff_t>(entry.stop));
}

INSTANTIATE_TEST_SUITE_P(Entries, WordScan, testing::ValuesIn(integer_entries()));

// Every entry as the bytes read: the word scan ends where the byte loop ends, as it does, or
// is incomplete where the byte loop reaches the end of the text, where more bytes could change
// the outcome.
TEST(WordScan, ReadsEveryEntryAsTheByteLoopDoes) {
  for (const std::string& text : generated_entries()) {
    const PaddedText padded(text);
    const decimal::ScanResult scan = decimal::scan_int(padded.first(), padded.last());
    const Outcome plain = scan_byte_by_byte(text);
    if (plain.stop == text.size()) {
      EXPECT_EQ(scan.scan, Scan::incomplete) << shown(text);
      continue;
    }
    ASSERT_EQ(scan.scan == Scan::number, plain.scan == Console::Scan::number) << shown(text);
    if (scan.scan == Scan::number) {
      ASSERT_EQ(scan.value, plain.value) << shown(text);
    }
    ASSERT_EQ(scan.stop - padded.first(), static_cast<std::ptrdiff_t>(plain.stop)) << shown(text);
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
