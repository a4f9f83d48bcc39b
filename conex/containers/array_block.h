#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "conex/containers/stops.h"

/// @file
/// A detail of the array containers: their storage, which the reference leaves out. Its one name
/// for a user is conex::array_block::grow_step, the number of slots by which every array
/// container grows when it is full (10), which TConArr and ConArr name and the module of books
/// offers as conex::tconarr::grow_step.

/// @cond CONEX_DETAILS

// The storage of the array containers: a heap block of slots obtained and resized with realloc
// and released with free. Slots hold trivially copyable values, which are moved as raw bytes.
namespace conex::array_block {

// The number of slots by which every array container grows when it is full.
inline constexpr int grow_step = 10;

// Grows `block` by grow_step slots, contents kept, and raises `capacity` to match; false, with
// both left as they were, when no such block can be had, including when the new size would
// overflow.
template <class T>
bool grow(T*& block, int& capacity) noexcept {
  static_assert(std::is_trivially_copyable_v<T>);
  if (capacity > std::numeric_limits<int>::max() - grow_step) return false;
  const auto slots = static_cast<std::size_t>(capacity + grow_step);
  if (slots > std::numeric_limits<std::size_t>::max() / sizeof(T)) return false;
  void* const grown = std::realloc(block, slots * sizeof(T));
  if (grown == nullptr) return false;
  block = static_cast<T*>(grown);
  capacity += grow_step;
  return true;
}

// Makes room for one more slot in a block whose first `count` slots are taken: when it is full,
// grown by grow_step slots, or the out-of-memory stop when no such block can be had.
template <class T>
void make_room(T*& block, int& capacity, int count) noexcept {
  if (count != capacity) return;
  if (!grow(block, capacity)) out_of_memory();
}

// A block move of few small slots goes as one fixed-size copy, which the compiler makes inline
// (a few vector loads and stores), instead of a call to memmove whose size, and so whose
// branches, vary from move to move: the move of grow_step - 1 slots, which every block has
// room for (at least grow_step slots), of which only the first `count` matter; what it leaves
// in the slots past them has no meaning. It keeps trabble6, whose front moves are mostly of a
// few slots, within its bound against the baseline, session_baseline (docs/performance.md);
// BlockShift in the tests checks it against memmove at every count.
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

// Moves slots 1 to count down by one slot; slot count, which the move vacates, is left with no
// meaningful value.
template <class T>
void shift_down(T* block, int count) noexcept {
  if constexpr (moves_small_blocks_whole<T>) {
    if (count < grow_step) {
      move_small_block(block, block + 1);
      return;
    }
  }
  if (count > 0) std::memmove(block, block + 1, static_cast<std::size_t>(count) * sizeof(T));
}

// The bodies of the container operations, over a container's own fields: the elements in slots
// 0 to count - 1 of `block`, which has `capacity` slots. A value to insert is copied first
// whenever the block can move or shift under it, as it may be an element of this very block:
// growth can release it and a shift can overwrite it. The preconditions are the containers' own.

template <class T>
void push_front(T*& block, int& capacity, int& count, const T& value) noexcept {
  const T copy = value;
  make_room(block, capacity, count);
  shift_up(block, count);
  ++count;
  block[0] = copy;
}

template <class T>
void push_back(T*& block, int& capacity, int& count, const T& value) noexcept {
  if (count != capacity) {
    block[count] = value;
  } else {
    const T copy = value;
    make_room(block, capacity, count);
    block[count] = copy;
  }
  ++count;
}

// Removes the front element of at least one.
template <class T>
void pop_front(T* block, int& count) noexcept {
  --count;
  shift_down(block, count);
}

}  // namespace conex::array_block

/// @endcond

#endif  // CONEX_HAS_CXX17
