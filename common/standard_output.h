#pragma once

// The last step of every program: standard output is written out, and a write that failed
// (a full disk, a closed terminal) ends the program with status 1 and one line on standard
// error naming the program and the error, instead of passing for success.
int finish_standard_output(const char* program) noexcept;
