#pragma once

#include <cstddef>
#include <cstdint>

#include "conex/words/bit_counts.h"

// Bytes taken eight at a time, in one 64-bit word whose lowest byte is the first of them: whole
// searches (here) and decimal conversions (decimal.h) without a branch on each byte. The words
// are made and put by shifts, so that they mean the same on any byte order; compilers make one
// load or store of them where the order is that one.
namespace conex::byte_words {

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

// Where the first `byte` lies among the `size` bytes at `at`; `size` when none of them is one.
// By words of eight, as a call of memchr costs more than the search over a field of a few
// words. A byte XOR `byte` is zero exactly when it is one; in a word, the lowest byte whose
// high bit (word - each_byte) & ~word sets is the first zero byte, as a borrow reaches only the
// bytes after a zero: the "haszero" test of Bit Twiddling Hacks ("Determine if a word has a zero
// byte"), applied to the word XOR the pattern as its "hasvalue" does.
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

}  // namespace conex::byte_words
