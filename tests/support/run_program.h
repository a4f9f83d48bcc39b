#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Runs a built program as its users do: the given bytes on standard input, standard output and
// standard error captured whole, and the exit status. A program that does not end within the
// time limit is killed, and one that writes more than `output_limit_bytes` to a stream is
// stopped there (the disk is shared); the result says which.
//
// When the environment variable RUN_PROGRAM_UNDER is set, its blank-separated words are put in
// front of the program's command line: the program then runs under that tool (for example
// "valgrind --error-exitcode=99 ..."), which sees the same input and writes to the same streams.
// A build for another processor (the aarch64 and s390x presets) starts its programs under its
// emulator in any case, and the host's build of the wasm preset's tests its WASI modules under
// Node: CMake gives that command as PROGRAM_EMULATOR, which comes after the tool.
// Captured streams go to temporary files in TMPDIR (or /tmp), removed after the run.

// Some MiB above the largest output of any case (about 3.3 MB).
inline constexpr std::size_t output_limit_bytes = std::size_t{16} << 20;

struct ProgramResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the program did not exit normally
  int signal = 0;   // the signal that ended it, 0 if none
  bool timed_out = false;
  bool output_limit_reached = false;
};

struct ProgramRun {
  std::string program;  // a name in the build's program folder, or a path
  std::vector<std::string> args;
  std::string input;
  std::string stdout_path;       // empty: capture standard output; otherwise write it there
  std::vector<std::string> env;  // NAME=value entries, replacing inherited ones of that name
  int time_limit_seconds = 30;
  std::string stdin_path;      // not empty: standard input is this file, opened read-only
  bool stdin_closed = false;   // no standard input at all: descriptor 0 is closed
  bool stdout_closed = false;  // no standard output at all: descriptor 1 is closed
  long address_space_kib = 0;  // not 0: a limit on the address space, as `ulimit -v` sets one
                               // (POSIX only)
};

ProgramResult run_program(const ProgramRun& run);

// The words of the command line that starts a program of the build with the given arguments:
// those of RUN_PROGRAM_UNDER, those of the build's emulator if it has one, the program's path,
// and the arguments.
std::vector<std::string> command_words(const std::string& program,
                                       const std::vector<std::string>& args);
// The same for a run.
std::vector<std::string> command_words(const ProgramRun& run);

// The path of a program in the build's program folder.
std::string program_path(const std::string& name);
