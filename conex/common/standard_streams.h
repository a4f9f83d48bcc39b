#pragma once

namespace conex {

// How reading or writing a stream went: whether a call failed and, when the failing call itself
// named one, the reason (its errno value; 0 when it named none).
struct StreamStatus {
  bool failed = false;
  int reason = 0;
};

// The first step of a program that writes with the standard library's streams (formatted
// printing to stdout, std::cout): where the C library lets a program make a stream of its own,
// stdout becomes one that writes through raw_io::write_all, so that a standard output left
// non-blocking is waited on, and std::cout writes into that stream as it writes into stdout by
// default; the bytes, the buffering and the flushes stay as they were. Elsewhere both stay the C
// library's own, which takes a full non-blocking standard output for a write error.
void route_standard_output() noexcept;

// The last step of every program, the exit status that its main returns: standard output is
// written out, and a failed read or write gives status 1 and one line on standard error
// instead of passing for success (0).
// `input` is how the program's reading of standard input went, `output` what its own writes
// found before. A read error is reported when there was one, as "PROGRAM: read error: REASON";
// otherwise a write error (a full disk, a closed terminal), as "PROGRAM: write error: REASON"
// when the failing call named its reason and "PROGRAM: write error" when it failed unseen,
// inside an earlier call whose errno may have changed since.
int exit_status(const char* program, StreamStatus output = {}, StreamStatus input = {}) noexcept;

}  // namespace conex
