#include "conex/containers/tconarr.h"

#include "conex/containers/array_block.h"
#include "conex/containers/stops.h"

namespace conex::tconarr {

Book* elements = nullptr;
int capacity = 0;
int count = 0;

namespace {

// The source that the precondition report names.
constexpr const char* source_name = "tconarr";

// The precondition of pop_front, pop_back, front and back.
void require_element() { CONEX_REQUIRE(count != 0, source_name); }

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

}  // namespace conex::tconarr
