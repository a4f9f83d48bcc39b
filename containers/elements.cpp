#include "containers/elements.h"

#include <cstring>
#include <string_view>

#include "containers/console.h"

bool read_int(Console& console, int& value) {
  for (;;) {
    console.write("int-Zahl: ");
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

void print_int(Console& console, const int& value) { console.write_int_line(value); }

bool read_book(Console& console, Book& book) {
  console.write("Titel: ");
  console.discard_pending();
  if (!console.read_line(book.title, sizeof book.title)) return false;
  console.write("Autor: ");
  return console.read_line(book.author, sizeof book.author);
}

// Form A is "Autor: %s\nTitel: %s\n\n" with the author and the title, form B "%s / %s\n" with
// the title and the author. The text is put together where it goes (see Console::reserve). A
// field is copied whole, a copy of fixed size, and counts up to its zero byte.
void print_book(Console& console, const Book& book, BookForm form) {
  char text[2 * Book::field_size + 16];
  char* const line = console.reserve(sizeof text, text);
  std::size_t length = 0;
  const auto add_text = [&](std::string_view piece) {
    std::memcpy(line + length, piece.data(), piece.size());
    length += piece.size();
  };
  const auto add_field = [&](const char(&field)[Book::field_size]) {
    std::memcpy(line + length, field, sizeof field);
    length += strnlen(field, sizeof field);
  };
  if (form == BookForm::a) {
    add_text("Autor: ");
    add_field(book.author);
    add_text("\nTitel: ");
    add_field(book.title);
    add_text("\n\n");
  } else {
    add_field(book.title);
    add_text(" / ");
    add_field(book.author);
    add_text("\n");
  }
  console.commit(line, length);
}
