#pragma once

#include <cstddef>

// The operating system's own read of a file descriptor, which the console takes its input with:
// the one place in the programs that needs a call outside the standard library (read on POSIX
// systems, _read on Windows).
namespace conex::raw_input {

inline constexpr int standard_input = 0;

// Reads at most `size` bytes into `buffer`: the number of bytes read, 0 at the end of the input,
// negative on an error, with errno telling why. A call that a signal interrupted is made again,
// and so is one that a non-blocking descriptor answers with EAGAIN, once the input is ready.
long read_some(int descriptor, char* buffer, std::size_t size) noexcept;

}  // namespace conex::raw_input
