#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "conex/common/standard_streams.h"
#include "conex/console/decimal.h"

namespace conex {

// The console of a menu program: standard input read through a buffer by the rules of the
// dialogue, and output gathered in a buffer of its own and written to an output descriptor in
// large pieces (raw_io::write_all, which waits on a descriptor left non-blocking).
//
// Input is taken line by line as typed at a terminal, whatever the source. `discard_pending`
// throws away the rest of the current line, line end included, once any character of that line
// has been looked at (consumed, or looked at by a scan and left); after a consumed line end, or
// before anything was read, it throws away nothing. Before every read that may wait, the output
// is flushed, so a prompt is visible before the program waits for its answer; input already
// buffered costs no system call.
//
// The end of the input is final: once a read has found it, no read is made again, so that one
// Ctrl-D at a terminal ends the input for good. A read error ends the input too, and is
// remembered with its reason; an element that it cut short counts for nothing. The first failed
// flush is remembered with the reason the failing call gave; output after it is dropped, and a
// read error after it is not remembered, so that only the first failure counts.
//
// The positions in the buffers are members beside the buffers: the common steps are inline and
// touch only them, the refill of the input and the flush of the output are out of line.
class Console {
 public:
  // What get gives once the input has ended.
  static constexpr int no_byte = -1;

  // What scan_int found.
  enum class Scan {
    number,        // a number that fits an int, stored
    not_a_number,  // no digit where one must be, or a number outside the range of int
    end_of_input,  // the input ended before an entry began, or a read error cut one short
  };

  // Reads the file descriptor `in` and writes to the file descriptor `out`.
  Console(int in, int out) noexcept;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The next byte as 0 to 255, consumed; no_byte when the input has ended.
  int get() {
    if (next_ == end_ && !fill()) return no_byte;
    const auto byte = static_cast<unsigned char>(*next_++);
    line_started_ = byte != '\n';
    return byte;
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
  bool read_line(char* field, std::size_t size) {
    // Most lines end within the field's size of the bytes read: the field is then copied as one
    // block of its size, of which only the bytes before the zero byte count.
    if (static_cast<std::size_t>(end_ - next_) >= size) {
      const auto* line_end = static_cast<const char*>(std::memchr(next_, '\n', size));
      if (line_end != nullptr) {
        std::memcpy(field, next_, size);
        field[line_end - next_] = '\0';
        next_ = line_end + 1;
        line_started_ = false;
        return true;
      }
    }
    return read_line_across_refills(field, size);
  }

  // Reads an optionally signed decimal integer after white space, as "%d" does, leaving the
  // first byte that cannot continue it. A number outside the range of int, or a sign that
  // nothing follows, is not a number; `value` is set only for a number.
  Scan scan_int(int& value);

  void write(std::string_view text) {
    if (text.size() > room()) {
      write_past_buffer(text);
      return;
    }
    std::memcpy(output_end_, text.data(), text.size());
    output_end_ += text.size();
  }

  // Direct output for the element routines: room for `size` bytes (at most 256) at the end of
  // the output, to be followed by `commit` with the end of what was put there.
  char* reserve(std::size_t size) {
    if (size > room()) flush();
    return output_end_;
  }
  // Takes the bytes put into the reserved room up to `end` as written.
  void commit(char* end) noexcept { output_end_ = end; }

  // Writes everything written so far to the output descriptor.
  void flush() noexcept;

  bool output_failed() const noexcept { return output_status_.failed; }
  const StreamStatus& output_status() const noexcept { return output_status_; }
  const StreamStatus& input_status() const noexcept { return input_status_; }

 private:
  // Reads more input into the input buffer, after a flush: false once the input has ended, by
  // its end or by a read error.
  bool fill();
  // The next byte as get gives it, left in the input.
  int peek() {
    if (next_ == end_ && !fill()) return no_byte;
    return static_cast<unsigned char>(*next_);
  }
  void discard_rest_of_line();
  void write_past_buffer(std::string_view text);
  void write_bytes(const char* bytes, std::size_t size) noexcept;
  bool read_line_across_refills(char* field, std::size_t size);
  Scan scan_int_across_refills(int& value);

  static constexpr std::size_t buffer_size = 1 << 16;

  std::size_t room() const noexcept {
    return static_cast<std::size_t>(output_ + buffer_size - output_end_);
  }

  int in_;
  int out_;
  StreamStatus output_status_;
  StreamStatus input_status_;
  bool input_ended_ = false;
  bool line_started_ = false;
  // The bytes read and not yet consumed.
  const char* next_;
  const char* end_;
  char* output_end_;
  // The bytes read, then the decimal::scan_padding bytes that the word scan may read past them:
  // the zero byte at end_, which each read puts there (the zeroing of the array, before the
  // first), and seven more, which an earlier read or that zeroing has set.
  char input_[buffer_size + decimal::scan_padding];
  // Last, so that a write past it would show beyond the object.
  char output_[buffer_size];
};

// A program may keep its console in static storage: nothing then runs at its end.
static_assert(std::is_trivially_destructible_v<Console>);

// Most entries lie whole in the bytes read and are scanned there, eight digits at a time. One
// that reaches the end of those bytes, as one not read yet does, is read again from its start a
// byte at a time across refills: rare from a file (about one entry in 64 KiB of input), the rule
// at a terminal, whose every read brings one line.
inline Console::Scan Console::scan_int(int& value) {
  const decimal::ScanResult scan = decimal::scan_int(next_, end_);
  if (scan.scan == decimal::Scan::incomplete) return scan_int_across_refills(value);
  line_started_ = true;
  next_ = scan.stop;
  if (scan.scan == decimal::Scan::not_a_number) return Scan::not_a_number;
  value = scan.value;
  return Scan::number;
}

}  // namespace conex
