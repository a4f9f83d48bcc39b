#include "conex/containers/tconarr.h"

#include "conex/containers/array_block.h"
#include "conex/containers/stops.h"

namespace conex::tconarr {

Book* elements = nullptr;
int capacity = 0;
int count = 0;

namespace {

// The precondition of pop_front, pop_back, front and back, checked here so that a failed one
// names this source and the line of this check.
void require_element() { CONEX_REQUIRE(count != 0, "tconarr"); }

}  // namespace

void push_front(const Book* value) { array_block::push_front(elements, capacity, count, *value); }

void push_back(const Book* value) { array_block::push_back(elements, capacity, count, *value); }

void pop_front() {
  require_element();
  array_block::pop_front(elements, count);
}

void pop_back() {
  require_element();
  --count;
}

Book* front() {
  require_element();
  return &elements[0];
}

Book* back() {
  require_element();
  return &elements[count - 1];
}

int empty() { return count == 0 ? 1 : 0; }

Book* begin() { return elements; }

Book* end() { return elements + count; }

Book* next(Book* position) { return position + 1; }

}  // namespace conex::tconarr
