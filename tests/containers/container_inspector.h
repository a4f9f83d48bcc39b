#pragma once

namespace conex {

// Test access to the fields of the array container classes, which offer no query of them.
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
