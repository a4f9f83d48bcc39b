#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "conex/common/compiler.h"

// Decimal text of an int, read and written as the dialogue does. The console scans the digits
// byte by byte (Console::scan_int); they are written eight at a time from one 64-bit word, which
// the tests check against the standard conversion (std::to_chars).
namespace conex::decimal {

// The blanks that a number may have before it: \t \n \v \f \r and the space.
constexpr bool is_space(int byte) noexcept { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

constexpr bool is_digit(int byte) noexcept { return static_cast<unsigned>(byte - '0') < 10; }

// A magnitude past that of every int, at which a scan holds a longer number.
inline constexpr std::uint64_t past_int = std::uint64_t{2147483648} + 1;

// The int of a sign and a magnitude; false when there is none.
constexpr bool to_int(bool negative, std::uint64_t magnitude, int& value) noexcept {
  constexpr std::uint64_t largest = 2147483647;
  if (magnitude > largest + static_cast<std::uint64_t>(negative)) return false;
  const auto wide = static_cast<std::int64_t>(magnitude);
  value = static_cast<int>(negative ? -wide : wide);
  return true;
}

inline constexpr std::uint64_t each_byte = 0x0101010101010101;

// Puts the eight bytes of `word` at `at`, its lowest byte first: by shifts, so that they mean the
// same on any byte order; compilers make one store of them where the order is that one.
inline void put_eight_bytes(char* at, std::uint64_t word) noexcept {
  const auto byte = [word](int i) { return static_cast<char>(word >> (8 * i)); };
  at[0] = byte(0);
  at[1] = byte(1);
  at[2] = byte(2);
  at[3] = byte(3);
  at[4] = byte(4);
  at[5] = byte(5);
  at[6] = byte(6);
  at[7] = byte(7);
}

inline constexpr unsigned powers_of_ten[] = {1,      10,      100,      1000,      10000,
                                             100000, 1000000, 10000000, 100000000, 1000000000};

// The eight decimal digits of `below_10e8`, leading zeros included, as one word whose lowest
// byte holds the first digit: the two halves of four digits, then their pairs, then the digits
// of each pair, are split in the lanes of one word at once, by multiplying with the reciprocals
// 10486 / 2^20 (of 100, exact below 10^4) and 103 / 2^10 (of 10, exact below 100): that
// conversion run backwards, each division a multiplication by a reciprocal as in Granlund and
// Montgomery's "Division by Invariant Integers using Multiplication" (1994).
inline std::uint64_t eight_digits(unsigned below_10e8) noexcept {
  const std::uint64_t halves = below_10e8 / 10000 | std::uint64_t{below_10e8 % 10000} << 32;
  const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007F;
  const std::uint64_t pairs = hundreds | (halves - 100 * hundreds) << 16;
  const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000F;
  const std::uint64_t digits = tens | (pairs - 10 * tens) << 8;
  return digits + each_byte * '0';
}

// The number of decimal digits of `magnitude`, without a branch on it: widths vary from number
// to number, and a branch on them would often be mispredicted. floor(bits * log10(2)), which
// bits * 1233 / 4096 gives for up to 32 bits, is the count or one less: the integer log base 10
// of Bit Twiddling Hacks ("Find integer log base 10 of an integer"), plus one.
inline int digit_count(unsigned magnitude) noexcept {
  const unsigned nonzero = magnitude | 1;  // 0 has one digit, as 1 has
  const int at_least = (bit_width(nonzero) * 1233) >> 12;
  return at_least + static_cast<int>(nonzero >= powers_of_ten[at_least]);
}

// The bytes that put_int may write: a sign and ten digits. The words of eight digits it puts
// never reach past them.
inline constexpr std::size_t int_room = 11;

// Puts `value` in decimal at `at`, a minus sign before a negative one; where it ends. Writes
// within the int_room bytes at `at`, and may write bytes past the end it gives. The digits are
// counted first and the last eight made in one word, which is put in place with its leading
// zeros shifted out; a number of nine or ten digits has its first ones put before.
inline char* put_int(char* at, int value) noexcept {
  // The two digits of each number from 0 to 99, in turn.
  static constexpr char digit_pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const bool negative = value < 0;
  auto magnitude = static_cast<unsigned>(value);
  if (negative) magnitude = 0U - magnitude;
  *at = '-';  // counts only for a negative value
  char* const first = at + static_cast<int>(negative);
  const int count = digit_count(magnitude);
  const std::uint64_t last_eight = eight_digits(magnitude % 100000000);
  if (count <= 8) {
    put_eight_bytes(first, last_eight >> (8 * (8 - count)));
  } else {
    const char* const first_two = &digit_pairs[2 * (magnitude / 100000000)];
    if (count == 10) {
      std::memcpy(first, first_two, 2);
    } else {
      *first = first_two[1];
    }
    put_eight_bytes(first + count - 8, last_eight);
  }
  return first + count;
}

}  // namespace conex::decimal
