// A unit whose build names no variant of the character set, or one that does not exist; its
// compile must stop at the header's own message (CMakeLists.txt).

#include "conex/character_sets/character_set.h"
