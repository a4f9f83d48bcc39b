// Each allocation of a run fails in turn. However many allocations a container makes, and when
// (a standard library's queue allocates as that library sees fit), the program must stop at the
// push that made the failing one: every byte written before that push on standard output, then
// the push's own prompts, "Out Of Memory\n" on standard error, and status 1. Which push made the
// N-th allocation is found by counting in runs of the same script that end before and after it.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/same_bytes.h"

namespace {

struct Script {
  const char* program;
  const char* counted;  // "realloc" or "new": which routine the container allocates with
  const char* prompts;  // what a push writes after its label
  std::vector<std::string> commands;  // each a menu key with its element lines
};

std::vector<std::string> pushes(int count, const std::string& element) {
  std::vector<std::string> commands;
  for (int i = 0; i < count; ++i) {
    commands.push_back((i % 3 == 0 ? "1\n" : "2\n") + element);
    if (i % 40 == 0) commands.push_back("6\n");
  }
  return commands;
}

class EveryAllocation : public testing::TestWithParam<Script> {
 protected:
  struct Counted {
    std::string out;
    unsigned long calls = 0;
  };

  static std::string input(std::size_t commands) {
    std::string text;
    for (std::size_t i = 0; i < commands; ++i) text += GetParam().commands[i];
    return text;
  }

  static ProgramResult run(std::size_t commands, const std::string& setting) {
    ProgramRun run;
    run.program = GetParam().program;
    run.input = input(commands);
    run.env = {"LD_PRELOAD=" INJECTED_FAULTS_LIBRARY, setting};
    return run_program(run);
  }

  // The output and the allocation count of a run of the first `commands` commands.
  const Counted& counted(std::size_t commands) {
    auto known = counts_.find(commands);
    if (known != counts_.end()) return known->second;
    const ProgramResult result = run(commands, "COUNT_ALLOCATION_CALLS=1");
    EXPECT_EQ(result.status, 0) << result.err;
    unsigned long reallocs = 0;
    unsigned long news = 0;
    EXPECT_EQ(std::sscanf(result.err.c_str(), "realloc calls: %lu, operator new calls: %lu",
                          &reallocs, &news),
              2)
        << result.err;
    const bool realloc = std::string(GetParam().counted) == "realloc";
    return counts_[commands] = {result.out, realloc ? reallocs : news};
  }

  // The command that starts the k-th push (k from 1).
  static std::size_t push_command(std::size_t k) {
    const auto& commands = GetParam().commands;
    for (std::size_t i = 0; i < commands.size(); ++i)
      if ((commands[i][0] == '1' || commands[i][0] == '2') && --k == 0) return i;
    return commands.size();
  }

 private:
  std::map<std::size_t, Counted> counts_;
};

std::size_t pushes_begun(const std::string& out) {
  std::size_t count = 0;
  for (const char* label : {"push_front, ", "push_back, "})
    for (auto at = out.find(label); at != std::string::npos; at = out.find(label, at + 1)) ++count;
  return count;
}

TEST_P(EveryAllocation, StopsAtThePushThatMadeIt) {
  const Script& script = GetParam();
  const std::size_t all = script.commands.size();
  const unsigned long total = counted(all).calls;
  ASSERT_GE(total, 2u) << "the script makes too few allocations to prove anything";
  const std::string fail_from =
      std::string(script.counted) == "realloc" ? "FAIL_REALLOC_FROM=" : "FAIL_NEW_FROM=";
  for (unsigned long n = 1; n <= total; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
    const ProgramResult failed = run(all, fail_from + std::to_string(n));
    EXPECT_EQ(failed.err, "Out Of Memory\n");
    EXPECT_EQ(failed.status, 1);
    const std::size_t k = pushes_begun(failed.out);
    if (k == 0) {  // before the first menu line: the container's construction
      EXPECT_EQ(failed.out, "");
      EXPECT_LE(n, counted(0).calls);
      continue;
    }
    const std::size_t push = push_command(k);
    ASSERT_LT(push, all) << "more pushes began than the script holds";
    const std::string label = script.commands[push][0] == '1' ? "push_front, " : "push_back, ";
    EXPECT_TRUE(same_bytes(failed.out, counted(push).out + label + script.prompts));
    EXPECT_LT(counted(push).calls, n) << "the allocation came before push " << k;
    EXPECT_GE(counted(push + 1).calls, n) << "the allocation came after push " << k;
  }
}

std::string program_name(const testing::TestParamInfo<Script>& info) { return info.param.program; }

INSTANTIATE_TEST_SUITE_P(
    , EveryAllocation,
    testing::Values(Script{"trabble9", "new", "int-Zahl: ", pushes(600, "5\n")},
                    Script{"trabble6", "realloc", "int-Zahl: ", pushes(25, "5\n")},
                    Script{"trabble4", "realloc", "Titel: Autor: ", pushes(25, "T\nA\n")},
                    Script{"trabble8", "realloc", "Titel: Autor: ", pushes(25, "T\nA\n")}),
    program_name);

}  // namespace
