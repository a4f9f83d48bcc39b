/*
 * Pins the layout, conversions and construction of Date and GermanDate. Most of it is
 * static_assert, so a broken rule stops the compile; the one run-time test covers copying a
 * GermanDate into a Date, by construction and by assignment.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "conex/dates/date.h"
#include "conex/dates/german_date.h"

namespace conex {

namespace {

static_assert(std::is_trivially_copyable_v<Date>);
static_assert(std::is_trivially_copyable_v<GermanDate>);
static_assert(std::is_standard_layout_v<Date>);
// A virtual function would add a hidden pointer to each object and break the size checks below.
static_assert(!std::is_polymorphic_v<Date> && !std::is_polymorphic_v<GermanDate>);
// Holds only while Date is a public, unambiguous base.
static_assert(std::is_convertible_v<const GermanDate*, const Date*>);

static_assert(std::is_same_v<decltype(Date::day), std::int32_t>);
static_assert(std::is_same_v<decltype(Date::month), std::int32_t>);
static_assert(std::is_same_v<decltype(Date::year), std::int32_t>);
static_assert(offsetof(Date, day) < offsetof(Date, month));
static_assert(offsetof(Date, month) < offsetof(Date, year));
static_assert(sizeof(Date) == 3 * sizeof(std::int32_t));
// GermanDate can add no data of its own per object, so a copy into a Date loses no field.
static_assert(sizeof(GermanDate) == sizeof(Date));

static_assert(std::is_nothrow_constructible_v<Date, std::int32_t, std::int32_t, std::int32_t>);
static_assert(
    std::is_nothrow_constructible_v<GermanDate, std::int32_t, std::int32_t, std::int32_t>);

// Construction keeps every value as given, the impossible ones included.
constexpr Date impossible(31, 2, -1);
// Evaluating this at compile time also shows that the constructor is constexpr and does not reject
// February 31.
static_assert(impossible.day == 31 && impossible.month == 2 && impossible.year == -1);
constexpr GermanDate german(0, 13, 1999);
static_assert(german.day == 0 && german.month == 13 && german.year == 1999);

TEST(DateValue, CopyIntoDateKeepsTheThreeFields) {
  const GermanDate gd(27, 11, 1999);
  // The start values differ from those of gd in all three fields, so a field left out of the
  // assignment is noticed.
  Date assigned(1, 1, 1);
  assigned = gd;
  for (const Date& d : {Date(gd), assigned}) {
    EXPECT_EQ(d.day, 27);
    EXPECT_EQ(d.month, 11);
    EXPECT_EQ(d.year, 1999);
  }
}

}  // namespace

}  // namespace conex
