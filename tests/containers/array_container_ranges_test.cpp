/*
 * Most of the checking here happens at compile time: instantiating one function template per
 * container type evaluates a list of concept assertions, so a broken iterator stops the build
 * instead of failing a test. The single runtime test then fills two containers in opposite orders
 * and runs range algorithms over const references to them. Books carry their id as decimal text in
 * the title, which a pair of helpers writes and reads back.
 */
#if __cplusplus < 202002L
#error "the container concept checks need C++20 or later"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <ranges>
#include <vector>

#include "conex/containers/book.h"
#include "conex/containers/conarr.h"
#include "conex/containers/tconarr2.h"

namespace conex {

// The array container classes as C++20 sees them: their iterators and the containers themselves,
// mutable and const, meet the iterator and range concepts, and the range algorithms take them.
namespace {

// The assertions depend on Container, so they are evaluated when a call instantiates the template;
// returning true lets that call stand inside a static_assert.
template <class Container>
constexpr bool checked() {
  using Iterator = typename Container::iterator;
  using ConstIterator = typename Container::const_iterator;
  using Value = typename Container::value_type;
  static_assert(std::forward_iterator<Iterator>);
  static_assert(std::forward_iterator<ConstIterator>);
  static_assert(std::indirectly_writable<Iterator, const Value&>);
  // Guards constness: a const_iterator that handed out a mutable reference would fail here.
  static_assert(!std::indirectly_writable<ConstIterator, const Value&>);
  static_assert(std::equality_comparable_with<Iterator, ConstIterator>);
  static_assert(std::sentinel_for<ConstIterator, Iterator>);
  static_assert(std::ranges::forward_range<Container>);
  static_assert(std::ranges::forward_range<const Container>);
  static_assert(std::ranges::common_range<Container>);
  static_assert(std::ranges::common_range<const Container>);
  static_assert(std::ranges::sized_range<Container>);
  static_assert(std::ranges::sized_range<const Container>);
  static_assert(std::same_as<std::ranges::iterator_t<Container>, Iterator>);
  static_assert(std::same_as<std::ranges::iterator_t<const Container>, ConstIterator>);
  static_assert(std::same_as<std::ranges::range_reference_t<const Container>, const Value&>);
  return true;
}

static_assert(checked<TConArr>());
static_assert(checked<ConArr<int>>());
static_assert(checked<ConArr<Book>>());

Book book(int id) {
  Book made{};
  std::snprintf(made.title, sizeof made.title, "%d", id);
  return made;
}

int id_of(const Book& made) { return std::atoi(made.title); }

TEST(ArrayContainerRanges, TakeTheRangeAlgorithms) {
  TConArr numbers;
  ConArr<Book> books;
  // Twelve elements pass the first grow step of ten, so the algorithms walk a block that has
  // grown.
  for (int id = 1; id <= 12; ++id) {
    numbers.push_front(id);
    books.push_back(book(id));
  }
  const TConArr& numbers_view = numbers;
  const ConArr<Book>& books_view = books;
  EXPECT_EQ(std::ranges::size(numbers_view), 12u);
  EXPECT_EQ(std::ranges::distance(books_view), 12);
  // Pushing at the front leaves 12, 11, 10, 9, ..., so 9 is at offset 3; the books run upwards
  // from 1, so theirs is at 8.
  EXPECT_EQ(std::ranges::distance(numbers_view.begin(), std::ranges::find(numbers_view, 9)), 3);
  // The projection id_of turns each book into its int id before the comparison with 9.
  EXPECT_EQ(std::ranges::distance(books_view.begin(), std::ranges::find(books_view, 9, id_of)), 8);
  EXPECT_EQ(std::ranges::count_if(numbers_view, [](int n) { return n % 3 == 0; }), 4);
  EXPECT_EQ(id_of(*std::ranges::max_element(books_view, {}, id_of)), 12);
  std::vector<int> odd;
  std::ranges::copy_if(numbers_view, std::back_inserter(odd), [](int n) { return n % 2 == 1; });
  EXPECT_EQ(odd, (std::vector<int>{11, 9, 7, 5, 3, 1}));
  // Writes through the mutable iterators; numbers_view refers to the same container and sees the
  // change.
  std::ranges::fill(numbers, 7);
  EXPECT_EQ(std::ranges::count(numbers_view, 7), 12);
}

}  // namespace

}  // namespace conex
