#include "tests/e2e/case_test.h"

#include <cctype>

#include "tests/support/run_program.h"

void check_case(const EndToEndCase& c) {
  const ProgramResult result = run_program({c.program, c.args, c.input, c.stdout_to, c.env});
  ASSERT_FALSE(result.timed_out) << c.program << " did not end";
  ASSERT_FALSE(result.output_limit_reached)
      << c.program << " was stopped after writing " << (output_limit_bytes >> 20)
      << " MiB to one stream, the most a run may write";
  EXPECT_EQ(result.signal, 0) << c.program << " was ended by a signal";
  if (c.stdout_to.empty()) {
    EXPECT_EQ(result.out, c.expected_out);
  }
  EXPECT_EQ(result.err, c.expected_err);
  EXPECT_EQ(result.status, c.expected_status);
}

std::string case_test_name(const testing::TestParamInfo<ListedCase>& info) {
  std::string name = info.param.file + "_" + info.param.name + "_" + info.param.program;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}
