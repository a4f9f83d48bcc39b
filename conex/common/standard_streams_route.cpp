#include <cstdio>
#include <iostream>
#include <new>
#include <streambuf>

#include "conex/common/raw_io.h"
#include "conex/common/standard_streams.h"

namespace conex {

namespace {

// std::cout's buffer as the standard library keeps it in step with stdio: nothing held here,
// every byte handed to the stream at once, and a flush of std::cout a flush of the stream.
class StdioBuffer final : public std::streambuf {
 public:
  explicit StdioBuffer(std::FILE* stream) noexcept : stream_(stream) {}

 protected:
  int_type overflow(int_type byte) override {
    if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
    return std::fputc(byte, stream_) == EOF ? traits_type::eof() : byte;
  }
  std::streamsize xsputn(const char* bytes, std::streamsize size) override {
    return static_cast<std::streamsize>(
        std::fwrite(bytes, 1, static_cast<std::size_t>(size), stream_));
  }
  int sync() override { return std::fflush(stream_) == 0 ? 0 : -1; }

 private:
  std::FILE* stream_;
};

}  // namespace

void route_standard_output() noexcept {
  std::FILE* const stream = raw_io::take_over_stdout();
  if (stream == nullptr) return;
  // Never destroyed: std::cout is flushed after every static object of the program has gone.
  alignas(StdioBuffer) static unsigned char storage[sizeof(StdioBuffer)];
  std::cout.rdbuf(new (storage) StdioBuffer(stream));
}

}  // namespace conex
