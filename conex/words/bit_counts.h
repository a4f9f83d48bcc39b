#pragma once

#include <cstdint>
#include <limits>

// Two bit counts that the standard library has only from C++20 on (std::bit_width,
// std::countr_zero): one instruction where the compiler offers one, and a portable loop of
// shifts beside it, which the tests check it against.
namespace conex::bits {

// The number of bits up to the highest one set; 0 for 0.
constexpr int width_by_shifts(std::uint64_t value) noexcept {
  int width = 0;
  for (; value != 0; value >>= 1) ++width;
  return width;
}

// The number of 0 bits below the lowest one set, of a value that is not 0.
constexpr int trailing_zeros_by_shifts(std::uint64_t nonzero) noexcept {
  int zeros = 0;
  for (; (nonzero & 1) == 0; nonzero >>= 1) ++zeros;
  return zeros;
}

// The same counts in one instruction where the compiler offers one.
inline int width(unsigned nonzero) noexcept {
#if defined(__GNUC__)
  return std::numeric_limits<unsigned>::digits - __builtin_clz(nonzero);
#else
  return width_by_shifts(nonzero);
#endif
}

inline int trailing_zeros(std::uint64_t nonzero) noexcept {
#if defined(__GNUC__)
  return __builtin_ctzll(nonzero);
#else
  return trailing_zeros_by_shifts(nonzero);
#endif
}

}  // namespace conex::bits
