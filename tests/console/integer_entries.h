#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "conex/console/console.h"
#include "conex/console/decimal.h"
#include "tests/support/escaped.h"

namespace conex {

// An integer entry and what each layer makes of it: the word scan, over the text as the bytes
// read (decimal::scan_int), and the console, over the text as its whole input. The same text can
// be incomplete for the one and a number for the other.
struct IntegerEntry {
  std::string text;
  decimal::Scan scanned;
  std::size_t stop;  // where the word scan stopped
  Console::Scan read;
  int value;      // when either outcome is a number
  int next_byte;  // what the console offers after its scan
};

// A text for a test's report: whole when short, else its length and its end.
inline std::string shown(const std::string& text) {
  if (text.size() <= 60) return '"' + escaped(text) + '"';
  return std::to_string(text.size()) + " bytes ending \"" + escaped(text.substr(text.size() - 40)) +
         '"';
}

inline void PrintTo(const IntegerEntry& entry, std::ostream* os) { *os << shown(entry.text); }

// The entries that both tests take, with the outcome of each layer.
inline const std::vector<IntegerEntry>& integer_entries() {
  using Word = decimal::Scan;
  using Read = Console::Scan;
  constexpr int none = Console::no_byte;
  static const std::vector<IntegerEntry> entries = {
      {"42\n", Word::number, 2, Read::number, 42, '\n'},
      {"+42\n", Word::number, 3, Read::number, 42, '\n'},
      {" \t\n+42 ", Word::number, 6, Read::number, 42, ' '},
      {"-7\n", Word::number, 2, Read::number, -7, '\n'},
      {"-7x", Word::number, 2, Read::number, -7, 'x'},
      {"   \t 9\n", Word::number, 6, Read::number, 9, '\n'},
      {"\n\n\r\n 5\n", Word::number, 6, Read::number, 5, '\n'},
      {"12abc\n", Word::number, 2, Read::number, 12, 'a'},
      {"0\n", Word::number, 1, Read::number, 0, '\n'},
      {"-0\n", Word::number, 2, Read::number, 0, '\n'},
      {"2147483647\n", Word::number, 10, Read::number, 2147483647, '\n'},
      {"-2147483648\n", Word::number, 11, Read::number, -2147483647 - 1, '\n'},
      {"2147483648\n", Word::not_a_number, 10, Read::not_a_number, 0, '\n'},
      {"-2147483649\n", Word::not_a_number, 11, Read::not_a_number, 0, '\n'},
      {"10000000000\n", Word::not_a_number, 11, Read::not_a_number, 0, '\n'},
      {"4294967338\n", Word::not_a_number, 10, Read::not_a_number, 0, '\n'},  // 2^32 + 42
      // 2^64 + 1 and 2^64 + 5, which read as 1 and 5 if only their value counted.
      {"18446744073709551617\n", Word::not_a_number, 20, Read::not_a_number, 0, '\n'},
      {"-18446744073709551621 ", Word::not_a_number, 21, Read::not_a_number, 0, ' '},
      {std::string(20, '9') + "x", Word::not_a_number, 20, Read::not_a_number, 0, 'x'},
      {std::string(50, '9') + "\n", Word::not_a_number, 50, Read::not_a_number, 0, '\n'},
      {std::string(30, '0') + "17 ", Word::number, 32, Read::number, 17, ' '},
      {std::string(40, '0') + "2147483647\n", Word::number, 50, Read::number, 2147483647, '\n'},
      // Runs of digits that end at each byte of a word of eight, or just past one, and the bytes
      // on either side of the digits.
      {"1234567\n", Word::number, 7, Read::number, 1234567, '\n'},
      {"12345678\n", Word::number, 8, Read::number, 12345678, '\n'},
      {"123456789\n", Word::number, 9, Read::number, 123456789, '\n'},
      {"0000000012345678/", Word::number, 16, Read::number, 12345678, '/'},
      {"7:", Word::number, 1, Read::number, 7, ':'},
      {"86/", Word::number, 2, Read::number, 86, '/'},
      {"5\xB9", Word::number, 1, Read::number, 5, 0xB9},
      {"4\xFF"
       "3",
       Word::number, 1, Read::number, 4, 0xFF},
      {std::string("3\0"
                   "2",
                   3),
       Word::number, 1, Read::number, 3, 0},
      // No digit where one must be.
      {"abc", Word::not_a_number, 0, Read::not_a_number, 0, 'a'},
      {"abc\n", Word::not_a_number, 0, Read::not_a_number, 0, 'a'},
      {"- 5", Word::not_a_number, 1, Read::not_a_number, 0, ' '},
      {"- 5\n", Word::not_a_number, 1, Read::not_a_number, 0, ' '},
      {"--5", Word::not_a_number, 1, Read::not_a_number, 0, '-'},
      {"--5\n", Word::not_a_number, 1, Read::not_a_number, 0, '-'},
      {"+\n", Word::not_a_number, 1, Read::not_a_number, 0, '\n'},
      {"-\n", Word::not_a_number, 1, Read::not_a_number, 0, '\n'},
      // Texts that end where the entry could go on: incomplete for the word scan however far it
      // got, and for the console ended by the end of the input.
      {"", Word::incomplete, 0, Read::end_of_input, 0, none},
      {"  \n ", Word::incomplete, 4, Read::end_of_input, 0, none},
      {"-", Word::incomplete, 1, Read::not_a_number, 0, none},
      {"+", Word::incomplete, 1, Read::not_a_number, 0, none},
      {" \n -", Word::incomplete, 4, Read::not_a_number, 0, none},
      {"0", Word::incomplete, 1, Read::number, 0, none},
      {"000", Word::incomplete, 3, Read::number, 0, none},
      {"00000000", Word::incomplete, 8, Read::number, 0, none},
      {"007", Word::incomplete, 3, Read::number, 7, none},
      {"12", Word::incomplete, 2, Read::number, 12, none},
      {"00000000000000001", Word::incomplete, 17, Read::number, 1, none},
      {"-1234567890", Word::incomplete, 11, Read::number, -1234567890, none},
      {"-2147483648", Word::incomplete, 11, Read::number, -2147483647 - 1, none},
      {"2147483648", Word::incomplete, 10, Read::not_a_number, 0, none},
      {"9876543210123456", Word::incomplete, 16, Read::not_a_number, 0, none},
      {"18446744073709551617", Word::incomplete, 20, Read::not_a_number, 0, none},
      {"-18446744073709551621", Word::incomplete, 21, Read::not_a_number, 0, none},
      {std::string(50, '9'), Word::incomplete, 50, Read::not_a_number, 0, none},
  };
  return entries;
}

// Where a scan of a whole text ends, the text's end being the end of the input: the outcome, the
// value, and the offset of the stop.
struct Outcome {
  Console::Scan scan;
  int value;
  std::size_t stop;
};

// The plain form of the scan: byte by byte, as "%d" reads, blanks, an optional sign, then digits,
// whose value is held up to just past the range of int, so that no number of any length wraps
// around into that range.
inline Outcome scan_byte_by_byte(const std::string& text) {
  constexpr std::uint64_t past_int = std::uint64_t{2147483648} + 1;
  std::size_t at = 0;
  const auto look = [&text, &at] {
    return at < text.size() ? static_cast<unsigned char>(text[at]) : -1;
  };
  int byte = look();
  for (; decimal::is_space(byte); byte = look()) ++at;
  if (byte == -1) return {Console::Scan::end_of_input, 0, at};
  const bool negative = byte == '-';
  if (negative || byte == '+') {
    ++at;
    byte = look();
  }
  bool any_digit = false;
  std::uint64_t magnitude = 0;
  for (; decimal::is_digit(byte); byte = look()) {
    ++at;
    any_digit = true;
    magnitude = std::min(magnitude * 10 + static_cast<unsigned>(byte - '0'), past_int);
  }
  int value = 0;
  if (!any_digit || !decimal::to_int(negative, magnitude, value)) {
    return {Console::Scan::not_a_number, 0, at};
  }
  return {Console::Scan::number, value, at};
}

// Entries complete and cut short by the end, of every width up to 21 digits, with leading zeros,
// blanks and either sign, and each of the bytes next to the digits after them.
inline std::vector<std::string> generated_entries() {
  std::vector<std::string> texts = {"",    "  \n ", "-", "+",  " \t-", "0",  "-0",
                                    "--5", "- 5",   "x", "\v", "\x80", "000"};
  const std::string digits = "184467440737095516178";
  for (std::size_t width = 1; width <= digits.size(); ++width) {
    for (const char* before : {"", " \n", "\t-", "+000", "-00000000"}) {
      for (const char* after : {"", "\n", "/", ":", "a", "\x80", "\xFF"}) {
        texts.push_back(before + digits.substr(0, width) + after);
      }
    }
  }
  for (const char* text : {"2147483647", "-2147483648", "2147483648", "-2147483649",
                           "18446744073709551621", "-18446744073709551617", "1000000007"}) {
    texts.push_back(text);
    texts.push_back(std::string(30, '0') + text);
  }
  texts.push_back(std::string(30, '9') + "1");
  return texts;
}

}  // namespace conex
