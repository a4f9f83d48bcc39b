#include "containers/elements.h"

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

void print_int(Console& console, const int& value) { std::fprintf(console.out(), "%d\n", value); }

bool read_book(Console& console, Book& book) {
  console.write("Titel: ");
  console.discard_pending();
  if (!console.read_line(book.title, sizeof book.title)) return false;
  console.write("Autor: ");
  return console.read_line(book.author, sizeof book.author);
}

void print_book(Console& console, const Book& book, BookForm form) {
  if (form == BookForm::a) {
    std::fprintf(console.out(), "Autor: %s\nTitel: %s\n\n", book.author, book.title);
  } else {
    std::fprintf(console.out(), "%s / %s\n", book.title, book.author);
  }
}
