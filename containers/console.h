#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

// The console of a menu program: standard input read through a buffer by the rules of the
// dialogue, and the output stream the program writes to.
//
// Input is taken line by line as typed at a terminal, whatever the source. `discard_pending`
// throws away the rest of the current line, line end included, once any character of that line
// has been looked at (consumed, or peeked at and left); after a consumed line end, or before
// anything was read, it throws away nothing. Output is flushed before every read that may wait,
// so a prompt is visible before the program waits for its answer; input already buffered costs
// no flush and no system call.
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
  Scan scan_int(int& value) {
    Scan scan;
    return scan_buffered_int(value, scan) ? scan : scan_int_slowly(value);
  }

  // Writes the text to the output stream, as fwrite would. The programs write many short texts,
  // so a text that fits in the room left in the stream's buffer is copied there directly.
  void write(std::string_view text) {
    if (!text.empty() && room() >= static_cast<std::ptrdiff_t>(text.size())) {
      std::memcpy(buffer_end(), text.data(), text.size());
      written(text.size());
    } else {
      write_through(text);
    }
  }

  // A text of at most `longest` bytes can be put together where it goes: reserve() gives the
  // place, the output stream's own buffer when it has room for `longest` bytes, else
  // `elsewhere`, which must hold them; commit() then writes the first `length` bytes put there.
  // Nothing else may be written in between.
  char* reserve(std::size_t longest, char* elsewhere) noexcept {
    return room() >= static_cast<std::ptrdiff_t>(longest) ? buffer_end() : elsewhere;
  }
  void commit(const char* text, std::size_t length) {
    if (text == buffer_end()) {
      written(length);
    } else {
      write_through(std::string_view(text, length));
    }
  }

  // Writes the value as "%d" does, then a line end.
  void write_int_line(int value);

  std::FILE* out() const noexcept { return out_; }
  bool output_failed() const noexcept { return ferror_unlocked(out_) != 0; }

 private:
  bool fill();
  void discard_rest_of_line();
  // The line end among the bytes in the buffer, or null.
  const char* buffered_line_end() const noexcept;
  bool scan_buffered_int(int& value, Scan& scan);
  Scan scan_int_slowly(int& value);
  void write_through(std::string_view text);

  // Bytes copied straight into the output stream's buffer. room() is the room left there, read
  // as the GNU C library's own inline putc_unlocked reads it: a line-buffered or unbuffered
  // stream shows none, so its writes always take the library's path, which keeps its flushing
  // rules. Elsewhere there is never room. buffer_end() is where the next byte goes, and
  // written() counts the bytes copied there; both only when room() is above 0. The console is
  // used from one thread only and takes no stream lock.
#if defined(__GLIBC__)
  std::ptrdiff_t room() const noexcept { return out_->_IO_write_end - out_->_IO_write_ptr; }
  char* buffer_end() const noexcept { return out_->_IO_write_ptr; }
  void written(std::size_t length) noexcept { out_->_IO_write_ptr += length; }
#else
  std::ptrdiff_t room() const noexcept { return 0; }
  char* buffer_end() const noexcept { return nullptr; }
  void written(std::size_t) noexcept {}
#endif

  static constexpr std::size_t buffer_size = 1 << 16;

  int in_;  // -1 for a fixed text
  std::FILE* out_;
  const char* next_;
  const char* end_;
  bool line_started_ = false;
  char buffer_[buffer_size];
};
