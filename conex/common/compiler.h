#pragma once

#include <cstdint>
#include <limits>

// The compiler-specific spellings of the programs, each with a portable form for compilers that
// have none: forced inlining, a hot function kept out of line, and two bit counts that the
// standard library has only from C++20 on.

// For the routines that the menu loop calls: the console's positions stay in registers only
// when every one of them is inlined into the loop, which the compilers' own judgement does not
// do for the larger ones. Forced only in optimised builds, so that a debug build keeps each
// routine as a function of its own to step through.
#if defined(__GNUC__) && defined(__OPTIMIZE__)
#define FORCE_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER) && defined(NDEBUG)
#define FORCE_INLINE __forceinline
#else
#define FORCE_INLINE inline
#endif

// For the menu loop: out of line and marked as hot, as compilers take main, and what only main
// calls, to run once, and optimise it for size (a block copy of the container becomes a slow
// string instruction, for one).
#if defined(__GNUC__)
#define HOT_NOINLINE __attribute__((noinline, hot))
#elif defined(_MSC_VER)
#define HOT_NOINLINE __declspec(noinline)
#else
#define HOT_NOINLINE
#endif

namespace bits {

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

}  // namespace bits
