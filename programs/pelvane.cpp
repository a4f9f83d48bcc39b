#include <iostream>

#include "conex/common/standard_streams.h"
#include "conex/dates/date.h"
#include "conex/dates/german_date.h"

using conex::Date;
using conex::exit_status;
using conex::GermanDate;
using conex::route_standard_output;

// Shows both date types: a GermanDate copied into a Date is written as a Date, and one switch
// of the class-wide form turns every GermanDate, copies included, to the long form.
int main() {
  route_standard_output();
  const GermanDate gd(27, 11, 1999);
  const GermanDate cgd = gd;
  const Date d = gd;
  const Date cd = d;

  std::cout << "Datum: " << d << std::endl;
  std::cout << "Datum: " << cd << std::endl;
  std::cout << "Datum (Kurzform): " << gd << std::endl;
  std::cout << "Datum (Kurzform): " << cgd << std::endl;
  GermanDate::set_long_form(true);
  std::cout << "Datum (Langform): " << gd << std::endl;
  std::cout << "Datum (Langform): " << cgd << std::endl;

  return exit_status("pelvane");
}
