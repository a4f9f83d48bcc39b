#include <gtest/gtest.h>

#include "tests/e2e/case_test.h"

// The cases of this folder, run on the programs of a build with AddressSanitizer like the
// end-to-end cases.

namespace {

class SanitizerCase : public testing::TestWithParam<ListedCase> {};

TEST_P(SanitizerCase, Case) { check_case(GetParam().load()); }

INSTANTIATE_TEST_SUITE_P(, SanitizerCase, testing::ValuesIn(cases_in(CASES_DIR)), case_test_name);

}  // namespace
