#include "console/byte_words.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Every position in fields of every length up to five words, the byte sought among bytes that
// differ from it in its lowest bit, its highest or both, and with a second one after it.
TEST(FindByte, FindsTheFirstOfTheBytesSoughtOrReportsNone) {
  for (const char sought : {'\n', '\0', '\x80', '\xFF'}) {
    for (const int flip : {0x01, 0x80, 0x81}) {
      const char other = static_cast<char>(sought ^ flip);
      for (std::size_t size = 0; size <= 41; ++size) {
        std::string bytes(size + 8, other);
        EXPECT_EQ(byte_words::find_byte(bytes.data(), size, sought), size) << "none in " << size;
        for (std::size_t at = 0; at < size; ++at) {
          std::string with = bytes;
          with[at] = sought;
          if (at + 1 < size) with[size - 1] = sought;
          EXPECT_EQ(byte_words::find_byte(with.data(), size, sought), at)
              << "at " << at << " of " << size << ", byte " << int{sought};
        }
      }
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
      EXPECT_EQ(byte_words::leading_digits(word), static_cast<int>(count)) << text;
      EXPECT_EQ(byte_words::value_of_digits(word, static_cast<int>(count)), expected) << text;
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
    byte_words::put_eight_bytes(digits, byte_words::eight_digits(value));
    ASSERT_EQ(std::string(digits, 8), expected) << value;
  }
  char digits[8];
  byte_words::put_eight_bytes(digits, byte_words::eight_digits(99999999));
  EXPECT_EQ(std::string(digits, 8), "99999999");
}

}  // namespace
