#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <cstdlib>

#include "conex/containers/array_container_common.h"
#include "conex/containers/stops.h"

/// @file
/// The array container of ints, conex::TConArr, of the target `conex::containers`.

namespace conex {

/// A double-ended sequence of ints in one heap block of `capacity` slots, which grows by
/// array_block::grow_step (10) slots when full and never shrinks; front operations move every other
/// element by one slot. The operations, their costs and their stops are those of
/// ArrayContainerCommon.
///
/// Invariants: 0 <= count <= capacity; capacity is a multiple of 10; slots 0 to count - 1 hold
/// the elements, front first; elements is null until the first push.
class TConArr : public ArrayContainerCommon<TConArr, int> {
 public:
  /// An empty container, with no block yet. Costs O(1); allocates nothing.
  TConArr() noexcept = default;
  /// Releases the block.
  ~TConArr() { std::free(elements); }
  TConArr(const TConArr&) = delete;             ///< Not copied: no program copies a container.
  TConArr& operator=(const TConArr&) = delete;  ///< Not assigned: no program copies a container.

 private:
  friend class ArrayContainerCommon<TConArr, int>;

  // The source that the precondition report names.
  static constexpr const char* source_name = "tconarr2";

  // The precondition of pop_front, pop_back, front and back.
  void require_element() const { CONEX_REQUIRE(count != 0, source_name); }

  int* elements = nullptr;
  int capacity = 0;
  int count = 0;
};

}  // namespace conex

#endif  // CONEX_HAS_CXX17
