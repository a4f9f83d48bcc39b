/*
 * Implements the console's refill and hand-over paths and its line and integer parsers. Input is
 * the range from next_ to end_, refilled from the descriptor when used up; output gathers up to
 * output_end_ until it goes to the stream. The parsers take bytes through get and peek, which also
 * keep the line_started_ flag that discarding relies on.
 */
#include "containers/console.h"

#include <unistd.h>

#include <cerrno>
#include <limits>

Console::Console(int in, std::FILE* out) noexcept
    : in_(in), out_(out), next_(input_), end_(input_), output_end_(output_) {}

Console::Console(std::string_view input, std::FILE* out) noexcept
    : in_(-1),
      out_(out),
      next_(input.data()),
      end_(input.data() + input.size()),
      output_end_(output_) {}

// Called only once next_ has met end_, since new bytes overwrite input_ from its start; on failure
// both pointers stay put.
bool Console::fill() {
  if (in_ < 0) return false;
  hand_over();
  std::fflush(out_);
  ssize_t got = 0;
  do {
    got = ::read(in_, input_, buffer_size);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;  // a read error ends the input as its end does
  next_ = input_;
  end_ = input_ + got;
  return true;
}

void Console::hand_over() noexcept {
  std::fwrite(output_, 1, static_cast<std::size_t>(output_end_ - output_), out_);
  output_end_ = output_;
}

void Console::write_past_buffer(std::string_view text) {
  hand_over();
  // The buffer is empty now, so a shorter text fits and write cannot come back here.
  if (text.size() < buffer_size) {
    write(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), out_);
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

bool Console::read_line(char* field, std::size_t size) {
  std::size_t length = 0;
  for (int byte = get(); byte != '\n'; byte = get()) {
    if (byte == end_of_input) {
      if (length == 0) return false;
      break;
    }
    // Bytes past size - 1 are consumed but dropped; size must be at least 1 to hold the zero byte.
    if (length + 1 < size) field[length++] = static_cast<char>(byte);
  }
  field[length] = '\0';
  return true;
}

namespace {

bool is_space(int byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
         byte == '\r';
}

bool is_digit(int byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

Console::Scan Console::scan_int(int& value) {
  int byte = peek();
  for (; is_space(byte); byte = peek()) get();
  const bool negative = byte == '-';
  if (byte == '-' || byte == '+') {
    get();
    byte = peek();
  }
  if (byte == end_of_input) return Scan::end_of_input;
  if (!is_digit(byte)) return Scan::not_a_number;

  // The magnitude is gathered towards the negative side, which holds one value more.
  constexpr int min = std::numeric_limits<int>::min();
  bool fits = true;
  int result = 0;
  for (; is_digit(byte); byte = peek()) {
    get();
    const int digit = byte - '0';
    // Tested before multiplying, so nothing overflows: after -214748364, digit 8 gives the bound
    // -214748364 and fits, digit 9 gives -214748363 and does not. Later digits are still consumed.
    if (result < (min + digit) / 10) fits = false;
    if (fits) result = result * 10 - digit;
  }
  // Without a minus sign, 2147483648 is gathered as min but has no positive int.
  if (!fits || (!negative && result == min)) return Scan::not_a_number;
  value = negative ? result : -result;
  return Scan::number;
}
