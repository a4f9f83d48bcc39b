#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <cstdint>
#include <iosfwd>

/// @file
/// The calendar date, conex::Date, of the target `conex::dates`.

/// The library's names.
namespace conex {

/// A calendar date as three plain integers: day, month (1 = January) and year, stored in this
/// order exactly as given. Nothing is validated or normalised, so day 0, month 13 or a negative
/// year are kept as they are. A Date is trivially copyable and owns nothing; it is written in the
/// month/day/year form.
///
/// Every operation costs O(1), allocates nothing and cannot fail; none ends the program.
///
/// Not offered: validation, normalisation, comparison, arithmetic on dates, reading a date from
/// text, and any change of the fields after construction but by assignment of another date.
struct Date {
  /// The date of day `d`, month `m` and year `y`, kept as given.
  constexpr Date(std::int32_t d, std::int32_t m, std::int32_t y) noexcept
      : day(d), month(m), year(y) {}

  std::int32_t day;    ///< The day of the month.
  std::int32_t month;  ///< The month, 1 = January to 12 = December.
  std::int32_t year;   ///< The year, written as stored.
};

/// Writes month, "/", day, "/", year with the stream's own settings (e.g. 11/27/1999): no label,
/// no line end, no flush. A GermanDate passed as a Date is written in this form too: the form
/// follows the declared type. Costs O(1); a failure is the stream's state.
std::ostream& operator<<(std::ostream& os, const Date& date);

}  // namespace conex

#endif  // CONEX_HAS_CXX17
