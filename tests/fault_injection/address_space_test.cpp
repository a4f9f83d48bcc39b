// trabble9 under a limit on its address space, as `ulimit -v` sets one: its standard queue's
// allocation fails for real, with too little memory left even for an exception. Whatever the
// limit, the program must end by one of its own ways: as usual, or by the out-of-memory stop
// (its report, status 1) - never by a signal or std::terminate. Limits too small for the loader
// itself fail before the program starts.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

constexpr const char* session = "2\n5\n7\nq\n";

// trabble9 run on the session under a limit of `kib` KiB.
ProgramResult run_limited(long kib) {
  ProgramRun run;
  run.program = "/bin/sh";
  run.args = {"-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\"",
              program_path("trabble9")};
  run.input = session;
  return run_program(run);
}

TEST(AddressSpaceLimit, EndsTrabble9ByItsOwnStopsAtEveryLimit) {
  ProgramRun plain;
  plain.program = "trabble9";
  if (command_words(plain).size() != 1) {
    GTEST_SKIP() << "the programs run under another program, whose own needs the limit would meet";
  }
  plain.input = session;
  const std::string full_output = run_program(plain).out;

  // The least limit, to 16 KiB, under which the session runs as usual.
  long fails = 1024;
  long passes = 1 << 20;
  ASSERT_EQ(run_limited(passes).status, 0) << "no run within 1 GiB";
  while (passes - fails > 16) {
    const long middle = (fails + passes) / 2;
    (run_limited(middle).status == 0 ? passes : fails) = middle;
  }
  // Below it, the queue's allocations fail one after another.
  for (long kib = passes; kib > passes - 1024 && kib > 0; kib -= 16) {
    const ProgramResult result = run_limited(kib);
    SCOPED_TRACE("ulimit -v " + std::to_string(kib));
    ASSERT_EQ(result.signal, 0) << result.err;
    if (result.status == 0) {
      EXPECT_EQ(result.out, full_output);
    } else if (result.status == 1) {
      EXPECT_EQ(result.err, "Out Of Memory\n");
      EXPECT_EQ(full_output.compare(0, result.out.size(), result.out), 0) << "output so far";
    } else {
      ASSERT_EQ(result.status, 127) << "only the loader may fail otherwise: " << result.err;
      EXPECT_EQ(result.out, "");
    }
  }
}

}  // namespace
