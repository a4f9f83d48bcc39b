#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <type_traits>

/// @file
/// The book record, conex::Book, of the target `conex::containers`.

namespace conex {

/// A book record: two fixed text fields, each at most 39 bytes and a zero byte. The bytes after a
/// field's zero byte mean nothing; the record is copied whole, as a block, by the containers.
/// It has no constructor and owns nothing; the texts are bytes as given, in no set encoding.
struct Book {
  /// The size of each field in bytes, its zero byte included.
  static constexpr int field_size = 40;

  char title[field_size];   ///< The title, a zero-terminated text.
  char author[field_size];  ///< The author, a zero-terminated text.
};

static_assert(sizeof(Book) == 80 && std::is_trivially_copyable_v<Book>);

}  // namespace conex

#endif  // CONEX_HAS_CXX17
