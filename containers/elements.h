#pragma once

#include "containers/book.h"
#include "containers/element_kind.h"

// Console input and output of the two element kinds. The readers write their prompt, discard
// the pending input and read one element; they return false, having stored nothing, when the
// input ends before an element was read.
bool read_int(Console& console, int& value);
void print_int(Console& console, const int& value);

// Book print forms: A, the author, the title and an empty line; B, "title / author" on one line.
enum class BookForm { a, b };

bool read_book(Console& console, Book& book);
void print_book(Console& console, const Book& book, BookForm form);

inline constexpr ElementKind<int> integers{read_int, print_int};
inline constexpr ElementKind<Book> books_form_a{
    read_book, [](Console& console, const Book& book) { print_book(console, book, BookForm::a); }};
inline constexpr ElementKind<Book> books_form_b{
    read_book, [](Console& console, const Book& book) { print_book(console, book, BookForm::b); }};
