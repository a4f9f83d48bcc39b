#pragma once

// The compiler-specific spellings of the programs, each with a portable form for compilers that
// have none: forced inlining and a hot function kept out of line.

// For the routines that the menu loop calls: the console's positions stay in registers only
// when every one of them is inlined into the loop, which the compilers' own judgement does not
// do for the larger ones. Forced only in optimised builds, so that a debug build keeps each
// routine as a function of its own to step through.
#if defined(__GNUC__) && defined(__OPTIMIZE__)
#define CONEX_FORCE_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER) && defined(NDEBUG)
#define CONEX_FORCE_INLINE __forceinline
#else
#define CONEX_FORCE_INLINE inline
#endif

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
