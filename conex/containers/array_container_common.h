#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <cstddef>
#include <utility>

#include "conex/containers/array_block.h"
#include "conex/containers/slot_iterator.h"

namespace conex {

// The operations that every array container shares, written once over the fields of the
// container that derives from it (the pattern of LLVM's SmallVectorTemplateCommon): Derived has
// `elements`, `capacity` and `count` as array_block takes them, and a `require_element()` that
// checks, in its own source, the precondition of pop_front, pop_back, front and back. The
// fields and the check are the container's own, so that a failed check names its source and
// the line of its own check. Any push or pop invalidates iterators and references into the
// container.
template <class Derived, class E>
class ArrayContainerCommon {
 public:
  // Positions in the block, front to back.
  using iterator = slot_iterator<E>;
  using const_iterator = slot_iterator<const E>;
  using value_type = E;
  using size_type = std::size_t;

  void push_front(const E& value) {
    array_block::push_front(self().elements, self().capacity, self().count, value);
  }
  void push_back(const E& value) {
    array_block::push_back(self().elements, self().capacity, self().count, value);
  }

  void pop_front() {
    self().require_element();
    array_block::pop_front(self().elements, self().count);
  }

  void pop_back() {
    self().require_element();
    --self().count;
  }

  const E& front() const {
    self().require_element();
    return self().elements[0];
  }
  const E& back() const {
    self().require_element();
    return self().elements[self().count - 1];
  }
  // The same elements, writable (the form of Effective C++'s const_cast over the const one).
  E& front() { return const_cast<E&>(std::as_const(*this).front()); }
  E& back() { return const_cast<E&>(std::as_const(*this).back()); }

  bool empty() const noexcept { return self().count == 0; }
  size_type size() const noexcept { return static_cast<size_type>(self().count); }

  iterator begin() noexcept { return iterator(self().elements); }
  iterator end() noexcept { return iterator(self().elements + self().count); }
  const_iterator begin() const noexcept { return const_iterator(self().elements); }
  const_iterator end() const noexcept { return const_iterator(self().elements + self().count); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }

 protected:
  ArrayContainerCommon() noexcept = default;

 private:
  Derived& self() noexcept { return static_cast<Derived&>(*this); }
  const Derived& self() const noexcept { return static_cast<const Derived&>(*this); }
};

}  // namespace conex

#endif  // CONEX_HAS_CXX17
