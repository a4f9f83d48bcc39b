// What run_program promises, on every platform: the arguments as given, the environment with
// the run's own entries, the exit status, and an end to a run that writes or waits without end.
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

ProgramResult run_probe(std::vector<std::string> args, std::vector<std::string> env = {},
                        int time_limit_seconds = 30) {
  ProgramRun run;
  run.program = "run_program_probe";
  run.args = std::move(args);
  run.env = std::move(env);
  run.time_limit_seconds = time_limit_seconds;
  return run_program(run);
}

// Puts NAME=value into this process's environment, for the programs it starts.
void set_inherited(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}

TEST(RunProgram, PassesEachArgumentWhole) {
  // Blanks, quotes and backslashes, which a Windows command line has to quote.
  const ProgramResult result =
      run_probe({"args", "two words", "", "say \"hi\"", "end\\", "a\\\\\"b", "\\\\server\\share"});
  EXPECT_EQ(result.out, R"([two words][][say "hi"][end\][a\\"b][\\server\share])");
  EXPECT_EQ(result.status, 0);
}

TEST(RunProgram, GivesTheInheritedEnvironmentWithTheRunsOwnEntriesInstead) {
  set_inherited("RUN_PROGRAM_PROBE", "inherited");
  EXPECT_EQ(run_probe({"env", "RUN_PROGRAM_PROBE"}).out, "inherited");
  EXPECT_EQ(run_probe({"env", "RUN_PROGRAM_PROBE"}, {"RUN_PROGRAM_PROBE=own"}).out, "own");
  EXPECT_EQ(run_probe({"env", "RUN_PROGRAM_PROBE_TOO"}, {"RUN_PROGRAM_PROBE_TOO=new"}).out, "new");
}

TEST(RunProgram, GivesTheExitStatus) {
  for (const int status : {0, 1, 3, 42}) {
    const ProgramResult result = run_probe({"status", std::to_string(status)});
    EXPECT_EQ(result.status, status);
    EXPECT_FALSE(result.timed_out);
  }
}

TEST(RunProgram, StopsARunAtTheOutputLimitOfEitherStream) {
  const ProgramResult out = run_probe({"endless"});
  EXPECT_EQ(out.out.size(), output_limit_bytes);
  const ProgramResult err = run_probe({"endless-errors"});
  EXPECT_EQ(err.err.size(), output_limit_bytes);
  for (const ProgramResult* result : {&out, &err}) {
    EXPECT_TRUE(result->output_limit_reached);
    EXPECT_FALSE(result->timed_out);
#ifndef _WIN32
    EXPECT_EQ(result->signal, SIGXFSZ);  // the file size limit in the child stopped it
#endif
  }
}

TEST(RunProgram, StopsARunAtItsTimeLimit) {
  const ProgramResult result = run_probe({"asleep"}, {}, 2);
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.status, -1);
}

}  // namespace
