/*
 * Prints dates month first, though stored day first: Date(27, 11, 1999) gives 11/27/1999.
 */
#include "conex/dates/date.h"

#include <ostream>

namespace conex {

std::ostream& operator<<(std::ostream& os, const Date& date) {
  return os << date.month << "/" << date.day << "/" << date.year;
}

}  // namespace conex
