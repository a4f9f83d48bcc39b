#pragma once

#include <cstddef>
#include <cstdint>

// Bytes taken eight at a time, in one 64-bit word whose lowest byte is the first of them: decimal
// conversions (decimal.h) without a branch on each byte. The words are made and put by shifts, so
// that they mean the same on any byte order; compilers make one load or store of them where the
// order is that one.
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

}  // namespace conex::byte_words
