#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <cstdint>
#include <iosfwd>

namespace conex {

// A calendar date as three plain integers: day, month (1 = January) and year, stored in this
// order exactly as given. Nothing is validated or normalised, so day 0, month 13 or a negative
// year are kept as they are. A Date is trivially copyable and owns nothing; it is written in the
// month/day/year form.
struct Date {
  constexpr Date(std::int32_t d, std::int32_t m, std::int32_t y) noexcept
      : day(d), month(m), year(y) {}

  std::int32_t day;
  std::int32_t month;
  std::int32_t year;
};

// Writes month, "/", day, "/", year with the stream's own settings (e.g. 11/27/1999): no label,
// no line end, no flush.
std::ostream& operator<<(std::ostream& os, const Date& date);

}  // namespace conex

#endif  // CONEX_HAS_CXX17
