#pragma once

#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "conex/containers/array_block.h"
#include "conex/containers/slot_iterator.h"
#include "conex/containers/stops.h"

namespace conex {

// A double-ended sequence of E in one heap block of `capacity` slots, which grows by
// array_block::grow_step (10) slots when full and never shrinks; front operations move every other
// element by one slot. Elements are stored by assignment and moved as raw bytes, never constructed
// or destroyed.
//
// Invariants: 0 <= count <= capacity; capacity is a multiple of 10; slots 0 to count - 1 hold
// the elements, front first; elements is null until the first push. Any push or pop invalidates
// iterators and references into the container.
template <class E>
class ConArr {
  static_assert(std::is_trivially_copyable_v<E>,
                "ConArr moves its elements as raw bytes: E must be trivially copyable");

 public:
  // Positions in the block, front to back.
  using iterator = slot_iterator<E>;
  using const_iterator = slot_iterator<const E>;
  using value_type = E;
  using size_type = std::size_t;

  ConArr() noexcept = default;
  ~ConArr() { std::free(elements); }
  ConArr(const ConArr&) = delete;
  ConArr& operator=(const ConArr&) = delete;

  void push_front(const E& value) { array_block::push_front(elements, capacity, count, value); }
  void push_back(const E& value) { array_block::push_back(elements, capacity, count, value); }

  void pop_front() {
    require_element();
    array_block::pop_front(elements, count);
  }

  void pop_back() {
    require_element();
    --count;
  }

  E& front() {
    require_element();
    return elements[0];
  }

  E& back() {
    require_element();
    return elements[count - 1];
  }

  bool empty() const noexcept { return count == 0; }
  size_type size() const noexcept { return static_cast<size_type>(count); }
  iterator begin() noexcept { return iterator(elements); }
  iterator end() noexcept { return iterator(elements + count); }
  const_iterator begin() const noexcept { return const_iterator(elements); }
  const_iterator end() const noexcept { return const_iterator(elements + count); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }

 private:
  friend struct ContainerInspector;  // lets tests read and set the fields

  // The source that the precondition report names.
  static constexpr const char* source_name = "conarr";

  // The precondition of pop_front, pop_back, front and back.
  void require_element() const { CONEX_REQUIRE(count != 0, source_name); }

  E* elements = nullptr;
  int capacity = 0;
  int count = 0;
};

}  // namespace conex
