#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

/// @file
/// The two ways an array container ends the program, of the target `conex::containers`. Each
/// report is written to standard error whole, waited on when that is non-blocking.

namespace conex {

/// The stop at exhausted memory: the handler that set_out_of_memory_handler names, if any (a
/// program that still holds output of its own, as the menu's console, writes it out there);
/// then the report `Out Of Memory` and a line end on standard error, then the normal end with
/// status 1 (buffered streams are flushed, local objects are not destroyed), whatever the
/// handler did. The standard allocation's own failure takes the same stop where it is the
/// new-handler. Never returns.
[[noreturn]] void out_of_memory() noexcept;

/// What the out-of-memory stop calls before its report; memory is exhausted when it runs.
using OutOfMemoryHandler = void (*)() noexcept;

/// Makes `handler` the one that the out-of-memory stop calls before its report (null: none, as
/// at the start), and gives the one named before, as std::set_new_handler does.
OutOfMemoryHandler set_out_of_memory_handler(OutOfMemoryHandler handler) noexcept;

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
