/*
 * Turns the cases listed in a folder into test parameters and judges each one by running its
 * program once. Listing comes first and fills in texts that depend on the source tree, so expected
 * reports follow the checked header as its lines move. A loaded case is then adapted to the
 * platform, run, and compared stream by stream.
 */
#include "tests/e2e/case_test.h"

#include <cctype>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/same_bytes.h"

namespace {

// The line of TConArr's precondition check that back() reaches: the one check, or, where each
// operation has its own, the first one after back() begins.
std::string back_check_line(const std::string& source_root) {
  const std::string path = source_root + "/conex/containers/tconarr2.h";
  std::ifstream source(path);
  std::vector<int> checks;
  int after_back = 0;
  int number = 0;
  for (std::string line; std::getline(source, line);) {
    ++number;
    if (line.find(" back()") != std::string::npos && after_back == 0) after_back = number;
    if (line.find("CONEX_REQUIRE(count != 0") != std::string::npos) checks.push_back(number);
  }
  if (checks.size() == 1) return std::to_string(checks.front());
  for (const int check : checks)
    if (after_back != 0 && check >= after_back) return std::to_string(check);
  throw std::runtime_error(path + ": no precondition check found for back()");
}

}  // namespace

void check_case(const EndToEndCase& listed) {
  const EndToEndCase c = for_this_platform(listed);
  if (!c.skip_reason.empty()) GTEST_SKIP() << c.skip_reason;
  ProgramRun run;
  run.program = c.program;
  run.args = c.args;
  run.input = c.input;
  if (c.stdout_to == "closed") {
    run.stdout_closed = true;
  } else {
    run.stdout_path = c.stdout_to;
  }
  run.env = c.env;
  if (c.stdin_from == "closed") {
    run.stdin_closed = true;
  } else {
    run.stdin_path = c.stdin_from;
  }
  const ProgramResult result = run_program(run);
  // Fatal, as is the next check: a run cut short has only partial output, so comparing it would
  // add misleading failures.
  ASSERT_FALSE(result.timed_out) << c.program << " did not end";
  ASSERT_FALSE(result.output_limit_reached)
      << c.program << " was stopped after writing " << (output_limit_bytes >> 20)
      << " MiB to one stream, the most a run may write";
  EXPECT_EQ(result.signal, 0) << c.program << " was ended by a signal";
  // Standard output sent to a path or closed is not compared here.
  if (c.stdout_to.empty()) {
    EXPECT_TRUE(same_bytes(result.out, c.expected_out)) << "standard output";
  }
  EXPECT_TRUE(same_bytes(result.err, c.expected_err)) << "standard error";
  EXPECT_EQ(result.status, c.expected_status);
}

std::vector<ListedCase> cases_in(const std::string& folder, const CaseTexts& more) {
  // The folder must lie two levels below the source root.
  CaseTexts texts{{"BACK_CHECK_LINE", back_check_line(folder + "/../..")}};
  texts.insert(texts.end(), more.begin(), more.end());
  return list_cases(folder, texts);
}

std::string case_test_name(const testing::TestParamInfo<ListedCase>& info) {
  std::string name = info.param.file + "_" + info.param.name + "_" + info.param.program;
  // Distinct names can merge here: "a-b" and "a.b" both give "a_b", and GoogleTest rejects
  // duplicates within a suite. The cast matters because isalnum is undefined for negative char
  // values.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

void expect_test_names_within(std::size_t limit) {
  const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
  for (int i = 0; i < tests.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *tests.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      // The measured length includes the dot and any instantiation prefix or parameter suffix.
      const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
      EXPECT_LE(name.size(), limit) << name;
    }
  }
}
