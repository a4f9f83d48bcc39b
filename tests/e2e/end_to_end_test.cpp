#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/e2e/case_test.h"

namespace {

// Runs the program and compares its output, errors and status with the case's, byte for byte.
class EndToEnd : public testing::TestWithParam<ListedCase> {};

TEST_P(EndToEnd, Case) { check_case(GetParam().load()); }

INSTANTIATE_TEST_SUITE_P(Programs, EndToEnd, testing::ValuesIn(cases_in(CASES_DIR)),
                         case_test_name);

void check_pelvane_against_a_wrong_second_line() {
  EndToEndCase c;
  c.program = "pelvane";
  c.expected_out = "Datum: 11/27/1999\nDatum: 11/27/1998\n";
  check_case(c);
}

// Windows text mode makes each line end two bytes there.
#ifdef _WIN32
constexpr char first_difference[] =
    "differs at byte 35 of 172 (expected 38); from byte 0:\n"
    "  expected \"Datum: 11/27/1999\\r\\nDatum: 11/27/1998\\r\\n\"";
#else
constexpr char first_difference[] =
    "differs at byte 34 of 166 (expected 36); from byte 0:\n"
    "  expected \"Datum: 11/27/1999\\nDatum: 11/27/1998\\n\"";
#endif

TEST(CheckCase, ShowsTheFirstDifferenceAndTheBytesAroundIt) {
  EXPECT_NONFATAL_FAILURE(check_pelvane_against_a_wrong_second_line(), first_difference);
}

TEST(EndToEndNames, FitALineOfTheTestReport) { expect_test_names_within(74); }

}  // namespace
