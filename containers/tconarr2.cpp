#include "containers/tconarr2.h"

#include "containers/array_block.h"
#include "containers/stops.h"

TConArr::~TConArr() { std::free(elements); }

// The value is copied first: it may be an element of this very container, which growing can
// release and shifting can overwrite.
void TConArr::push_front(const int& value) {
  const int copy = value;
  make_room();
  array_block::shift_up(elements, count);
  ++count;
  elements[0] = copy;
}

void TConArr::push_back(const int& value) {
  const int copy = value;
  make_room();
  elements[count] = copy;
  ++count;
}

void TConArr::pop_front() {
  CONTAINER_REQUIRE(count != 0, "tconarr2");
  --count;
  array_block::shift_down(elements, count);
}

void TConArr::pop_back() {
  CONTAINER_REQUIRE(count != 0, "tconarr2");
  --count;
}

int& TConArr::front() {
  CONTAINER_REQUIRE(count != 0, "tconarr2");
  return elements[0];
}

int& TConArr::back() {
  CONTAINER_REQUIRE(count != 0, "tconarr2");
  return elements[count - 1];
}

void TConArr::make_room() {
  if (count != capacity) return;
  elements = array_block::grow(elements, capacity);
  check_memory(elements);
}

void TConArr::check_memory(const int* block) {
  if (block == nullptr) out_of_memory();
}
