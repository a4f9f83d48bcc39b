#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <cstddef>
#include <utility>

#include "conex/containers/array_block.h"
#include "conex/containers/slot_iterator.h"

/// @file
/// The operations of the array containers ConArr and TConArr, of the target
/// `conex::containers`.

namespace conex {

/// The operations that every array container shares, ConArr's and TConArr's, for n elements.
///
/// Written once over the fields of the container that derives from it (the pattern of LLVM's
/// SmallVectorTemplateCommon): Derived has `elements`, `capacity` and `count` as array_block
/// takes them, and a `require_element()` that checks, in its own source, the precondition of
/// pop_front, pop_back, front and back. The fields and the check are the container's own, so
/// that a failed check names its source and the line of its own check.
///
/// **Costs.** Every operation costs O(1) but those whose own description gives another cost:
/// the pushes, when the block is full, and the front operations, which move every element.
///
/// **Invalidation.** Any push or pop invalidates every iterator, pointer and reference into the
/// container: a push may move the block, and front operations move the elements.
///
/// **Stops.** No operation throws or returns an error. Two conditions end the program:
/// - out of memory, when a push finds the block full and it cannot grow: the handler that
///   set_out_of_memory_handler names, then `Out Of Memory` and a line end on standard error,
///   then the normal end with status 1 (out_of_memory());
/// - an empty container given to pop_front, pop_back, front or back: the precondition report
///   `Assertion failed: count != 0, file SOURCE, line N` on standard error, then an immediate
///   end with status 3 (CONEX_REQUIRE). Ask empty() first.
///
/// Not offered: indexing, insertion or removal inside the sequence, clearing, a query of the
/// capacity, reserving or shrinking the block, copying or assigning a container, comparison of
/// containers, and reverse iteration.
template <class Derived, class E>
class ArrayContainerCommon {
 public:
  using iterator = slot_iterator<E>;              ///< A position, front to back.
  using const_iterator = slot_iterator<const E>;  ///< A position of a const element.
  using value_type = E;                           ///< The element type.
  using size_type = std::size_t;                  ///< The type of size().

  /// Inserts a copy of `value` before the first element; `value` may be an element of this
  /// container. Costs O(n): every element moves up one slot, so n pushes at the front cost
  /// O(n²); and when the block is full it grows by 10 slots, which may copy the whole block.
  /// Stops the program when out of memory.
  void push_front(const E& value) {
    array_block::push_front(self().elements, self().capacity, self().count, value);
  }
  /// Appends a copy of `value` after the last element; `value` may be an element of this
  /// container. Costs O(1), but when the block is full: it grows by 10 slots, which may copy
  /// the whole block, so n pushes cost O(n²) in the worst case, one growth in 10 pushes. Stops
  /// the program when out of memory.
  void push_back(const E& value) {
    array_block::push_back(self().elements, self().capacity, self().count, value);
  }

  /// Removes the first element. Costs O(n): every other element moves down one slot. The block
  /// keeps its size. Precondition: not empty(), or the program stops with status 3.
  void pop_front() {
    self().require_element();
    array_block::pop_front(self().elements, self().count);
  }

  /// Removes the last element; the block keeps its size. Precondition: not empty(), or the
  /// program stops with status 3.
  void pop_back() {
    self().require_element();
    --self().count;
  }

  /// The first element. Precondition: not empty(), or the program stops with status 3.
  const E& front() const {
    self().require_element();
    return self().elements[0];
  }
  /// The last element. Precondition: not empty(), or the program stops with status 3.
  const E& back() const {
    self().require_element();
    return self().elements[self().count - 1];
  }
  // The same elements, writable (the form of Effective C++'s const_cast over the const one).
  /// The first element, writable. As the const front().
  E& front() { return const_cast<E&>(std::as_const(*this).front()); }
  /// The last element, writable. As the const back().
  E& back() { return const_cast<E&>(std::as_const(*this).back()); }

  /// Whether the container holds no element.
  bool empty() const noexcept { return self().count == 0; }
  /// The number of elements.
  size_type size() const noexcept { return static_cast<size_type>(self().count); }

  /// The position of the first element, or end() when empty.
  iterator begin() noexcept { return iterator(self().elements); }
  /// The position after the last element.
  iterator end() noexcept { return iterator(self().elements + self().count); }
  /// The position of the first element, read-only.
  const_iterator begin() const noexcept { return const_iterator(self().elements); }
  /// The position after the last element, read-only.
  const_iterator end() const noexcept { return const_iterator(self().elements + self().count); }
  /// As the const begin().
  const_iterator cbegin() const noexcept { return begin(); }
  /// As the const end().
  const_iterator cend() const noexcept { return end(); }

 protected:
  ArrayContainerCommon() noexcept = default;

 private:
  Derived& self() noexcept { return static_cast<Derived&>(*this); }
  const Derived& self() const noexcept { return static_cast<const Derived&>(*this); }
};

}  // namespace conex

#endif  // CONEX_HAS_CXX17
