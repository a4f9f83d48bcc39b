#pragma once

// The compiler-specific spellings of the programs, each with a portable form for compilers that
// have none: a hot function kept out of line, and two counts of a number's bits.

#include <cstdint>
#include <limits>

#if defined(__has_include)
#if __has_include(<version>)
#include <version>
#endif
#endif
#if defined(__cpp_lib_int_pow2) || defined(__cpp_lib_bitops)
#include <bit>
#endif

// For the menu loop: out of line and marked as hot, as compilers take main, and what only main
// calls, to run once, and optimise it for size (a block copy of the container becomes a slow
// string instruction, for one).
#if defined(__GNUC__)
#define CONEX_HOT_NOINLINE __attribute__((noinline, hot))
#elif defined(_MSC_VER)
#define CONEX_HOT_NOINLINE __declspec(noinline)
#else
#define CONEX_HOT_NOINLINE
#endif

namespace conex {

// The plain forms of the two counts below, for compilers that offer neither the standard
// library's function nor one of their own. Every compiler builds them, so that the tests check
// them against the compiler's own wherever they run.
constexpr int bit_width_by_shifts(unsigned nonzero) noexcept {
  int width = 0;
  for (; nonzero != 0; nonzero >>= 1) ++width;
  return width;
}

constexpr int trailing_zeros_by_shifts(std::uint64_t nonzero) noexcept {
  int zeros = 0;
  for (; (nonzero & 1) == 0; nonzero >>= 1) ++zeros;
  return zeros;
}

// The number of bits up to the highest one set, of a value that is not 0: one instruction where
// the standard library (std::bit_width, C++20) or the compiler offers one, a loop of shifts
// elsewhere.
inline int bit_width(unsigned nonzero) noexcept {
#if defined(__cpp_lib_int_pow2)
  return static_cast<int>(std::bit_width(nonzero));
#elif defined(__GNUC__)
  return std::numeric_limits<unsigned>::digits - __builtin_clz(nonzero);
#else
  return bit_width_by_shifts(nonzero);
#endif
}

// The number of 0 bits below the lowest one set, of a value that is not 0: as bit_width, from
// std::countr_zero (C++20), the compiler, or a loop of shifts.
inline int trailing_zeros(std::uint64_t nonzero) noexcept {
#if defined(__cpp_lib_bitops)
  return std::countr_zero(nonzero);
#elif defined(__GNUC__)
  return __builtin_ctzll(nonzero);
#else
  return trailing_zeros_by_shifts(nonzero);
#endif
}

}  // namespace conex
