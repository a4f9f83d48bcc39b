#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "conex/common/compiler.h"
#include "conex/common/standard_output.h"
#include "conex/console/decimal.h"

namespace conex {

// The console of a menu program: standard input read through a buffer by the rules of the
// dialogue, and output gathered in a buffer of its own and handed to an output descriptor in
// large pieces (raw_io::write_all, which waits on a descriptor left non-blocking).
//
// Input is taken line by line as typed at a terminal, whatever the source. `discard_pending`
// throws away the rest of the current line, line end included, once any character of that line
// has been looked at (consumed, or peeked at and left); after a consumed line end, or before
// anything was read, it throws away nothing. Before every read that may wait, the output is
// handed over, so a prompt is visible before the program waits for its answer; input already
// buffered costs no system call.
//
// The end of the input is final: once a read has found it, no read is made again, so that one
// Ctrl-D at a terminal ends the input for good. A read error ends the input too, and is
// remembered with its reason; an element that it cut short counts for nothing. The first failed
// hand-over is remembered with the reason the failing call gave; output after it is dropped, and a
// read error after it is not remembered, so that only the first failure counts.
//
// Two parts: ConsoleBuffers holds the buffers, the descriptors and their status; a Console is
// a small value, its positions in those buffers, with the reading and writing. A loop keeps its
// Console in a local variable whose address is never taken, so that the compiler can keep the
// positions in registers: a byte stored through a pointer could, as far as the compiler knows,
// change any object whose address is known elsewhere, and the positions would be loaded again
// after every byte written. The slow paths therefore run on a copy, which then replaces the
// console. A ConsoleBuffers serves one Console, from its start.

class ConsoleBuffers {
 public:
  // Reads the file descriptor `in` and writes to the file descriptor `out`.
  ConsoleBuffers(int in, int out) noexcept;
  // Reads the given text, which must outlive the buffers, as if it came from a file, then
  // meets the end of input (for tests and fuzzing).
  ConsoleBuffers(std::string_view input, int out) noexcept;
  ConsoleBuffers(const ConsoleBuffers&) = delete;
  ConsoleBuffers& operator=(const ConsoleBuffers&) = delete;

  const StreamStatus& output_status() const noexcept { return output_status_; }
  const StreamStatus& input_status() const noexcept { return input_status_; }

  // Hands over the output up to where the console last recorded its end (Console::record_output),
  // for a program that ends from inside a step: the out-of-memory stop.
  void hand_over_recorded() noexcept { hand_over(recorded_end_); }

 private:
  friend class Console;

  // Reads more input into the input buffer: the number of bytes read, 0 or less once the input
  // has ended, by its end or by a read error. Before a read that may wait, the output up to
  // `output_end` is handed over and `output_end` set back to the buffer's start.
  long refill(char*& output_end);
  // Hands over the output buffer up to `end`.
  void hand_over(const char* end) noexcept;
  void hand_over_bytes(const char* bytes, std::size_t size) noexcept;

  static constexpr std::size_t buffer_size = 1 << 16;

  int in_;                 // -1 for a fixed text
  std::string_view text_;  // what is left of a fixed text
  int out_;
  StreamStatus output_status_;
  StreamStatus input_status_;
  bool input_ended_ = false;
  char* recorded_end_;
  // The bytes read, the zero byte after them, and room to read a word of eight bytes from any
  // of them; all set, so that no word holds an indeterminate byte.
  char input_[buffer_size + 8];
  char output_[buffer_size];
};

// A program may keep its buffers in static storage: nothing then runs at its end.
static_assert(std::is_trivially_destructible_v<ConsoleBuffers>);
// One set of buffers serves one console: they are neither copied nor assigned.
static_assert(!std::is_copy_constructible_v<ConsoleBuffers> &&
              !std::is_copy_assignable_v<ConsoleBuffers>);

class Console {
 public:
  // What get and peek give once the input has ended.
  static constexpr int no_byte = -1;

  // The outcome of reading a decimal integer: number, not_a_number or end_of_input, never
  // incomplete.
  using Scan = decimal::Scan;

