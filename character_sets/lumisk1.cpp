// lumisk1: runs the fixed character-set script on the variant filled by init and writes the
// sixteen results by formatted printing.

#include <cstdio>

#include "character_sets/character_set.h"
#include "common/standard_output.h"

int main() {
  CharacterSet cs1;
  CharacterSet cs2;
  CharacterSet cs3;
  CharacterSet cs4;
  // A declared set holds unspecified words, so init comes before any other use; cs4 gets cs1's
  // text and compares equal to it below.
  cs1.init("ABCX");
  cs2.init("CDY");
  cs3.init("BC");
  cs4.init("ABCX");

  std::printf("%s", "cs1 = ");
  cs1.print();
  std::printf("\n");
  std::printf("%s", "cs2 = ");
  cs2.print();
  std::printf("\n");
  std::printf("%s", "cs3 = ");
  cs3.print();
  std::printf("\n");
  std::printf("%s", "cs4 = ");
  cs4.print();
  std::printf("\n");
  // Each operator returns a new set and leaves its operands unchanged: the union prints ABCDXY,
  // the intersection C, the difference ABX.
  std::printf("%s", "cs1 + cs2 = ");
  (cs1 + cs2).print();
  std::printf("\n");
  std::printf("%s", "cs1 * cs2 = ");
  (cs1 * cs2).print();
  std::printf("\n");
  std::printf("%s", "cs1 - cs2 = ");
  (cs1 - cs2).print();
  std::printf("\n");

  std::printf("%s%d\n", "cs1.contains('B') = ", cs1.contains('B') ? 1 : 0);
  std::printf("%s%d\n", "cs1.contains('D') = ", cs1.contains('D') ? 1 : 0);
  std::printf("%s%d\n", "cs2.contains('D') = ", cs2.contains('D') ? 1 : 0);
  std::printf("%s%d\n", "cs1 == cs2 = ", cs1 == cs2 ? 1 : 0);
  std::printf("%s%d\n", "cs1 == cs4 = ", cs1 == cs4 ? 1 : 0);
  std::printf("%s%d\n", "cs1 != cs2 = ", cs1 != cs2 ? 1 : 0);
  // D and Y are missing from cs1, so this prints 0; B and C are both in it, so the next two print
  // 1.
  std::printf("%s%d\n", "cs2 <= cs1 = ", cs2 <= cs1 ? 1 : 0);
  std::printf("%s%d\n", "cs3 <= cs1 = ", cs3 <= cs1 ? 1 : 0);
  std::printf("%s%d\n", "cs1 >= cs3 = ", cs1 >= cs3 ? 1 : 0);

  // No printf result is checked above; a failed write shows up here and becomes the exit status.
  return finish_standard_output("lumisk1");
}
