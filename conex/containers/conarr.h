#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "conex/containers/array_container_common.h"
#include "conex/containers/stops.h"

/// @file
/// The array container of any trivially copyable element type, conex::ConArr, of the target
/// `conex::containers`.

namespace conex {

/// A double-ended sequence of E in one heap block of `capacity` slots, which grows by
/// array_block::grow_step (10) slots when full and never shrinks; front operations move every other
/// element by one slot. Elements are stored by assignment and moved as raw bytes, never constructed
/// or destroyed, so E is trivially copyable; and as the block comes from realloc, E is aligned no
/// more strictly than std::max_align_t (both are checked when compiled). The operations, their
/// costs and their stops are those of ArrayContainerCommon.
///
/// Invariants: 0 <= count <= capacity; capacity is a multiple of 10; slots 0 to count - 1 hold
/// the elements, front first; elements is null until the first push.
template <class E>
class ConArr : public ArrayContainerCommon<ConArr<E>, E> {
  static_assert(std::is_trivially_copyable_v<E>,
                "ConArr moves its elements as raw bytes: E must be trivially copyable");
  static_assert(alignof(E) <= alignof(std::max_align_t),
                "ConArr keeps its elements in a block from realloc, which is aligned for "
                "std::max_align_t and no more: E must not be over-aligned");

 public:
  /// An empty container, with no block yet. Costs O(1); allocates nothing.
  ConArr() noexcept = default;
  /// Releases the block; the elements are not destroyed, being trivially copyable.
  ~ConArr() { std::free(elements); }
  ConArr(const ConArr&) = delete;             ///< Not copied: no program copies a container.
  ConArr& operator=(const ConArr&) = delete;  ///< Not assigned: no program copies a container.

 private:
  friend class ArrayContainerCommon<ConArr<E>, E>;

  // The source that the precondition report names.
  static constexpr const char* source_name = "conarr";

  // The precondition of pop_front, pop_back, front and back.
  void require_element() const { CONEX_REQUIRE(count != 0, source_name); }

  E* elements = nullptr;
  int capacity = 0;
  int count = 0;
};

}  // namespace conex

#endif  // CONEX_HAS_CXX17
