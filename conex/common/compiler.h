#pragma once

// The compiler-specific spellings of the programs, each with a portable form for compilers that
// have none: a hot function kept out of line.

// For the menu loop: out of line and marked as hot, as compilers take main, and what only main
// calls, to run once, and optimise it for size (a block copy of the container becomes a slow
// string instruction, for one).
#if defined(__GNUC__)
#define CONEX_HOT_NOINLINE __attribute__((noinline, hot))
#elif defined(_MSC_VER)
#define CONEX_HOT_NOINLINE __declspec(noinline)
#else
#define CONEX_HOT_NOINLINE
#endif
