#pragma once

#include <cstddef>
#include <cstring>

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

// A block that holds a number and its line end, and the bytes after them that are copied along.
inline constexpr std::size_t block_size = 16;

}  // namespace int_output

// The digits are made from the last one backwards, two at a time, in front of the line end; the
// block from the first of them is then copied whole, and only the number's bytes count.
inline void print_int(Console& console, const int& value) {
  using int_output::digit_pairs;
  char block[12 + int_output::block_size] = {};
  char* const line_end = block + 11;  // room for a sign and ten digits in front
  *line_end = '\n';
  char* first = line_end;
  const bool negative = value < 0;
  auto magnitude = static_cast<unsigned>(value);
  if (negative) magnitude = 0U - magnitude;
  while (magnitude >= 100) {
    first -= 2;
    std::memcpy(first, &digit_pairs[2 * (magnitude % 100)], 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    first -= 2;
    std::memcpy(first, &digit_pairs[2 * magnitude], 2);
  } else {
    *--first = static_cast<char>('0' + magnitude);
  }
  // The sign is put in front in any case, and counts only for a negative value.
  first[-1] = '-';
  first -= static_cast<int>(negative);
  char* const at = console.room_for(int_output::block_size);
  std::memcpy(at, first, int_output::block_size);
  console.written(at + (line_end + 1 - first));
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
