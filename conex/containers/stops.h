#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

/// @file
/// The two ways an array container ends the program, of the target `conex::containers`. Each
/// report is written to standard error whole, waited on when that is non-blocking.

namespace conex {

/// The stop at exhausted memory: a program that still holds output of its own (the menu's
/// console) has it flushed, by the step that an AtOutOfMemory of its names; then the report
/// `Out Of Memory` and a line end on standard error, then the normal end with status 1 (buffered
/// streams are flushed, local objects are not destroyed). The standard allocation's own failure
/// takes the same stop where it is the new-handler. Never returns.
[[noreturn]] void out_of_memory() noexcept;

/// Names, for its lifetime, the step that the out-of-memory stop takes before its report. One
/// at a time; the step gets the holder given here. Not copied or assigned.
class AtOutOfMemory {
 public:
  /// The step, called with the holder named beside it; memory is exhausted when it runs.
  using Step = void (*)(void* holder) noexcept;

  /// Names `step`, to be called with `holder`, until this object is destroyed; it replaces any
  /// step named before.
  AtOutOfMemory(Step step, void* holder) noexcept;
  /// Names no step any more.
  ~AtOutOfMemory();
  AtOutOfMemory(const AtOutOfMemory&) = delete;             ///< One step, one object.
  AtOutOfMemory& operator=(const AtOutOfMemory&) = delete;  ///< One step, one object.
};

/// The stop at a failed precondition: the report `Assertion failed: EXPRESSION, file SOURCE,
/// line LINE` and a line end on standard error, then an immediate end with status 3, without the
/// normal end processing (buffered streams are not flushed). Never returns.
[[noreturn]] void precondition_failed(const char* expression, const char* source,
                                      int line) noexcept;

/// Checks `condition`, in every build type (NDEBUG changes nothing): when it is false, the
/// precondition stop, naming the condition's text, `source` and this line.
#define CONEX_REQUIRE(condition, source) \
  ((condition) ? void(0) : ::conex::precondition_failed(#condition, source, __LINE__))

}  // namespace conex

#endif  // CONEX_HAS_CXX17
