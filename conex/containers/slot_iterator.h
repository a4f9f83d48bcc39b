#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <cstddef>
#include <iterator>
#include <type_traits>

namespace conex {

// A forward iterator over the slots of an array container's block: a plain pointer to a slot,
// stepping one slot at a time. T is the slot type, const for a container's const_iterator; an
// iterator over T converts to one over const T, and the two compare with each other.
//
// An iterator designates a slot, not an element: any push or pop invalidates it, as a push may
// move the block and front operations move the elements. A default-constructed iterator is
// null; two of them compare equal.
template <class T>
class slot_iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::remove_cv_t<T>;
  using difference_type = std::ptrdiff_t;
  using pointer = T*;
  using reference = T&;

  constexpr slot_iterator() noexcept : current() {}
  constexpr explicit slot_iterator(T* slot) noexcept : current(slot) {}
  template <class U, class = std::enable_if_t<std::is_same_v<T, const U> && !std::is_const_v<U>>>
  constexpr slot_iterator(const slot_iterator<U>& other) noexcept : current(other.current) {}

  constexpr T& operator*() const noexcept { return *current; }
  constexpr T* operator->() const noexcept { return current; }

  constexpr slot_iterator& operator++() noexcept {
    ++current;
    return *this;
  }
  constexpr slot_iterator operator++(int) noexcept {
    const slot_iterator before = *this;
    ++current;
    return before;
  }

  // Friends, so that an iterator and a const_iterator compare either way round.
  friend constexpr bool operator==(const slot_iterator& a, const slot_iterator& b) noexcept {
    return a.current == b.current;
  }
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
