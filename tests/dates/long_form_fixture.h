#pragma once

#include <gtest/gtest.h>

#include "conex/dates/german_date.h"

namespace conex {

// For tests that switch the class-wide form: the short form, the program's start value, is set
// again after each of them, so that no test sees another's setting.
class LongFormFixture : public testing::Test {
 protected:
  void TearDown() override { GermanDate::set_long_form(false); }
};

}  // namespace conex
