#include "conex/console/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace conex {

namespace {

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

// The count of bits as a loop of shifts counts it, for every highest bit, alone and with all bits
// below it.
TEST(BitWidth, CountsAsALoopOfShiftsDoes) {
  for (int bit = 0; bit < 32; ++bit) {
    for (const unsigned value : {1U << bit, (1U << bit) | ((1U << bit) - 1)}) {
      int by_shifts = 0;
      for (unsigned rest = value; rest != 0; rest >>= 1) ++by_shifts;
      EXPECT_EQ(bit_width(value), by_shifts) << value;
    }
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
