#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "conex/common/compiler.h"

// Decimal text of an int, read and written as the dialogue does: functions over byte ranges. Both
// take eight digits at a time in one 64-bit word; the tests check each against its plain form (a
// byte loop for the scan, std::to_chars for the printing).
namespace conex::decimal {

// The blanks that a number may have before it: \t \n \v \f \r and the space.
constexpr bool is_space(int byte) noexcept { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

constexpr bool is_digit(int byte) noexcept { return static_cast<unsigned>(byte - '0') < 10; }

// The most digits of an int after its leading zeros; a magnitude of that many is held exactly.
inline constexpr int max_digits = 10;

// The int of a sign and a magnitude of at most max_digits digits; false when there is none.
constexpr bool to_int(bool negative, std::uint64_t magnitude, int& value) noexcept {
  constexpr std::uint64_t largest = 2147483647;
  if (magnitude > largest + static_cast<std::uint64_t>(negative)) return false;
  // The sign applied by arithmetic, as numbers of either sign come in any order: a choice
  // between -wide and wide becomes a branch that the sign mispredicts. Within 64 bits neither
  // step overflows, and -2147483648 comes out exact.
  const auto wide = static_cast<std::int64_t>(magnitude);
  const auto minus = static_cast<std::int64_t>(negative);
  value = static_cast<int>((wide ^ -minus) + minus);
  return true;
}

inline constexpr std::uint64_t each_byte = 0x0101010101010101;

// Eight bytes as one word, the first of them in its lowest byte: by shifts, so that the word means
// the same on any byte order; compilers make one load of them where the order is that one.
inline std::uint64_t eight_bytes(const char* at) noexcept {
  const auto byte = [at](int i) {
    return std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  };
  return byte(0) | byte(1) | byte(2) | byte(3) | byte(4) | byte(5) | byte(6) | byte(7);
}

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

// The digit test and the conversion below are SWAR (SIMD within a register): the eight bytes of
// one word are tested and added up as lanes at once, with no branch on each byte.

// How many of the eight bytes of `word` (eight_bytes), from the first, are digits. A byte XOR '0'
// is below 10 exactly when it is a digit; any other byte has its high bit set in that value or in
// that value plus 0x76. A carry out of a byte reaches only the bytes after it, which no longer
// count once it is not a digit.
inline int leading_digits(std::uint64_t word) noexcept {
  const std::uint64_t offset = word ^ (each_byte * '0');
  const std::uint64_t not_digit = (offset | (offset + each_byte * 0x76)) & (each_byte * 0x80);
  return not_digit == 0 ? 8 : trailing_zeros(not_digit) / 8;
}

// The value of the first `count` (0 to 8) bytes of `word`, which are digits. They are moved to
// the top of the word, behind zeros that count as leading digits, and added up in pairs, then
// in fours, then all eight (in two shifts, as one of 64 bits would be undefined): the SWAR
// conversion with the multipliers 2561, 6553601 and 42949672960001 of Daniel Lemire's
// "Quickly parsing eight digits" (2018).
inline std::uint32_t value_of_digits(std::uint64_t word, int count) noexcept {
  const int unused = 8 * (8 - count);
  word = ((word & (each_byte * 0x0F)) << (unused / 2)) << (unused - unused / 2);
  word = (word * (10 * 0x100 + 1)) >> 8;
  word = ((word & 0x00FF00FF00FF00FF) * (100 * 0x10000 + 1)) >> 16;
  return static_cast<std::uint32_t>(((word & 0x0000FFFF0000FFFF) * (10000 * 0x100000000 + 1)) >>
                                    32);
}

// What the word scan found.
enum class Scan {
  number,        // a number that fits an int
  not_a_number,  // no digit where one must be, or a number outside the range of int
  incomplete,    // the text ended where more bytes could still continue the entry
};

struct ScanResult {
  Scan scan;
  int value;         // when scan is Scan::number
  const char* stop;  // the first byte that cannot continue the entry; `last` when incomplete
};

// The bytes past the end of a text that scan_int may read: the zero byte that must follow the
// text, and seven more, all of them set. The zero byte ends each loop and each run of digits, so
// that no loop tests for the end, and a word of eight bytes read at the last digits stays within
// the bytes set.
inline constexpr std::size_t scan_padding = 8;

// Where the run of digits at `at` ends, and their value, the magnitude. Eight bytes at a time,
// without a branch on the number's width, which varies from number to number; a longer number
// wraps the magnitude around, and its count of digits then puts it out of range. The zero byte
// after the text ends the run.
struct Digits {
  const char* end;
  std::uint64_t magnitude;
};

inline Digits add_digits(const char* at) noexcept {
  std::uint64_t magnitude = 0;
  int count = 0;
  do {
    const std::uint64_t word = eight_bytes(at);
    count = leading_digits(word);
    magnitude = magnitude * powers_of_ten[count] + value_of_digits(word, count);
    at += count;
  } while (count == 8);
  return {at, magnitude};
}

// Reads an optionally signed decimal integer after blanks, as "%d" does, from the text
// [first, last), which scan_padding bytes follow: the entry that lies whole in it from its
// start. Incomplete when the text ends where the entry could go on, so that only more bytes can
// tell its outcome. The sign is taken without a branch on it, as numbers of either sign come in
// any order.
inline ScanResult scan_int(const char* first, const char* last) noexcept {
  const char* at = first;
  while (is_space(*at)) ++at;
  const bool negative = *at == '-';
  at += static_cast<int>(negative || *at == '+');
  if (!is_digit(*at)) {
    if (at == last) return {Scan::incomplete, 0, last};
    return {Scan::not_a_number, 0, at};
  }
  while (*at == '0') ++at;
  const Digits digits = add_digits(at);
  if (digits.end == last) return {Scan::incomplete, 0, last};
  int value = 0;
  const bool fits = digits.end - at <= max_digits && to_int(negative, digits.magnitude, value);
  return {fits ? Scan::number : Scan::not_a_number, value, digits.end};
}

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
