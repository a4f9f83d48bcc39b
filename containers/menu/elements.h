#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/compiler.h"
#include "console/byte_words.h"
#include "console/console.h"
#include "containers/book.h"

// Console input and output of the two element kinds. The readers write their prompt, discard
// the pending input and read one element; they return false, the element not complete, when
// the input ends before it was read. The printers write one element, line end included.

CONSOLE_INLINE bool read_int(Console& console, int& value) {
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

// The most bytes a number takes with its line end: a sign, ten digits, the line end. The words
// of eight digits put never reach past them.
inline constexpr std::size_t longest = 12;

// The number of decimal digits of `magnitude`, without a branch on it: widths vary from number
// to number, and a branch on them would often be mispredicted. floor(bits * log10(2)), which
// bits * 1233 / 4096 gives for up to 32 bits, is the count or one less.
inline int decimal_digits(unsigned magnitude) noexcept {
  const unsigned nonzero = magnitude | 1;  // 0 has one digit, as 1 has
  const int at_least = (bits::width(nonzero) * 1233) >> 12;
  return at_least + static_cast<int>(nonzero >= console_bytes::powers_of_ten[at_least]);
}

}  // namespace int_output

// The digits are counted first, and the last eight made in one word, which is put in place with
// its leading zeros shifted out; a number of nine or ten digits has its first ones put before.
CONSOLE_INLINE void print_int(Console& console, const int& value) {
  using namespace int_output;
  using byte_words::put_eight_bytes;
  const bool negative = value < 0;
  auto magnitude = static_cast<unsigned>(value);
  if (negative) magnitude = 0U - magnitude;
  char* const at = console.room_for(longest);
  *at = '-';  // counts only for a negative value
  char* const first = at + static_cast<int>(negative);
  const int count = decimal_digits(magnitude);
  const std::uint64_t last_eight = byte_words::eight_digits(magnitude % 100000000);
  if (count <= 8) {
    put_eight_bytes(first, last_eight >> (8 * (8 - count)));
  } else {
    const char* const first_two = &digit_pairs[2 * (magnitude / 100000000)];
    if (count == 10) {
      std::memcpy(first, first_two, 2);
    } else {
      *first = first_two[1];
    }
    put_eight_bytes(first + count - 8, last_eight);
  }
  first[count] = '\n';
  console.written(first + count + 1);
}

// The two print forms of a book.
enum class BookForm {
  author_title_block,  // "Autor: " and the author, "Titel: " and the title, an empty line
  title_author_line,   // the title, " / ", the author, on one line
};

CONSOLE_INLINE bool read_book(Console& console, Book& book) {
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
  return at + byte_words::find_byte(field, Book::field_size, '\0');
}

// Room for either form: both fields whole and the texts around them.
inline constexpr std::size_t longest_book = 2 * Book::field_size + 20;

}  // namespace book_output

CONSOLE_INLINE void print_book(Console& console, const Book& book, BookForm form) {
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
  CONSOLE_INLINE static bool read(Console& console, int& value) { return read_int(console, value); }
  CONSOLE_INLINE static void print(Console& console, const int& value) {
    print_int(console, value);
  }
};

template <BookForm form>
struct Books {
  using Element = Book;
  CONSOLE_INLINE static bool read(Console& console, Book& book) { return read_book(console, book); }
  CONSOLE_INLINE static void print(Console& console, const Book& book) {
    print_book(console, book, form);
  }
};

inline constexpr Integers integers{};
inline constexpr Books<BookForm::author_title_block> books_as_blocks{};
inline constexpr Books<BookForm::title_author_line> books_as_lines{};
