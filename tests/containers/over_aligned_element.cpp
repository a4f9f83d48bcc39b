// A ConArr of an element aligned more strictly than the blocks that realloc gives; its compile
// must stop at the template's own message (CMakeLists.txt).

#include <cstddef>

#include "conex/containers/conarr.h"

struct alignas(2 * alignof(std::max_align_t)) Lane {
  unsigned char bytes[2 * alignof(std::max_align_t)];
};

void hold_lanes() {
  conex::ConArr<Lane> lanes;
  lanes.push_back(Lane{});
}
