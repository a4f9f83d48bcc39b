#include "conex/words/bit_counts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace conex {

namespace {

static_assert(bits::width_by_shifts(0) == 0);
static_assert(bits::width_by_shifts(1) == 1);
static_assert(bits::width_by_shifts(255) == 8);
static_assert(bits::width_by_shifts(256) == 9);
static_assert(bits::width_by_shifts(~std::uint64_t{0}) == 64);
static_assert(bits::trailing_zeros_by_shifts(1) == 0);
static_assert(bits::trailing_zeros_by_shifts(0x80) == 7);
static_assert(bits::trailing_zeros_by_shifts(0xFF00) == 8);
static_assert(bits::trailing_zeros_by_shifts(std::uint64_t{1} << 63) == 63);

// The forms with an instruction count as the portable ones do, for every highest and every
// lowest bit, alone and with all bits below or above it.
TEST(Bits, CountAsThePortableFormsDo) {
  for (int bit = 0; bit < std::numeric_limits<unsigned>::digits; ++bit) {
    for (const unsigned value : {1U << bit, (1U << bit) | ((1U << bit) - 1)}) {
      EXPECT_EQ(bits::width(value), bits::width_by_shifts(value)) << value;
    }
  }
  for (int bit = 0; bit < 64; ++bit) {
    for (const std::uint64_t value : {std::uint64_t{1} << bit, ~std::uint64_t{0} << bit}) {
      EXPECT_EQ(bits::trailing_zeros(value), bits::trailing_zeros_by_shifts(value)) << value;
    }
  }
}

}  // namespace

}  // namespace conex
