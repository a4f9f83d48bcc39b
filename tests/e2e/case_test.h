#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/case_file.h"

// Runs the case's program and expects its standard output, standard error and exit status,
// byte for byte.
void check_case(const EndToEndCase& c);

// A test name for a listed case, from its file, name and program: letters, digits and '_'.
std::string case_test_name(const testing::TestParamInfo<ListedCase>& info);
