// lumisk2 and lumisk3: run the fixed character-set script on a variant constructed from texts
// and write the sixteen results to std::cout. Built once per variant; they differ only in the
// membership form, and so in the labels of its three lines.

#include <iostream>

#include "conex/character_sets/character_set.h"
#include "conex/common/standard_streams.h"

using conex::CharacterSet;
using conex::exit_status;
using conex::route_standard_output;

int main() {
  route_standard_output();
  const CharacterSet cs1("ABCX");
  const CharacterSet cs2("CDY");
  const CharacterSet cs3("BC");
  const CharacterSet cs4(cs1);

  std::cout << "cs1 = " << cs1 << '\n';
  std::cout << "cs2 = " << cs2 << '\n';
  std::cout << "cs3 = " << cs3 << '\n';
  std::cout << "cs4 = " << cs4 << '\n';
  std::cout << "cs1 + cs2 = " << (cs1 + cs2) << '\n';
  std::cout << "cs1 * cs2 = " << (cs1 * cs2) << '\n';
  std::cout << "cs1 - cs2 = " << (cs1 - cs2) << '\n';

#if CONEX_CHARACTER_SET_VARIANT == 3
  std::cout << "'B' % cs1 = " << ('B' % cs1) << '\n';
  std::cout << "'D' % cs1 = " << ('D' % cs1) << '\n';
  std::cout << "'D' % cs2 = " << ('D' % cs2) << '\n';
#else
  std::cout << "cs1.contains('B') = " << cs1.contains('B') << '\n';
  std::cout << "cs1.contains('D') = " << cs1.contains('D') << '\n';
  std::cout << "cs2.contains('D') = " << cs2.contains('D') << '\n';
#endif
  std::cout << "cs1 == cs2 = " << (cs1 == cs2) << '\n';
  std::cout << "cs1 == cs4 = " << (cs1 == cs4) << '\n';
  std::cout << "cs1 != cs2 = " << (cs1 != cs2) << '\n';
  std::cout << "cs2 <= cs1 = " << (cs2 <= cs1) << '\n';
  std::cout << "cs3 <= cs1 = " << (cs3 <= cs1) << '\n';
  std::cout << "cs1 >= cs3 = " << (cs1 >= cs3) << '\n';

#if CONEX_CHARACTER_SET_VARIANT == 3
  return exit_status("lumisk3");
#else
  return exit_status("lumisk2");
#endif
}
