#include "containers/tconarr.h"

#include "containers/array_block.h"
#include "containers/stops.h"

namespace tconarr {

Book* elements = nullptr;
int capacity = 0;
int count = 0;

namespace {

// The source that the precondition report names.
constexpr const char* source_name = "tconarr";

// The precondition of pop_front, pop_back, front and back.
void require_element() { CONTAINER_REQUIRE(count != 0, source_name); }

void make_room() { array_block::make_room(elements, capacity, count); }

}  // namespace

// The value is copied first: it may be an element of this very container, which growing can
// release and shifting can overwrite.
void push_front(const Book* value) {
  const Book copy = *value;
  make_room();
  array_block::shift_up(elements, count);
  ++count;
  elements[0] = copy;
}

// Without growth nothing can move under the value, so it is stored straight away.
void push_back(const Book* value) {
  if (count != capacity) {
    elements[count] = *value;
  } else {
    const Book copy = *value;
    make_room();
    elements[count] = copy;
  }
  ++count;
}

void pop_front() {
  require_element();
  --count;
  array_block::shift_down(elements, count);
}

void pop_back() {
  require_element();
  --count;
}

Book* front() {
  require_element();
  return elements;
}

Book* back() {
  require_element();
  return elements + count - 1;
}

int empty() { return count == 0 ? 1 : 0; }

Book* begin() { return count != 0 ? elements : end(); }

Book* end() { return elements + count; }

Book* next(Book* position) { return position + 1; }

}  // namespace tconarr
