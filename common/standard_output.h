#pragma once

// How writing to standard output went: whether a write failed and, when the failing call itself
// named one, the reason (its errno value; 0 when it named none).
struct WriteStatus {
  bool failed = false;
  int reason = 0;
};

// The last step of every program: standard output is written out, and a write that failed (a
// full disk, a closed terminal) ends the program with status 1 and one line on standard error
// instead of passing for success: "PROGRAM: write error: REASON" when the failing call named
// its reason, "PROGRAM: write error" when it failed unseen, inside an earlier call whose errno
// may have changed since. `earlier` is what the program's own writes found before.
int finish_standard_output(const char* program, WriteStatus earlier = {}) noexcept;
