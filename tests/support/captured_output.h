#pragma once

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>

#include <fstream>
#include <iterator>
#else
#include <unistd.h>
#endif

#include "tests/support/scratch_file.h"

// A file descriptor whose bytes a test can read back: what a program would have written to
// standard output. It is a temporary file, in binary mode so that no line end is translated; the
// bytes are read without moving the descriptor's position, so that later writes follow them.
class CapturedOutput {
 public:
  CapturedOutput() = default;
  ~CapturedOutput();
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  int descriptor() const;
  // Everything written to the descriptor so far.
  std::string text() const;

 private:
#ifdef _WIN32
  std::string path_ = scratch_path();
  std::FILE* stream_ = std::fopen(path_.c_str(), "w+b");
#else
  std::FILE* stream_ = scratch_file();
#endif
};

#ifdef _WIN32
inline CapturedOutput::~CapturedOutput() {
  std::fclose(stream_);
  std::remove(path_.c_str());
}

inline int CapturedOutput::descriptor() const { return _fileno(stream_); }

// Read through a stream of its own, which leaves the position of the written one alone.
inline std::string CapturedOutput::text() const {
  std::ifstream file(path_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
#else
inline CapturedOutput::~CapturedOutput() { std::fclose(stream_); }

inline int CapturedOutput::descriptor() const { return fileno(stream_); }

inline std::string CapturedOutput::text() const {
  std::string text;
  char block[1 << 16];
  for (ssize_t got;
       (got = pread(descriptor(), block, sizeof block, static_cast<off_t>(text.size()))) > 0;) {
    text.append(block, static_cast<std::size_t>(got));
  }
  return text;
}
#endif
