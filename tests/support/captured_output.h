#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <fstream>
#include <iterator>

#include "tests/support/scratch_file.h"
#endif

// A stdio stream whose bytes a test can read back: what a program would have written to
// standard output. On POSIX systems it is a memory stream; Windows has none, so there the bytes
// go to a temporary file, opened in binary mode so that no line end is translated.
class CapturedOutput {
 public:
  CapturedOutput() = default;
  ~CapturedOutput();
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  std::FILE* stream() const { return stream_; }
  std::string text() {
    std::fflush(stream_);
    return delivered();
  }
  // Only what the stream has handed on so far, without flushing it.
  std::string delivered() const;

 private:
#ifdef _WIN32
  std::string path_ = scratch_path();
  std::FILE* stream_ = std::fopen(path_.c_str(), "w+b");
#else
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_ = open_memstream(&data_, &size_);
#endif
};

#ifdef _WIN32
inline CapturedOutput::~CapturedOutput() {
  std::fclose(stream_);
  std::remove(path_.c_str());
}

// Read through a stream of its own, which leaves the position of the written one alone.
inline std::string CapturedOutput::delivered() const {
  std::ifstream file(path_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
#else
inline CapturedOutput::~CapturedOutput() {
  std::fclose(stream_);
  std::free(data_);
}

inline std::string CapturedOutput::delivered() const {
  return data_ == nullptr ? std::string() : std::string(data_, size_);
}
#endif
