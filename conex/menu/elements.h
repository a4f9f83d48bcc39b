#pragma once

#include <cstddef>
#include <cstring>

#include "conex/console/console.h"
#include "conex/console/decimal.h"
#include "conex/containers/book.h"

namespace conex {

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

// The number in decimal, then its line end.
inline void print_int(Console& console, const int& value) {
  char* const end = decimal::put_int(console.reserve(decimal::int_room + 1), value);
  *end = '\n';
  console.commit(end + 1);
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
// byte counts; where that text ends. Every field holds a zero byte.
inline char* put_field(char* at, const char (&field)[Book::field_size]) noexcept {
  std::memcpy(at, field, Book::field_size);
  return at + (static_cast<const char*>(std::memchr(field, '\0', Book::field_size)) - field);
}

// Room for either form: both fields whole and the texts around them.
inline constexpr std::size_t longest_book = 2 * Book::field_size + 20;

}  // namespace book_output

inline void print_book(Console& console, const Book& book, BookForm form) {
  using book_output::put;
  using book_output::put_field;
  char* at = console.reserve(book_output::longest_book);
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
  console.commit(at);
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

}  // namespace conex
