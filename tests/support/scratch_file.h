#pragma once

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <process.h>

#include <filesystem>
#endif

// Temporary files for what a test writes and reads back, in binary mode, so that no line end is
// translated on Windows either.

#ifdef _WIN32
// A new name in the temporary folder, for this process alone.
inline std::string scratch_path() {
  static int made = 0;
  const std::string name = "scratch-" + std::to_string(_getpid()) + "-" + std::to_string(++made);
  return (std::filesystem::temp_directory_path() / name).string();
}
#endif

// A temporary file open for writing and reading back, removed when it is closed.
inline std::FILE* scratch_file() {
#ifdef _WIN32
  // The C runtime's tmpfile makes its file in the root folder of the drive, which a user may
  // not be allowed to write to; "D" removes the file when it is closed.
  return std::fopen(scratch_path().c_str(), "w+bD");
#else
  return std::tmpfile();
#endif
}

// Everything the file holds, read from its start.
inline std::string scratch_contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
    text.append(block, got);
  return text;
}
