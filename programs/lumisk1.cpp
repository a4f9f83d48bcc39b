// lumisk1: runs the fixed character-set script on the variant filled by init and writes the
// sixteen results by formatted printing.

#include <cstdio>

#include "conex/character_sets/character_set.h"
#include "conex/common/standard_streams.h"

using conex::CharacterSet;
using conex::exit_status;
using conex::route_standard_output;

namespace {

// print writes the set to standard output itself, so label, set and newline are three calls in
// this order.
void write_set(const char* label, const CharacterSet& set) {
  std::printf("%s", label);
  set.print();
  std::printf("\n");
}

void write_truth(const char* label, bool value) { std::printf("%s%d\n", label, value ? 1 : 0); }

}  // namespace

int main() {
  route_standard_output();
  CharacterSet cs1;
  CharacterSet cs2;
  CharacterSet cs3;
  CharacterSet cs4;
  cs1.init("ABCX");
  cs2.init("CDY");
  cs3.init("BC");
  // Filled from the same text as cs1 but separately, so cs1 == cs4 compares two objects built
  // independently.
  cs4.init("ABCX");

  write_set("cs1 = ", cs1);
  write_set("cs2 = ", cs2);
  write_set("cs3 = ", cs3);
  write_set("cs4 = ", cs4);
  // The texts of cs1 and cs2 share only C, the character on which these three results turn.
  write_set("cs1 + cs2 = ", cs1 + cs2);
  write_set("cs1 * cs2 = ", cs1 * cs2);
  write_set("cs1 - cs2 = ", cs1 - cs2);

  write_truth("cs1.contains('B') = ", cs1.contains('B'));
  write_truth("cs1.contains('D') = ", cs1.contains('D'));
  write_truth("cs2.contains('D') = ", cs2.contains('D'));
  write_truth("cs1 == cs2 = ", cs1 == cs2);
  write_truth("cs1 == cs4 = ", cs1 == cs4);
  write_truth("cs1 != cs2 = ", cs1 != cs2);
  // cs2 was given D and Y, which cs1 lacks; both characters of cs3, B and C, occur in cs1.
  write_truth("cs2 <= cs1 = ", cs2 <= cs1);
  write_truth("cs3 <= cs1 = ", cs3 <= cs1);
  write_truth("cs1 >= cs3 = ", cs1 >= cs3);

  // Called last, after the sixteen results have been written.
  return exit_status("lumisk1");
}