  // At the start of the buffers' input and output.
  explicit Console(ConsoleBuffers& buffers) noexcept
      : buffers_(&buffers),
        next_(buffers.input_),
        end_(buffers.input_),
        output_end_(buffers.output_) {}

  // The next byte as 0 to 255, consumed; no_byte when the input has ended.
  int get() {
    if (next_ == end_ && !refill()) return no_byte;
    const auto byte = static_cast<unsigned char>(*next_++);
    line_started_ = byte != '\n';
    return byte;
  }

  // The next byte as 0 to 255, left in the input; no_byte when the input has ended.
  int peek() {
    if (next_ == end_ && !refill()) return no_byte;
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
    on_copy([](Console& copy) { copy.discard_rest_of_line(); });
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
    return on_copy([=](Console& copy) { return copy.read_line_across_refills(field, size); });
  }

  // Reads an optionally signed decimal integer after white space, as "%d" does, leaving the
  // first byte that cannot continue it. A number outside the range of int, or a sign that
  // nothing follows, is not a number.
  Scan scan_int(int& value);

  void write(std::string_view text) {
    if (text.size() > room()) {
      on_copy([text](Console& copy) { copy.write_past_buffer(text); });
      return;
    }
    std::memcpy(output_end_, text.data(), text.size());
    output_end_ += text.size();
  }

  // Direct output for the element routines: room for `size` bytes (at most 256) at the end of
  // the output, to be followed by `commit_room` with the end of what was put there.
  char* room_for(std::size_t size) {
    if (size > room()) hand_over();
    return output_end_;
  }
  // Takes the bytes put into the room up to `end` as written.
  void commit_room(char* end) noexcept { output_end_ = end; }

  // Hands everything written so far to the output descriptor.
  void hand_over() noexcept {
    buffers_->hand_over(output_end_);
    output_end_ = buffers_->output_;
  }

  // Lets the buffers know where the output ends now, so that an end of the program from inside
  // the next step can still hand it over (ConsoleBuffers::hand_over_recorded).
  void record_output() noexcept { buffers_->recorded_end_ = output_end_; }

  bool output_failed() const noexcept { return buffers_->output_status_.failed; }

 private:
  // Copies are made only for the slow paths: two consoles over one ConsoleBuffers would each
  // take input that the other never sees.
  Console(const Console&) = default;
  Console& operator=(const Console&) = default;

  // Runs `slow` on a copy of this console, which then replaces it (see above).
  template <class Slow>
  auto on_copy(Slow slow) -> decltype(slow(std::declval<Console&>())) {
    Console copy = *this;
    if constexpr (std::is_void_v<decltype(slow(copy))>) {
      slow(copy);
      *this = copy;
    } else {
      const auto result = slow(copy);
      *this = copy;
      return result;
    }
  }

  bool refill() {
    return on_copy([](Console& copy) { return copy.fill(); });
  }
  Scan scan_across_refills(int& value) {
    return on_copy([&value](Console& copy) { return copy.scan_int_across_refills(value); });
  }

  // The slow paths, which only ever run on a copy.
  bool fill();
  void discard_rest_of_line();
  void write_past_buffer(std::string_view text);
  bool read_line_across_refills(char* field, std::size_t size);
  Scan scan_int_across_refills(int& value);

  std::size_t room() const noexcept {
    return static_cast<std::size_t>(buffers_->output_ + ConsoleBuffers::buffer_size - output_end_);
  }

  ConsoleBuffers* buffers_;
  // The bytes read and not yet consumed, followed by a zero byte that ends every scan over
  // them (*end_ == '\0').
  const char* next_;
  const char* end_;
  char* output_end_;
  bool line_started_ = false;
};

// Most entries lie whole in the bytes already read: they are scanned there, and only an entry
// that reaches the end of those bytes is scanned again from its start, across refills.
CONEX_FORCE_INLINE Console::Scan Console::scan_int(int& value) {
  const decimal::ScanResult scan = decimal::scan_int(next_, end_);
  if (scan.scan == Scan::incomplete) return scan_across_refills(value);
  line_started_ = true;
  next_ = scan.stop;
  if (scan.scan == Scan::not_a_number) return Scan::not_a_number;
  value = scan.value;
  return Scan::number;
}

}  // namespace conex
