#pragma once

#include <cstring>
#include <type_traits>

namespace conex {

// The fields of an array container class, which has no accessors for them: `elements`,
// `capacity` and `count`, in this order, are the whole object.
template <class E>
struct ContainerFields {
  E* elements;
  int capacity;
  int count;
};

// The fields as the container's bytes hold them.
template <class Container, class E = typename Container::value_type>
ContainerFields<E> fields_of(const Container& cont) {
  static_assert(std::is_standard_layout_v<Container>);
  static_assert(sizeof(Container) == sizeof(ContainerFields<E>));
  static_assert(alignof(Container) == alignof(ContainerFields<E>));
  ContainerFields<E> fields;
  std::memcpy(&fields, static_cast<const void*>(&cont), sizeof fields);
  return fields;
}

}  // namespace conex
