#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

#include <cstddef>
#include <initializer_list>

/// @file
/// The operating system's write of a descriptor, made whole and waited on, and the wait that the
/// programs' raw read shares, of the target `conex::raw_write`: the one write under the
/// containers' stop reports and under all the programs' output. The containers link it, so it
/// is installed with them; its calls are the library's own means, not an interface of its.

/// The operating system's write of a descriptor, made whole and waited on.
namespace conex::raw_write {

/// The descriptor of standard error.
inline constexpr int standard_error = 2;

/// What a wait waits for: a descriptor that can be read, or one that can be written.
enum class Ready {
  to_read,  ///< A read would not answer EAGAIN.
  to_write  ///< A write would not answer EAGAIN.
};

/// For a descriptor left non-blocking (by a parent, or through a description it shares, as
/// standard input, output and error share one at a terminal): waits until a read or write of
/// `descriptor` would not answer EAGAIN. False, with errno set, when the wait itself fails;
/// always false on Windows, whose C runtime blocks on every kind of standard descriptor.
bool wait_until(Ready ready, int descriptor) noexcept;

/// Whether `error`, an errno value, says that a non-blocking descriptor would have blocked
/// (EAGAIN or EWOULDBLOCK).
bool is_would_block(int error) noexcept;

/// Writes all `size` bytes of `bytes` to `descriptor`: true once they are all written; false on
/// an error, with errno telling why. A write that a signal interrupted is made again, a partial
/// write goes on from where it stopped, and EAGAIN is waited on (a failing wait is an error).
bool write_all(int descriptor, const char* bytes, std::size_t size) noexcept;

/// Writes the texts, each ending with its zero byte, one after another as write_all does,
/// gathered into as few writes as a buffer of 256 bytes allows: a report of a line reaches the
/// descriptor in one write, and a longer one whole. Takes no memory from the heap, for the
/// reports of its exhaustion.
bool write_texts(int descriptor, std::initializer_list<const char*> texts) noexcept;

}  // namespace conex::raw_write

#endif  // CONEX_HAS_CXX17
