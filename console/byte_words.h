#pragma once

#include <cstddef>
#include <cstdint>

#include "common/compiler.h"

// Bytes taken eight at a time, in one 64-bit word whose lowest byte is the first of them: whole
// searches and conversions without a branch on each byte. The words are made and put by shifts,
// so that they mean the same on any byte order; compilers make one load or store of them where
// the order is that one.
namespace byte_words {

inline constexpr std::uint64_t each_byte = 0x0101010101010101;

// Eight bytes as one word, the first of them in its lowest byte.
inline std::uint64_t eight_bytes(const char* at) noexcept {
  const auto byte = [at](int i) {
    return std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  };
  return byte(0) | byte(1) | byte(2) | byte(3) | byte(4) | byte(5) | byte(6) | byte(7);
}

// Puts the eight bytes of `word` at `at`, its lowest byte first.
inline void put_eight_bytes(char* at, std::uint64_t word) noexcept {
  const auto byte = [word](int i) { return static_cast<char>(word >> (8 * i)); };
  at[0] = byte(0), at[1] = byte(1), at[2] = byte(2), at[3] = byte(3);
  at[4] = byte(4), at[5] = byte(5), at[6] = byte(6), at[7] = byte(7);
}

// How many of the eight bytes of `word` (eight_bytes), from the first, are digits. A byte XOR
// '0' is below 10 exactly when it is a digit; any other byte has its high bit set in that value
// or in that value plus 0x76. A carry out of a byte reaches only the bytes after it, which no
// longer count once it is not a digit.
inline int leading_digits(std::uint64_t word) noexcept {
  const std::uint64_t offset = word ^ (each_byte * '0');
  const std::uint64_t not_digit = (offset | (offset + each_byte * 0x76)) & (each_byte * 0x80);
  return not_digit == 0 ? 8 : bits::trailing_zeros(not_digit) / 8;
}

// The value of the first `count` (0 to 8) bytes of `word`, which are digits. They are moved to
// the top of the word, behind zeros that count as leading digits, and added up in pairs, then
// in fours, then all eight (in two shifts, as one of 64 bits would be undefined).
inline std::uint32_t value_of_digits(std::uint64_t word, int count) noexcept {
  const int unused = 8 * (8 - count);
  word = ((word & (each_byte * 0x0F)) << (unused / 2)) << (unused - unused / 2);
  word = (word * (10 * 0x100 + 1)) >> 8;
  word = ((word & 0x00FF00FF00FF00FF) * (100 * 0x10000 + 1)) >> 16;
  return static_cast<std::uint32_t>(((word & 0x0000FFFF0000FFFF) * (10000 * 0x100000000 + 1)) >>
                                    32);
}

// Where the first `byte` lies among the `size` bytes at `at`; `size` when none of them is one.
// By words of eight, as a call of memchr costs more than the search over a field of a few
// words. A byte XOR `byte` is zero exactly when it is one; in a word, the lowest byte whose
// high bit (word - each_byte) & ~word sets is the first zero byte, as a borrow reaches only the
// bytes after a zero.
inline std::size_t find_byte(const char* at, std::size_t size, char byte) noexcept {
  const std::uint64_t pattern = each_byte * static_cast<unsigned char>(byte);
  std::size_t offset = 0;
  for (; offset + 8 <= size; offset += 8) {
    const std::uint64_t word = eight_bytes(at + offset) ^ pattern;
    const std::uint64_t zero = (word - each_byte) & ~word & (each_byte * 0x80);
    if (zero != 0) return offset + static_cast<std::size_t>(bits::trailing_zeros(zero) / 8);
  }
  while (offset < size && at[offset] != byte) ++offset;
  return offset;
}

// The eight decimal digits of `below_10e8`, leading zeros included, as one word whose lowest
// byte holds the first digit: the two halves of four digits, then their pairs, then the digits
// of each pair, are split in the lanes of one word at once, by multiplying with the reciprocals
// 10486 / 2^20 (of 100, exact below 10^4) and 103 / 2^10 (of 10, exact below 100).
inline std::uint64_t eight_digits(unsigned below_10e8) noexcept {
  const std::uint64_t halves = below_10e8 / 10000 | std::uint64_t{below_10e8 % 10000} << 32;
  const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007F;
  const std::uint64_t pairs = hundreds | (halves - 100 * hundreds) << 16;
  const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000F;
  const std::uint64_t digits = tens | (pairs - 10 * tens) << 8;
  return digits + each_byte * '0';
}

}  // namespace byte_words
