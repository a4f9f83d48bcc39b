#include <gtest/gtest.h>

#include "tests/e2e/case_test.h"

namespace {

class EndToEnd : public testing::TestWithParam<ListedCase> {};

TEST_P(EndToEnd, OutputErrorAndStatusMatchByteForByte) { check_case(GetParam().load()); }

INSTANTIATE_TEST_SUITE_P(Programs, EndToEnd, testing::ValuesIn(list_cases(CASES_DIR)),
                         case_test_name);

}  // namespace
