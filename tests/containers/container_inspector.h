#pragma once

namespace conex {

// Lets the tests read and set the fields of the array container classes, which have no
// accessors of their own for them.
struct ContainerInspector {
  template <class Container>
  static int capacity(const Container& cont) {
    return cont.capacity;
  }
  template <class Container>
  static const void* block(const Container& cont) {
    return cont.elements;
  }
  // Pretends that `size` elements fill the block, to reach sizes no test could push.
  template <class Container>
  static void pretend_full(Container& cont, int size) {
    cont.capacity = size;
    cont.count = size;
  }
};

}  // namespace conex
