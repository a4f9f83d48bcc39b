#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include "conex/containers/array_block.h"
#include "conex/containers/book.h"

/// @file
/// The module of books, conex::tconarr, of the target `conex::containers`.

/// The one container of book records that a program using this module has, kept in module
/// variables: a double-ended sequence in one array that grows by `grow_step` elements when full
/// and never shrinks or is released.
///
/// Invariants: 0 <= count <= capacity; capacity is a multiple of grow_step; the elements fill
/// indices 0 to count - 1, front first; elements is null until the first insertion. Positions
/// are element addresses, valid until the next insertion or removal.
///
/// For n elements, the costs are those of ArrayContainerCommon's operations of the same names,
/// and so are the two stops: out of memory at an insertion (status 1), and the precondition
/// report at a removal or access on an empty container (status 3). The module is one container
/// for the whole program, unguarded: two threads must not use it at once.
///
/// Not offered: a second container, releasing the storage, indexing, insertion or removal
/// inside the sequence, and a query of the capacity but by the variable.
namespace conex::tconarr {

/// The number of slots by which the array grows when it is full (10).
using array_block::grow_step;

/// The array of the elements; null until the first insertion. Changed only by the operations
/// below; readable for inspection.
extern Book* elements;
/// The number of slots of the array. Changed only by the operations below.
extern int capacity;
/// The number of elements. Changed only by the operations below.
extern int count;

/// Inserts a copy of `*value` before the first element. Costs O(n): every element moves up
/// one slot. Stops the program when out of memory.
void push_front(const Book* value);
/// Appends a copy of `*value`. Costs O(1), but when the array grows (which may copy it whole).
/// Stops the program when out of memory.
void push_back(const Book* value);
/// Removes the first element. Costs O(n). Precondition: count != 0, or the program stops.
void pop_front();
/// Removes the last element. Costs O(1). Precondition: count != 0, or the program stops.
void pop_back();
/// The position of the first element. Costs O(1). Precondition: count != 0, or the program
/// stops.
Book* front();
/// The position of the last element. Costs O(1). Precondition: count != 0, or the program
/// stops.
Book* back();
/// 1 when count is 0, otherwise 0. Costs O(1).
int empty();
/// The position of the first element, or end() when empty. Costs O(1).
Book* begin();
/// The position after the last element. Costs O(1).
Book* end();
/// The position after `position`. Costs O(1); checks nothing.
Book* next(Book* position);

}  // namespace conex::tconarr

#endif  // CONEX_HAS_CXX17
