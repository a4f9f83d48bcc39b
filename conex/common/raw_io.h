#pragma once

#include <cstddef>
#include <cstdio>

// The operating system's own read and write of a file descriptor, which the programs take their
// input and give all their output with: with raw_write.h, which holds the write and the wait,
// the one place in the programs that needs calls outside the standard library (read, write and
// poll on POSIX systems and WASI, _read and _write on Windows).
namespace conex::raw_io {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;

// Reads at most `size` bytes into `buffer`: the number of bytes read, 0 at the end of the input,
// negative on an error, with errno telling why. A call that a signal interrupted is made again,
// and so is one that a non-blocking descriptor answers with EAGAIN, once the input is ready.
long read_some(int descriptor, char* buffer, std::size_t size) noexcept;

// Writes all `size` bytes of `bytes`: true once they are all written; false on an error, with
// errno telling why. A write that a signal interrupted is made again; a partial write goes on
// from where it stopped; a descriptor left non-blocking that answers EAGAIN is waited on until
// it takes more (a failing wait is an error).
bool write_all(int descriptor, const char* bytes, std::size_t size) noexcept;

// Makes stdout a stdio stream of the program's own whose bytes go to standard output through
// write_all, for the standard library's formatted printing, and gives it; null, with stdout left
// as it is, where the C library lets a program make no such stream or set stdout.
std::FILE* take_over_stdout() noexcept;

}  // namespace conex::raw_io
