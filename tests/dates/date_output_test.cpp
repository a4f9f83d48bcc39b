/*
 * Compares the text that operator<< writes for Date and GermanDate with tables of expected
 * strings, then checks that the stream comes back for chaining with its settings unchanged. The
 * long German form is switched for the whole class, not per object, so the suites that turn it on
 * derive from LongFormFixture, which restores the short form after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

#include "conex/dates/date.h"
#include "conex/dates/german_date.h"
#include "tests/dates/long_form_fixture.h"
#include "tests/dates/written.h"

namespace conex {

namespace {

constexpr std::int32_t min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t max32 = std::numeric_limits<std::int32_t>::max();

// One date and what it is written as in the Date form, the short and the long German form.
struct Forms {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  std::int32_t day, month, year;
  const char* date_form;
  const char* short_form;
  const char* long_form;
};

// A month outside 1 to 12 has no name and appears as a number in the long form, without a period
// after it: month 13 gives "27. 13 1999". Days and years are written as they are, negative ones
// included.
const Forms forms[] = {
    {"November", 27, 11, 1999, "11/27/1999", "27.11.1999", "27. November 1999"},
    {"SingleDigits", 5, 3, 1999, "3/5/1999", "5.3.1999", "5. M\xE4rz 1999"},
    {"NegativeYear", 1, 1, -44, "1/1/-44", "1.1.-44", "1. Januar -44"},
    {"YearZero", 31, 12, 0, "12/31/0", "31.12.0", "31. Dezember 0"},
    {"DayZero", 0, 5, 2000, "5/0/2000", "0.5.2000", "0. Mai 2000"},
    {"NegativeDay", -3, 6, 2000, "6/-3/2000", "-3.6.2000", "-3. Juni 2000"},
    {"Month13", 27, 13, 1999, "13/27/1999", "27.13.1999", "27. 13 1999"},
    {"Month0", 27, 0, 1999, "0/27/1999", "27.0.1999", "27. 0 1999"},
    {"MonthMinus1", 27, -1, 1999, "-1/27/1999", "27.-1.1999", "27. -1 1999"},
    {"Smallest", min32, min32, min32, "-2147483648/-2147483648/-2147483648",
     "-2147483648.-2147483648.-2147483648", "-2147483648. -2147483648 -2147483648"},
    {"Largest", max32, max32, max32, "2147483647/2147483647/2147483647",
     "2147483647.2147483647.2147483647", "2147483647. 2147483647 2147483647"},
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in messages instead
// of the bytes of the struct.
void PrintTo(const Forms& f, std::ostream* os) { *os << f.name; }

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class WrittenForms : public LongFormFixture, public testing::WithParamInterface<Forms> {};

TEST_P(WrittenForms, EachFormAsExpected) {
  const Forms& f = GetParam();
  const GermanDate gd(f.day, f.month, f.year);
  EXPECT_EQ(written(Date(f.day, f.month, f.year)), f.date_form);
  // Has to come before the switch below, as it relies on the short form being set.
  EXPECT_EQ(written(gd), f.short_form);
  GermanDate::set_long_form(true);
  EXPECT_EQ(written(gd), f.long_form);
  // The long form is still on here, yet the same object written as a Date must keep the Date form.
  EXPECT_EQ(written<Date>(gd), f.date_form);
}

INSTANTIATE_TEST_SUITE_P(Dates, WrittenForms, testing::ValuesIn(forms),
                         [](const testing::TestParamInfo<Forms>& row) { return row.param.name; });

struct MonthName {
  std::int32_t month;
  const char* name;
};

const MonthName month_names[] = {
    {1, "Januar"},    {2, "Februar"},  {3, "M\xE4rz"},   {4, "April"},
    {5, "Mai"},       {6, "Juni"},     {7, "Juli"},      {8, "August"},
    {9, "September"}, {10, "Oktober"}, {11, "November"}, {12, "Dezember"},
};

void PrintTo(const MonthName& m, std::ostream* os) { *os << "month " << m.month; }

class LongFormMonthNames : public LongFormFixture, public testing::WithParamInterface<MonthName> {};

TEST_P(LongFormMonthNames, NameBetweenDayAndYear) {
  GermanDate::set_long_form(true);
  const MonthName& m = GetParam();
  // Day and year are fixed, so a mismatch points at the month's name.
  EXPECT_EQ(written(GermanDate(15, m.month, 2024)), std::string("15. ") + m.name + " 2024");
}

INSTANTIATE_TEST_SUITE_P(Months, LongFormMonthNames, testing::ValuesIn(month_names),
                         [](const testing::TestParamInfo<MonthName>& row) {
                           // The number serves as the test's name, since the \xE4 in the name of
                           // March is not allowed there.
                           return std::to_string(row.param.month);
                         });

using LongFormBytes = LongFormFixture;

TEST_F(LongFormBytes, MarchIsFourLatin1Bytes) {
  GermanDate::set_long_form(true);
  // The bytes are spelled out to pin the encoding: in UTF-8 the second letter would take two bytes
  // and the name five.
  const std::string march = {'\x4D', '\xE4', '\x72', '\x7A'};
  EXPECT_EQ(written(GermanDate(5, 3, 1999)), "5. " + march + " 1999");
}

TEST(DateOutput, ReturnsTheStreamForChaining) {
  std::ostringstream os;
  const Date d(27, 11, 1999);
  const GermanDate gd(27, 11, 1999);
  // Addresses are compared because chaining needs the very same stream, not an equal one.
  EXPECT_EQ(&(os << d), &os);
  EXPECT_EQ(&(os << gd), &os);
  // Drops the text of the two writes above, so that only the chained output is compared.
  os.str("");
  os << "Datum: " << d << '\n';
  EXPECT_EQ(os.str(), "Datum: 11/27/1999\n");
}

class StreamSettings : public LongFormFixture, public testing::WithParamInterface<bool> {};

TEST_P(StreamSettings, LeftAsTheyWere) {
  GermanDate::set_long_form(GetParam());
  std::ostringstream os;
  // Fill and sign display are set away from their defaults, so an output operator that reset them
  // would be caught.
  os.fill('*');
  os.setf(std::ios::showpos);
  const auto flags = os.flags();
  os << Date(1, 2, 3) << GermanDate(4, 5, 6);
  EXPECT_EQ(os.flags(), flags);
  EXPECT_EQ(os.fill(), '*');
  EXPECT_EQ(os.width(), 0);
}

// Runs the check with the long form off and on, so both ways of writing a GermanDate are covered.
INSTANTIATE_TEST_SUITE_P(BothForms, StreamSettings, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                           return row.param ? "long_form" : "short_form";
                         });

}  // namespace

}  // namespace conex
