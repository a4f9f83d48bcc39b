#pragma once

#include <cstddef>
#include <cstdio>

// The operating system's own write of a file descriptor, which every program's standard output
// goes through: the one place in the programs that writes with a call outside the standard
// library (write and poll on POSIX systems, _write on Windows).
namespace conex::raw_output {

inline constexpr int standard_output = 1;

// Writes all `size` bytes of `bytes`: true once they are all written; false on an error, with
// errno telling why. A write that a signal interrupted is made again; a partial write goes on
// from where it stopped; a descriptor left non-blocking that answers EAGAIN is waited on until
// it takes more (a failing wait is an error).
bool write_all(int descriptor, const char* bytes, std::size_t size) noexcept;

// Makes stdout a stdio stream of the program's own whose bytes go to standard output through
// write_all, for the standard library's formatted printing, and gives it; null, with stdout left
// as it is, where the C library lets a program make no such stream or set stdout.
std::FILE* take_over_stdout() noexcept;

}  // namespace conex::raw_output
