#include <gtest/gtest.h>

#include "tests/e2e/case_test.h"

namespace {

// Runs the program and compares its output, errors and status with the case's, byte for byte.
class EndToEnd : public testing::TestWithParam<ListedCase> {};

TEST_P(EndToEnd, Case) { check_case(GetParam().load()); }

INSTANTIATE_TEST_SUITE_P(Programs, EndToEnd, testing::ValuesIn(cases_in(CASES_DIR)),
                         case_test_name);

TEST(EndToEndNames, FitALineOfTheTestReport) { expect_test_names_within(74); }

}  // namespace
