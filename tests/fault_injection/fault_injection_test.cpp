#include <gtest/gtest.h>

#include "tests/e2e/case_test.h"

// The cases of this folder, run on the built programs like the end-to-end cases. They name the
// preloaded library as {INJECTED_FAULTS}, which the build places.

namespace {

class FaultInjection : public testing::TestWithParam<ListedCase> {};

TEST_P(FaultInjection, Case) { check_case(GetParam().load()); }

INSTANTIATE_TEST_SUITE_P(, FaultInjection,
                         testing::ValuesIn(cases_in(CASES_DIR, {{"INJECTED_FAULTS",
                                                                 INJECTED_FAULTS_LIBRARY}})),
                         case_test_name);

TEST(FaultInjectionNames, FitALineOfTheTestReport) { expect_test_names_within(74); }

}  // namespace
