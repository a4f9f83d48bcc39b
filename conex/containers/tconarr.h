#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include "conex/containers/array_block.h"
#include "conex/containers/book.h"

// The one container of book records that a program using this module has, kept in module
// variables: a double-ended sequence in one array that grows by `grow_step` elements when full
// and never shrinks or is released.
//
// Invariants: 0 <= count <= capacity; capacity is a multiple of grow_step; the elements fill
// indices 0 to count - 1, front first; elements is null until the first insertion. Positions
// are element addresses, valid until the next insertion or removal.
namespace conex::tconarr {

using array_block::grow_step;

// Changed only by the operations below; readable for inspection.
extern Book* elements;
extern int capacity;
extern int count;

void push_front(const Book* value);
void push_back(const Book* value);
void pop_front();  // requires count != 0
void pop_back();   // requires count != 0
Book* front();     // requires count != 0
Book* back();      // requires count != 0
int empty();       // 1 when count is 0, otherwise 0
Book* begin();
Book* end();
Book* next(Book* position);

}  // namespace conex::tconarr

#endif  // CONEX_HAS_CXX17
