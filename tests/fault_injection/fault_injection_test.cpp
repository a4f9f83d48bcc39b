#include <gtest/gtest.h>

#include <cctype>

#include "tests/e2e/case_file.h"
#include "tests/support/run_program.h"

// The cases of this folder, run on the built programs like the end-to-end cases. They name the
// preloaded library as {FAILING_ALLOCATION}, which the build places.

namespace {

class FaultInjection : public testing::TestWithParam<ListedCase> {};

TEST_P(FaultInjection, OutputErrorAndStatusMatchByteForByte) {
  const EndToEndCase c = GetParam().load();
  const ProgramResult result = run_program({c.program, c.args, c.input, c.stdout_to, c.env});
  ASSERT_FALSE(result.timed_out) << c.program << " did not end";
  EXPECT_EQ(result.signal, 0) << c.program << " was ended by a signal";
  if (c.stdout_to.empty()) {
    EXPECT_EQ(result.out, c.expected_out);
  }
  EXPECT_EQ(result.err, c.expected_err);
  EXPECT_EQ(result.status, c.expected_status);
}

std::string test_name(const testing::TestParamInfo<ListedCase>& info) {
  std::string name = info.param.file + "_" + info.param.name + "_" + info.param.program;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Programs, FaultInjection,
                         testing::ValuesIn(list_cases(CASES_DIR, {{"FAILING_ALLOCATION",
                                                                   FAILING_ALLOCATION_LIBRARY}})),
                         test_name);

}  // namespace
