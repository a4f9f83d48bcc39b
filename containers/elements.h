#pragma once

#include <cstddef>
#include <cstring>
#include <limits>

#include "containers/book.h"
#include "containers/console.h"

// Console input and output of the two element kinds. The readers write their prompt, discard
// the pending input and read one element; they return false, the element not complete, when
// the input ends before it was read. The printers write one element, line end included.

inline bool read_int(Console& console, int& value) {
  for (;;) {
    console.write("int-Zahl: ");
    console.discard_pending();
    const Console::Scan scan = console.scan_int(value);
    if (scan != Console::Scan::not_a_number) return scan == Console::Scan::number;
  }
}

namespace int_output {

// The two digits of each number from 0 to 99, in turn.
inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The most bytes a number takes with its line end: a sign, ten digits, the line end.
inline constexpr std::size_t longest = 12;

inline constexpr unsigned powers_of_ten[] = {1,      10,      100,      1000,      10000,
                                             100000, 1000000, 10000000, 100000000, 1000000000};

// The number of bits up to the highest one set; 0 for 0.
constexpr int bit_width_by_shifts(unsigned value) noexcept {
  int bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

// The same for a number that is not 0, in one instruction where the compiler has one for it.
inline int bit_width(unsigned nonzero) noexcept {
#if defined(__GNUC__)
  return std::numeric_limits<unsigned>::digits - __builtin_clz(nonzero);
#else
  return bit_width_by_shifts(nonzero);
#endif
}

// The number of decimal digits of `magnitude`, without a branch on it: widths vary from number
// to number, and a branch on them would often be mispredicted. floor(bits * log10(2)), which
// bits * 1233 / 4096 gives for up to 32 bits, is the count or one less.
inline int decimal_digits(unsigned magnitude) noexcept {
  const unsigned nonzero = magnitude | 1;  // 0 has one digit, as 1 has
  const int at_least = (bit_width(nonzero) * 1233) >> 12;
  return at_least + static_cast<int>(nonzero >= powers_of_ten[at_least]);
}

}  // namespace int_output

// The digits are counted first, then put straight into the output from the last one backwards,
// two at a time.
inline void print_int(Console& console, const int& value) {
  using int_output::digit_pairs;
  const bool negative = value < 0;
  auto magnitude = static_cast<unsigned>(value);
  if (negative) magnitude = 0U - magnitude;
  char* const at = console.room_for(int_output::longest);
  *at = '-';  // counts only for a negative value
  char* const line_end = at + static_cast<int>(negative) + int_output::decimal_digits(magnitude);
  *line_end = '\n';
  char* digit = line_end;
  while (magnitude >= 100) {
    digit -= 2;
    std::memcpy(digit, &digit_pairs[2 * (magnitude % 100)], 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    std::memcpy(digit - 2, &digit_pairs[2 * magnitude], 2);
  } else {
    digit[-1] = static_cast<char>('0' + magnitude);
  }
  console.written(line_end + 1);
}

// The two print forms of a book.
enum class BookForm {
  author_title_block,  // "Autor: " and the author, "Titel: " and the title, an empty line
  title_author_line,   // the title, " / ", the author, on one line
};

inline bool read_book(Console& console, Book& book) {
  console.write("Titel: ");
  console.discard_pending();
  if (!console.read_line(book.title, sizeof book.title)) return false;
  console.write("Autor: ");
  return console.read_line(book.author, sizeof book.author);
}

namespace book_output {

// Puts a fixed text at `at`; where it ends.
template <std::size_t size>
char* put(char* at, const char (&text)[size]) noexcept {
  std::memcpy(at, text, size - 1);
  return at + size - 1;
}

// Puts a field at `at`, copied whole as a fixed block, of which only the text up to its zero
// byte counts; where that text ends.
inline char* put_field(char* at, const char (&field)[Book::field_size]) noexcept {
  std::memcpy(at, field, Book::field_size);
  const void* zero = std::memchr(field, '\0', Book::field_size);
  return at + (zero == nullptr ? Book::field_size : static_cast<const char*>(zero) - field);
}

// Room for either form: both fields whole and the texts around them.
inline constexpr std::size_t longest_book = 2 * Book::field_size + 20;

}  // namespace book_output

inline void print_book(Console& console, const Book& book, BookForm form) {
  using book_output::put;
  using book_output::put_field;
  char* at = console.room_for(book_output::longest_book);
  if (form == BookForm::author_title_block) {
    at = put(at, "Autor: ");
    at = put_field(at, book.author);
    at = put(at, "\nTitel: ");
    at = put_field(at, book.title);
    at = put(at, "\n\n");
  } else {
    at = put_field(at, book.title);
    at = put(at, " / ");
    at = put_field(at, book.author);
    at = put(at, "\n");
  }
  console.written(at);
}

// The element kinds the menu is built for: the element type with its reader and printer.
struct Integers {
  using Element = int;
  static bool read(Console& console, int& value) { return read_int(console, value); }
  static void print(Console& console, const int& value) { print_int(console, value); }
};

template <BookForm form>
struct Books {
  using Element = Book;
  static bool read(Console& console, Book& book) { return read_book(console, book); }
  static void print(Console& console, const Book& book) { print_book(console, book, form); }
};

inline constexpr Integers integers{};
inline constexpr Books<BookForm::author_title_block> books_as_blocks{};
inline constexpr Books<BookForm::title_author_line> books_as_lines{};
