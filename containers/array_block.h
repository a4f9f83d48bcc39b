#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "containers/stops.h"

// The storage of the array containers: a heap block of slots obtained and resized with realloc
// and released with free. Slots hold trivially copyable values, which are moved as raw bytes.
namespace array_block {

// The number of slots by which every array container grows when it is full.
inline constexpr int grow_step = 10;

// The block resized to `capacity` + grow_step slots, contents kept, with `capacity` raised to
// match; null when no such block can be had, including when the new size would overflow.
template <class T>
T* grow(T* block, int& capacity) noexcept {
  static_assert(std::is_trivially_copyable_v<T>);
  if (capacity > std::numeric_limits<int>::max() - grow_step) return nullptr;
  capacity += grow_step;
  const auto slots = static_cast<std::size_t>(capacity);
  if (slots > std::numeric_limits<std::size_t>::max() / sizeof(T)) return nullptr;
  return static_cast<T*>(std::realloc(block, slots * sizeof(T)));
}

// Makes room for one more slot in a block whose first `count` slots are taken: when it is full,
// grown by grow_step slots, or the out-of-memory stop when no such block can be had.
template <class T>
void make_room(T*& block, int& capacity, int count) noexcept {
  if (count != capacity) return;
  block = grow(block, capacity);
  if (block == nullptr) out_of_memory();
}

// A block move of few small slots goes as one move of a fixed size, which the compiler does
// inline, instead of a call whose size varies from move to move: the move of grow_step - 1
// slots, which every block has room for (at least grow_step slots), of which only the first
// `count` matter; what it leaves in the slots past them has no meaning.
template <class T>
inline constexpr bool moves_small_blocks_whole = sizeof(T) * (grow_step - 1) <= 64;

template <class T>
void move_small_block(T* to, const T* from) noexcept {
  unsigned char moved[sizeof(T) * (grow_step - 1)];  // read whole before anything is written
  std::memcpy(moved, from, sizeof moved);
  std::memcpy(to, moved, sizeof moved);
}

// Moves slots 0 to count - 1 up by one slot.
template <class T>
void shift_up(T* block, int count) noexcept {
  if constexpr (moves_small_blocks_whole<T>) {
    if (count < grow_step) {
      move_small_block(block + 1, block);
      return;
    }
  }
  if (count > 0) std::memmove(block + 1, block, static_cast<std::size_t>(count) * sizeof(T));
}

// Moves slots 1 to count down by one slot; slot count, which the move vacates, keeps its value.
template <class T>
void shift_down(T* block, int count) noexcept {
  if constexpr (moves_small_blocks_whole<T>) {
    if (count < grow_step) {
      const T vacated = block[count];  // the whole move writes over it
      move_small_block(block, block + 1);
      block[count] = vacated;
      return;
    }
  }
  if (count > 0) std::memmove(block, block + 1, static_cast<std::size_t>(count) * sizeof(T));
}

}  // namespace array_block
