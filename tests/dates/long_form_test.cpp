#include <gtest/gtest.h>

#include "conex/dates/date.h"
#include "conex/dates/german_date.h"
#include "tests/dates/long_form_fixture.h"
#include "tests/dates/written.h"

namespace conex {

namespace {

using LongForm = LongFormFixture;

// Run by ctest in a process of its own, so this sees the value the program starts with.
TEST_F(LongForm, ShortUntilSwitched) { EXPECT_EQ(written(GermanDate(27, 11, 1999)), "27.11.1999"); }

TEST_F(LongForm, SwitchReachesCopiesMadeBefore) {
  const GermanDate gd(27, 11, 1999);
  const GermanDate cgd = gd;
  GermanDate::set_long_form(true);
  EXPECT_EQ(written(gd), "27. November 1999");
  EXPECT_EQ(written(cgd), "27. November 1999");
  EXPECT_EQ(written(GermanDate(cgd)), "27. November 1999");
}

TEST_F(LongForm, SwitchBackGivesShortFormAgain) {
  const GermanDate gd(5, 3, 1999);
  GermanDate::set_long_form(true);
  GermanDate::set_long_form(true);
  EXPECT_EQ(written(gd), "5. M\xE4rz 1999");
  GermanDate::set_long_form(false);
  EXPECT_EQ(written(gd), "5.3.1999");
  EXPECT_EQ(written(GermanDate(5, 3, 1999)), "5.3.1999");
}

// A GermanDate that is seen as a Date, by copy or by reference, is written as a Date in either
// setting of the German form.
TEST_F(LongForm, SeenAsDateIgnoresTheSwitch) {
  const GermanDate gd(27, 11, 1999);
  Date assigned(1, 1, 1);
  assigned = gd;
  for (bool on : {false, true}) {
    GermanDate::set_long_form(on);
    const Date copy = gd;
    const Date& ref = gd;
    EXPECT_EQ(written(copy), "11/27/1999") << "long form " << on;
    EXPECT_EQ(written(ref), "11/27/1999") << "long form " << on;
    EXPECT_EQ(written(assigned), "11/27/1999") << "long form " << on;
  }
}

}  // namespace

}  // namespace conex
