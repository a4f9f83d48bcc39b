#include "conex/containers/tconarr.h"

#include "conex/containers/array_container_common.h"
#include "conex/containers/stops.h"

namespace conex::tconarr {

Book* elements = nullptr;
int capacity = 0;
int count = 0;

namespace {

// The module's variables in the shape of an array container, so that its operations are the
// bodies that the container classes share; only the check is the module's own.
struct ModuleBlock : ArrayContainerCommon<ModuleBlock, Book> {
  static inline Book*& elements = tconarr::elements;
  static inline int& capacity = tconarr::capacity;
  static inline int& count = tconarr::count;

  // The source that the precondition report names.
  static constexpr const char* source_name = "tconarr";

  // The precondition of pop_front, pop_back, front and back.
  static void require_element() { CONEX_REQUIRE(count != 0, source_name); }
};

ModuleBlock module_block;

}  // namespace

void push_front(const Book* value) { module_block.push_front(*value); }

void push_back(const Book* value) { module_block.push_back(*value); }

void pop_front() { module_block.pop_front(); }

void pop_back() { module_block.pop_back(); }

Book* front() { return &module_block.front(); }

Book* back() { return &module_block.back(); }

int empty() { return module_block.empty() ? 1 : 0; }

// The module's positions are plain element addresses, not the classes' iterators.
Book* begin() { return elements; }

Book* end() { return elements + count; }

Book* next(Book* position) { return position + 1; }

}  // namespace conex::tconarr
