// Built as a WASI module, where std::size_t has 32 bits: asks the array containers' storage to
// grow one step past the most slots whose size in bytes a std::size_t can hold, for int slots
// and for book slots, and prints the answer. The growth must be refused before realloc is
// asked for a size that wrapped around. No container can reach that size by its pushes, as the
// block would fill the whole address space; only the storage's own call reaches the guard.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "conex/containers/array_block.h"
#include "conex/containers/book.h"

namespace {

static_assert(sizeof(std::size_t) == 4, "the guard against a wrapped size bites at 32 bits");

template <class T>
void grow_past_the_largest_block() {
  constexpr std::size_t most_slots = std::numeric_limits<std::size_t>::max() / sizeof(T);
  constexpr int capacity_before = static_cast<int>(most_slots) - conex::array_block::grow_step + 1;
  int capacity = capacity_before;
  T* block = nullptr;
  const bool grown = conex::array_block::grow(block, capacity);
  const char* answer = "refused";
  if (grown) {
    answer = "granted";
  } else if (block != nullptr || capacity != capacity_before) {
    answer = "refused, but the block or the capacity changed";
  }
  std::printf("%zu-byte slots: growth from %d to %zu slots %s\n", sizeof(T), capacity_before,
              most_slots + 1, answer);
  std::free(block);
}

}  // namespace

int main() {
  grow_past_the_largest_block<int>();
  grow_past_the_largest_block<conex::Book>();
  return 0;
}
