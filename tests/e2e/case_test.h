#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/case_file.h"

// Runs the case's program and expects its standard output, standard error and exit status,
// byte for byte.
void check_case(const EndToEndCase& c);

// The cases of a folder of the source tree (tests/e2e, tests/fault_injection), with the texts
// that the sources decide besides `more`: {BACK_CHECK_LINE}, the line of the precondition check
// in TConArr::back (conex/containers/tconarr2.h), which trabble7's report names.
std::vector<ListedCase> cases_in(const std::string& folder, const CaseTexts& more = {});

// A test name for a listed case, from its file, name and program: letters, digits and '_'.
std::string case_test_name(const testing::TestParamInfo<ListedCase>& info);

// Fails for every test of this program whose full name passes `limit` characters: a line of the
// test report must fit a screen of 120 columns.
void expect_test_names_within(std::size_t limit);
