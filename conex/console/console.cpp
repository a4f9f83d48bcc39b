#include "conex/console/console.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "conex/common/raw_io.h"

namespace conex {

Console::Console(int in, int out) noexcept
    : in_(in), out_(out), next_(input_), end_(input_), output_end_(output_), input_() {}

bool Console::fill() {
  if (input_ended_) return false;
  flush();
  const long got = raw_io::read_some(in_, input_, buffer_size);
  // Only the first failure is reported: a read error after failed output is not kept.
  if (got < 0 && !output_status_.failed) input_status_ = {true, errno};
  input_ended_ = got <= 0;
  if (input_ended_) return false;  // a read error ends the input as its end does
  next_ = input_;
  end_ = input_ + got;
  input_[got] = '\0';
  return true;
}

void Console::flush() noexcept {
  write_bytes(output_, static_cast<std::size_t>(output_end_ - output_));
  output_end_ = output_;
}

// errno is cleared before each call, so that a failure names only the reason that this very
// call gave.
void Console::write_bytes(const char* bytes, std::size_t size) noexcept {
  if (size == 0 || output_status_.failed) return;
  errno = 0;
  if (!raw_io::write_all(out_, bytes, size)) output_status_ = {true, errno};
}

void Console::write_past_buffer(std::string_view text) {
  flush();
  if (text.size() < buffer_size) {
    write(text);
  } else {
    write_bytes(text.data(), text.size());
  }
}

void Console::discard_rest_of_line() {
  while (line_started_) {
    if (next_ == end_ && !fill()) return;
    const auto* line_end =
        static_cast<const char*>(std::memchr(next_, '\n', static_cast<std::size_t>(end_ - next_)));
    if (line_end == nullptr) {
      next_ = end_;
    } else {
      next_ = line_end + 1;
      line_started_ = false;
    }
  }
}

// The way for a line that is longer than the field or reaches the end of the bytes read.
bool Console::read_line_across_refills(char* field, std::size_t size) {
  if (next_ == end_ && !fill()) return false;
  std::size_t length = 0;
  do {
    const auto buffered = static_cast<std::size_t>(end_ - next_);
    const auto* line_end = static_cast<const char*>(std::memchr(next_, '\n', buffered));
    const std::size_t piece =
        line_end == nullptr ? buffered : static_cast<std::size_t>(line_end - next_);
    const std::size_t kept = std::min(piece, size - 1 - length);
    std::memcpy(field + length, next_, kept);
    length += kept;
    if (line_end != nullptr) {
      next_ = line_end + 1;
      line_started_ = false;
      break;
    }
    next_ = end_;
    line_started_ = true;
  } while (fill());
  field[length] = '\0';
  return !input_status_.failed;  // a line that a read error cut short is not one
}

// The byte loop for an entry that reaches the end of the bytes read, as "%d" reads: blanks, an
// optional sign, then digits, whose value is held up to just past the range of int, so that no
// number of any length wraps around into that range. An entry that a read error cut short is
// not one.
Console::Scan Console::scan_int_across_refills(int& value) {
  constexpr std::uint64_t past_int = std::uint64_t{2147483648} + 1;
  int byte = peek();
  for (; decimal::is_space(byte); byte = peek()) get();
  const bool began = byte != no_byte;
  const bool negative = byte == '-';
  if (negative || byte == '+') {
    get();
    byte = peek();
  }
  bool any_digit = false;
  std::uint64_t magnitude = 0;
  for (; decimal::is_digit(byte); byte = peek()) {
    get();
    any_digit = true;
    magnitude = std::min(magnitude * 10 + static_cast<unsigned>(byte - '0'), past_int);
  }
  if (byte != no_byte) line_started_ = true;  // the byte that ends the entry was looked at
  if (!began || input_status_.failed) return Scan::end_of_input;
  int number = 0;
  if (!any_digit || !decimal::to_int(negative, magnitude, number)) return Scan::not_a_number;
  value = number;
  return Scan::number;
}

}  // namespace conex
