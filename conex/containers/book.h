#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <type_traits>

namespace conex {

// A book record: two fixed text fields, each at most 39 bytes and a zero byte. The bytes after a
// field's zero byte mean nothing; the record is copied whole, as a block, by the containers.
struct Book {
  static constexpr int field_size = 40;

  char title[field_size];
  char author[field_size];
};

static_assert(sizeof(Book) == 80 && std::is_trivially_copyable_v<Book>);

}  // namespace conex

#endif  // CONEX_HAS_CXX17
