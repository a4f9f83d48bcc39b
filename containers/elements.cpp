/*
 * Prompts for and reads integers and books, and prints them, all through the console's buffers.
 * The readers return false when input ends too early, by which time a book's title may already be
 * stored.
 */
#include "containers/elements.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "containers/console.h"

bool read_int(Console& console, int& value) {
  for (;;) {
    console.write("int-Zahl: ");
    // Drops what the last answer left on its line; otherwise a byte rejected by scan_int would be
    // scanned again without end.
    console.discard_pending();
    switch (console.scan_int(value)) {
      case Console::Scan::number:
        return true;
      case Console::Scan::end_of_input:
        return false;
      case Console::Scan::not_a_number:
        break;
    }
  }
}

void print_int(Console& console, const int& value) {
  char line[16];
  // The longest value, -2147483648, takes 11 of the 15 bytes offered; the last is kept for the
  // line end.
  char* const end = std::to_chars(line, line + sizeof line - 1, value).ptr;
  *end = '\n';
  console.write(std::string_view(line, static_cast<std::size_t>(end + 1 - line)));
}

bool read_book(Console& console, Book& book) {
  console.write("Titel: ");
  console.discard_pending();
  if (!console.read_line(book.title, sizeof book.title)) return false;
  // No discard is needed here, as read_line has consumed the whole title line.
  console.write("Autor: ");
  return console.read_line(book.author, sizeof book.author);
}

namespace {

// The text of a field: its bytes up to the zero byte.
std::string_view text_of(const char (&field)[Book::field_size]) {
  // The bounded search keeps a field without a zero byte from being read past its end.
  return std::string_view(field, strnlen(field, sizeof field));
}

}  // namespace

void print_book(Console& console, const Book& book, BookForm form) {
  if (form == BookForm::a) {
    console.write("Autor: ");
    console.write(text_of(book.author));
    console.write("\nTitel: ");
    console.write(text_of(book.title));
    console.write("\n\n");
  } else {
    console.write(text_of(book.title));
    console.write(" / ");
    console.write(text_of(book.author));
    console.write("\n");
  }
}
