/*
 * Growing stores the block first, then stops the program if it is null.
 */
#include "containers/tconarr2.h"

void TConArr::grow() {
  elements = array_block::grow(elements, capacity);
  check_memory(elements);
}

void TConArr::check_memory(const int* block) {
  if (block == nullptr) out_of_memory();
}
