#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace {

// The containers' storage refuses to grow past what a 32-bit std::size_t can measure, for int
// slots (2^30 of them) and for books of 80 bytes (2^32 / 80 of them), before realloc is asked
// for a size that wrapped around (capacity_guard_probe.cpp, a WASI module).
TEST(CapacityGuard, RefusesGrowthPastWhatA32BitSizeMeasures) {
  ProgramRun run;
  run.program = TEST_MODULE_DIR "/capacity_guard_probe.wasm";
  const ProgramResult result = run_program(run);
  EXPECT_EQ(result.out,
            "4-byte slots: growth from 1073741814 to 1073741824 slots refused\n"
            "80-byte slots: growth from 53687082 to 53687092 slots refused\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

}  // namespace
