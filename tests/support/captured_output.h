#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A stdio stream whose bytes a test can read back: what a program would have written to
// standard output.
class CapturedOutput {
 public:
  CapturedOutput() : stream_(open_memstream(&data_, &size_)) {}
  ~CapturedOutput() {
    std::fclose(stream_);
    std::free(data_);
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  std::FILE* stream() const { return stream_; }
  std::string text() {
    std::fflush(stream_);
    return delivered();
  }
  // Only what the stream has handed on so far, without flushing it.
  std::string delivered() const {
    return data_ == nullptr ? std::string() : std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};
