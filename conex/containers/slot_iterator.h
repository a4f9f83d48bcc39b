#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <cstddef>
#include <iterator>
#include <type_traits>

/// @file
/// A detail of the array containers: the type of their iterators, which a user names as
/// ConArr::iterator or TConArr::const_iterator rather than by this name.

namespace conex {

/// A detail: the iterator of the array containers, named by their `iterator` and
/// `const_iterator`. A forward iterator over the slots of an array container's block: a plain
/// pointer to a slot, stepping one slot at a time. T is the slot type, const for a container's
/// const_iterator; an iterator over T converts to one over const T, and the two compare with
/// each other.
///
/// An iterator designates a slot, not an element: any push or pop invalidates it, as a push may
/// move the block and front operations move the elements. A default-constructed iterator is
/// null; two of them compare equal. Every operation costs O(1), and none checks anything: the
/// preconditions below are the caller's.
///
/// Not offered: stepping back, jumps (`it + n`), differences and ordering of iterators.
template <class T>
class slot_iterator {
 public:
  using iterator_category = std::forward_iterator_tag;  ///< A forward iterator.
  using value_type = std::remove_cv_t<T>;               ///< The element type.
  using difference_type = std::ptrdiff_t;               ///< As the standard asks.
  using pointer = T*;                                   ///< What `->` gives.
  using reference = T&;                                 ///< What `*` gives.

  /// The null iterator, which designates no slot.
  constexpr slot_iterator() noexcept : current() {}
  /// The iterator at `slot`.
  constexpr explicit slot_iterator(T* slot) noexcept : current(slot) {}
  /// An iterator over elements as a const_iterator, at the same slot.
  template <class U, class = std::enable_if_t<std::is_same_v<T, const U> && !std::is_const_v<U>>>
  constexpr slot_iterator(const slot_iterator<U>& other) noexcept : current(other.current) {}

  /// The element in the slot. Precondition: the iterator is valid and not at the end.
  constexpr T& operator*() const noexcept { return *current; }
  /// The element in the slot, for member access. Precondition: as for `*`.
  constexpr T* operator->() const noexcept { return current; }

  /// Steps to the next slot; the iterator itself after the step. Precondition: not at the end.
  constexpr slot_iterator& operator++() noexcept {
    ++current;
    return *this;
  }
  /// Steps to the next slot; a copy as it was before the step. Precondition: not at the end.
  constexpr slot_iterator operator++(int) noexcept {
    const slot_iterator before = *this;
    ++current;
    return before;
  }

  // Friends, so that an iterator and a const_iterator compare either way round.
  /// Whether `a` and `b` designate the same slot.
  friend constexpr bool operator==(const slot_iterator& a, const slot_iterator& b) noexcept {
    return a.current == b.current;
  }
  /// Whether `a` and `b` designate different slots.
  friend constexpr bool operator!=(const slot_iterator& a, const slot_iterator& b) noexcept {
    return a.current != b.current;
  }

 private:
  template <class>
  friend class slot_iterator;

  T* current;
};

}  // namespace conex

#endif  // CONEX_HAS_CXX17
