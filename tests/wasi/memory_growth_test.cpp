#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

// A module whose memory grows past 64 MiB while it calls into WASI after each growth
// (memory_growth_probe.cpp) runs to its end under the runner, every time: the crash that this
// guards against came in nearly every run, at about 900 pages.
TEST(MemoryGrowth, AModuleThatGrowsPast64MiBWhileWritingRunsToItsEnd) {
  std::string counted;
  for (int page = 1; page <= 1100; ++page) counted += std::to_string(page) + "\n";
  for (int run_number = 0; run_number < 5; ++run_number) {
    ProgramRun run;
    run.program = TEST_MODULE_DIR "/memory_growth_probe.wasm";
    const ProgramResult result = run_program(run);
    ASSERT_EQ(result.status, 0) << "run " << run_number << " ended after " << result.err.size()
                                << " bytes on standard error";
    EXPECT_EQ(result.err, counted);
    EXPECT_EQ(result.out, "grown\n");
  }
}

}  // namespace
