#include "conex/dates/german_date.h"

#include <ostream>

namespace conex {

bool GermanDate::long_form = false;

void GermanDate::set_long_form(bool on) noexcept { long_form = on; }

std::ostream& operator<<(std::ostream& os, const GermanDate& date) {
  if (!GermanDate::long_form) return os << date.day << "." << date.month << "." << date.year;
  os << date.day << ". ";
  // Checked before the subtraction, so that no month value can reach outside the table.
  if (date.month >= 1 && date.month <= 12) {
    os << GermanDate::pger_month[date.month - 1];
  } else {
    os << date.month;
  }
  return os << " " << date.year;
}

}  // namespace conex
