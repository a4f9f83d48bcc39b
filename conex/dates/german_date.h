#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <iosfwd>
#include <string_view>

#include "conex/dates/date.h"

/// @file
/// The date in German forms, conex::GermanDate, of the target `conex::dates`.

namespace conex {

/// A Date written in a German form: the short day.month.year (27.11.1999) or the long form with
/// the month's name (27.\ November 1999). The form is one setting for the whole class, chosen by
/// set_long_form and read when a date is written, so it applies to every GermanDate alike,
/// whenever it was made. A GermanDate adds no fields and no virtual functions: it is the same
/// three integers as a Date, and a copy into a Date is a plain Date.
///
/// Every operation costs O(1), allocates nothing and cannot fail; none ends the program. The form
/// is one unguarded variable: setting it while another thread writes a date is a data race.
///
/// Not offered: a form for one date alone, a query of the form, and what Date does not offer.
class GermanDate : public Date {
 public:
  /// The date of day `d`, month `m` and year `y`, kept as given, as Date's.
  using Date::Date;

  /// Selects the form of every GermanDate written afterwards: true the long form, false the
  /// short form (the start value).
  static void set_long_form(bool on) noexcept;

 private:
  friend std::ostream& operator<<(std::ostream& os, const GermanDate& date);

  static bool long_form;

  // The month names of the long form, indexed by month - 1. They are single-byte ISO-8859-1
  // texts: March carries the byte 0xE4, written as an escape so that the encoding of this file
  // cannot turn it into UTF-8.
  static constexpr std::string_view pger_month[12] = {
      "Januar", "Februar", "M\xE4rz",   "April",   "Mai",      "Juni",
      "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  static_assert(pger_month[2].size() == 4 && pger_month[2][1] == '\xE4');
};

/// Writes day, ".", month, ".", year, or in the long form day, ". ", the month's name, " ", year.
/// A month outside 1 to 12 has no name; the long form writes its number in its place
/// (27. 13 1999). The stream's own settings are used; no label, no line end, no flush. The
/// month's name is ISO-8859-1 text: März carries the byte 0xE4. Costs O(1); a failure is the
/// stream's state.
std::ostream& operator<<(std::ostream& os, const GermanDate& date);

}  // namespace conex

#endif  // CONEX_HAS_CXX17
