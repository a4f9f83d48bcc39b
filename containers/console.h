#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

// The console of a menu program: standard input read through a buffer by the rules of the
// dialogue, and output gathered in a buffer of its own and handed to an output stream in large
// pieces.
//
// Input is taken line by line as typed at a terminal, whatever the source. `discard_pending`
// throws away the rest of the current line, line end included, once any character of that line
// has been looked at (consumed, or peeked at and left); after a consumed line end, or before
// anything was read, it throws away nothing. Before every read that may wait, the output is
// handed over and the stream flushed, so a prompt is visible before the program waits for its
// answer; input already buffered costs no flush and no system call.
class Console {
 public:
  static constexpr int end_of_input = -1;

  // The outcome of reading a decimal integer.
  enum class Scan { number, not_a_number, end_of_input };

  // Reads the file descriptor `in` and writes to `out`.
  Console(int in, std::FILE* out) noexcept;
  // Reads the given text, which must outlive the console, then meets the end of input (for
  // tests and fuzzing).
  Console(std::string_view input, std::FILE* out) noexcept;
  ~Console() { hand_over(); }

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The next byte as 0 to 255, consumed; end_of_input when the input has ended.
  int get() {
    if (next_ == end_ && !fill()) return end_of_input;
    const auto byte = static_cast<unsigned char>(*next_++);
    line_started_ = byte != '\n';
    return byte;
  }

  // The next byte as 0 to 255, left in the input; end_of_input when the input has ended.
  int peek() {
    if (next_ == end_ && !fill()) return end_of_input;
    line_started_ = true;
    return static_cast<unsigned char>(*next_);
  }

  void discard_pending() {
    if (!line_started_) return;
    // Most often only the line end is left of the line.
    if (next_ != end_ && *next_ == '\n') {
      ++next_;
      line_started_ = false;
      return;
    }
    discard_rest_of_line();
  }

  // Reads the rest of the current line, line end consumed and not stored, into `field`: its
  // first `size` - 1 bytes, then a zero byte; longer lines are cut there. A last line without a
  // line end counts as a line. False, with `field` unchanged, when the input had already ended.
  bool read_line(char* field, std::size_t size);

  // Reads an optionally signed decimal integer after white space, as "%d" does, leaving the
  // first byte that cannot continue it. A number outside the range of int is not a number.
  Scan scan_int(int& value);

  void write(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(output_ + buffer_size - output_end_)) {
      write_past_buffer(text);
      return;
    }
    std::memcpy(output_end_, text.data(), text.size());
    output_end_ += text.size();
  }

  // Hands everything written so far to the output stream, without flushing it.
  void hand_over() noexcept;

  // Whether the output stream has failed a write (of what was handed over).
  bool output_failed() const noexcept { return std::ferror(out_) != 0; }

 private:
  bool fill();
  void discard_rest_of_line();
  void write_past_buffer(std::string_view text);

  static constexpr std::size_t buffer_size = 1 << 16;

  int in_;  // -1 for a fixed text
  std::FILE* out_;
  const char* next_;
  const char* end_;
  bool line_started_ = false;
  char* output_end_;
  char input_[buffer_size];
  char output_[buffer_size];
};
