// The part of another project's program that uses the installed or embedded library as any user
// would: each offered type once, through the include line that every way of getting it shares.
// main.cpp calls it, from the same program or through a shared library of the project's own.

#include <conex/character_sets/character_set.h>
#include <conex/containers/book.h>
#include <conex/containers/conarr.h>
#include <conex/dates/german_date.h>

#include <algorithm>
#include <cstring>
#include <iostream>

namespace {

conex::Book book(const char* title, const char* author) {
  conex::Book made{};
  std::strncpy(made.title, title, conex::Book::field_size - 1);
  std::strncpy(made.author, author, conex::Book::field_size - 1);
  return made;
}

const conex::Book* by_author(const conex::ConArr<conex::Book>& shelf, const char* author) {
  const auto found = std::find_if(shelf.begin(), shelf.end(), [author](const conex::Book& b) {
    return std::strcmp(b.author, author) == 0;
  });
  return found == shelf.end() ? nullptr : &*found;
}

}  // namespace

int run_consumer();

int run_consumer() {
  const conex::CharacterSet vowels("AEIOU");
  const conex::CharacterSet word("CONSUMER");
  std::cout << "vowels in the word: " << (vowels * word) << '\n';
  std::cout << "word has 'M': " << word.contains('M') << '\n';

  const conex::GermanDate date(3, 10, 1990);
  std::cout << "short: " << date << '\n';
  conex::GermanDate::set_long_form(true);
  std::cout << "long: " << date << '\n';

  conex::ConArr<conex::Book> shelf;
  shelf.push_back(book("Effi Briest", "Fontane"));
  shelf.push_back(book("Der Prozess", "Kafka"));
  shelf.push_front(book("Faust", "Goethe"));
  for (const conex::Book& each : shelf) std::cout << each.title << " / " << each.author << '\n';
  const conex::ConArr<conex::Book>& view = shelf;
  const conex::Book* kafka = by_author(view, "Kafka");
  std::cout << "by Kafka: " << (kafka != nullptr ? kafka->title : "none") << '\n';
  std::cout << "first and last: " << view.front().title << ", " << view.back().title << '\n';
  // Built with -Werror and none of the library's warning flags: a C-style cast, which the
  // library's own -Wold-style-cast would refuse, shows that its flags stay its own.
  std::cout << "books: " << (int)shelf.size() << '\n';
  return 0;
}
