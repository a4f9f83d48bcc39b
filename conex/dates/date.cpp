#include "conex/dates/date.h"

#include <ostream>

std::ostream& operator<<(std::ostream& os, const Date& date) {
  return os << date.month << "/" << date.day << "/" << date.year;
}
