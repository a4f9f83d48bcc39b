#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "conex/containers/array_block.h"
#include "conex/containers/conarr.h"
#include "conex/containers/stops.h"
#include "conex/containers/tconarr2.h"
#include "conex/menu/tconarr_adapter.h"
#include "tests/containers/container_fields.h"

namespace conex {

// One suite for every array container: the two classes, the template over records and the
// module behind its adapter. Each element is made from a number, its id, and read back to it.
namespace {

int id_of(int value) { return value; }
int id_of(const Book& book) { return std::atoi(book.title); }

template <class Element>
Element element(int id);

template <>
int element<int>(int id) {
  return id;
}

template <>
Book element<Book>(int id) {
  Book book;
  std::memset(&book, '~', sizeof book);  // bytes after the terminators must travel too
  std::snprintf(book.title, sizeof book.title, "%d", id);
  std::snprintf(book.author, sizeof book.author, "author %d", id);
  return book;
}

// A container class, whose fields its bytes give.
template <class C, class E, const char* Source>
struct ClassKind {
  using Container = C;
  using Element = E;
  static constexpr const char* source = Source;
  static int capacity(const Container& cont) { return fields_of(cont).capacity; }
  static const void* block(const Container& cont) { return fields_of(cont).elements; }
  static void reset() {}
};

constexpr char tconarr2_source[] = "tconarr2";
constexpr char conarr_source[] = "conarr";

using IntClass = ClassKind<TConArr, int, tconarr2_source>;
template <class E>
using Template = ClassKind<ConArr<E>, E, conarr_source>;

struct Module {
  using Container = TConArrModule;
  using Element = Book;
  static constexpr const char* source = "tconarr";
  static int capacity(const Container&) { return tconarr::capacity; }
  static const void* block(const Container&) { return tconarr::elements; }
  // The module's one container lives for the whole program; each test starts it afresh.
  static void reset() {
    std::free(tconarr::elements);
    tconarr::elements = nullptr;
    tconarr::capacity = tconarr::count = 0;
  }
};

// No container is copied or assigned: a copy would free the block that the original still
// holds.
template <class Container>
constexpr bool copyable =
    std::is_copy_constructible_v<Container> || std::is_copy_assignable_v<Container>;
static_assert(!copyable<TConArr>);
static_assert(!copyable<ConArr<int>>);
static_assert(!copyable<ConArr<Book>>);

template <class Kind>
class ArrayContainer : public testing::Test {
 protected:
  using Container = typename Kind::Container;
  using Element = typename Kind::Element;

  ArrayContainer() { Kind::reset(); }
  ~ArrayContainer() override { Kind::reset(); }

  void push_back(int id) { cont.push_back(element<Element>(id)); }
  void push_front(int id) { cont.push_front(element<Element>(id)); }
  void push_back_ids(int from, int to) {
    for (int id = from; id <= to; ++id) push_back(id);
  }

  std::vector<int> ids() {
    std::vector<int> result;
    for (auto show = cont.begin(); show != cont.end(); show++) result.push_back(id_of(*show));
    return result;
  }
  int capacity() const { return Kind::capacity(cont); }

  Container cont;
};

using Kinds = testing::Types<IntClass, Template<int>, Template<Book>, Module>;

// Numbers the kinds in the test names, in the order of Kinds: 0 tconarr2 of ints, 1 conarr of
// ints, 2 conarr of books, 3 the tconarr module. CTest's test names take a number only there;
// a failing test names its kind's type.
struct KindName {
  template <class Kind>
  static std::string GetName(int index) {
    return std::to_string(index);
  }
};

TYPED_TEST_SUITE(ArrayContainer, Kinds, KindName);

std::vector<int> range(int from, int to) {
  std::vector<int> result;
  for (int id = from; id <= to; ++id) result.push_back(id);
  return result;
}

TYPED_TEST(ArrayContainer, StartsEmptyWithoutABlock) {
  EXPECT_TRUE(this->cont.empty());
  EXPECT_FALSE(this->cont.begin() != this->cont.end());
  EXPECT_EQ(this->capacity(), 0);
  EXPECT_EQ(TypeParam::block(this->cont), nullptr);
  EXPECT_EQ(this->ids(), std::vector<int>{});
}

TYPED_TEST(ArrayContainer, GrowsByTenSlotsOnlyWhenFull) {
  this->push_back(1);
  EXPECT_EQ(this->capacity(), 10);
  const void* first_block = TypeParam::block(this->cont);
  this->push_back_ids(2, 10);
  EXPECT_EQ(this->capacity(), 10);
  EXPECT_EQ(TypeParam::block(this->cont), first_block);
  this->push_back(11);
  EXPECT_EQ(this->capacity(), 20);
  EXPECT_EQ(this->ids(), range(1, 11));
  this->push_back_ids(12, 21);
  EXPECT_EQ(this->capacity(), 30);
  EXPECT_EQ(this->ids(), range(1, 21));
}

TYPED_TEST(ArrayContainer, PushFrontOnAFullBlockGrowsThenShifts) {
  for (int id = 1; id <= 11; ++id) this->push_front(id);
  EXPECT_EQ(this->capacity(), 20);
  EXPECT_EQ(this->ids(), (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TYPED_TEST(ArrayContainer, KeepsOrderAcrossMixedPushes) {
  this->push_back(1);
  this->push_back(2);
  this->push_front(0);
  EXPECT_EQ(this->ids(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(id_of(this->cont.front()), 0);
  EXPECT_EQ(id_of(this->cont.back()), 2);
  EXPECT_FALSE(this->cont.empty());
}

TYPED_TEST(ArrayContainer, FrontAndBackOfOneElementAreTheSameElement) {
  this->push_front(7);
  EXPECT_EQ(&this->cont.front(), &this->cont.back());
}

TYPED_TEST(ArrayContainer, PopFrontMovesTheRestDown) {
  this->push_back_ids(0, 2);
  this->cont.pop_front();
  EXPECT_EQ(this->ids(), (std::vector<int>{1, 2}));
  EXPECT_EQ(id_of(this->cont.front()), 1);
}

TYPED_TEST(ArrayContainer, PopFrontOfAFullBlockKeepsTheRestInOrder) {
  this->push_back_ids(1, 10);
  this->cont.pop_front();
  EXPECT_EQ(this->ids(), range(2, 10));
  EXPECT_EQ(this->capacity(), 10);
}

// Moves at the front of every length, below the grow step and past it, in blocks of one to
// three grow steps.
TYPED_TEST(ArrayContainer, MovesAtTheFrontKeepTheOrderAtEveryCount) {
  for (int id = 25; id >= 1; --id) {
    this->push_front(id);
    ASSERT_EQ(this->ids(), range(id, 25));
  }
  for (int first = 2; first <= 26; ++first) {
    this->cont.pop_front();
    ASSERT_EQ(this->ids(), range(first, 25));
  }
}

TYPED_TEST(ArrayContainer, PopsKeepTheBlockForLaterPushes) {
  this->push_back_ids(0, 2);
  this->cont.pop_back();
  EXPECT_EQ(this->ids(), (std::vector<int>{0, 1}));
  this->push_back(5);
  EXPECT_EQ(this->ids(), (std::vector<int>{0, 1, 5}));
  const void* block = TypeParam::block(this->cont);
  while (!this->cont.empty()) this->cont.pop_front();
  EXPECT_EQ(this->capacity(), 10);
  EXPECT_FALSE(this->cont.begin() != this->cont.end());
  this->push_back_ids(1, 10);
  EXPECT_EQ(this->capacity(), 10);
  EXPECT_EQ(TypeParam::block(this->cont), block);
  EXPECT_EQ(this->ids(), range(1, 10));
}

TYPED_TEST(ArrayContainer, PostfixIncrementReturnsThePositionBeforeTheStep) {
  this->push_back_ids(1, 2);
  auto show = this->cont.begin();
  const auto before = show++;
  EXPECT_EQ(id_of(*before), 1);
  EXPECT_EQ(id_of(*show), 2);
  show++;
  EXPECT_FALSE(show != this->cont.end());
}

TYPED_TEST(ArrayContainer, StoresWholeCopiesIndependentOfTheSource) {
  auto value = element<typename TypeParam::Element>(3);
  this->cont.push_back(value);
  this->cont.push_front(value);
  value = element<typename TypeParam::Element>(4);
  EXPECT_EQ(std::memcmp(&this->cont.back(), &this->cont.front(), sizeof value), 0);
  const auto expected = element<typename TypeParam::Element>(3);
  EXPECT_EQ(std::memcmp(&this->cont.front(), &expected, sizeof expected), 0);
}

// An element of the container itself may be pushed even when the push grows and moves the block.
TYPED_TEST(ArrayContainer, PushesItsOwnElementsWhileGrowing) {
  this->push_back_ids(1, 10);
  this->cont.push_front(this->cont.back());
  EXPECT_EQ(this->capacity(), 20);
  this->push_back_ids(11, 19);
  this->cont.push_back(this->cont.front());
  EXPECT_EQ(this->capacity(), 30);
  std::vector<int> expected{10};
  for (int id = 1; id <= 19; ++id) expected.push_back(id);
  expected.push_back(10);
  EXPECT_EQ(this->ids(), expected);
}

// The shifts of the block's slots move the live slots as std::memmove does, at every count
// below the small-block limit, where they move a fixed block, and past it, in a block of the
// size the containers give (a multiple of the grow step, with a slot to spare for a shift up).
template <class Element>
class BlockShift : public testing::Test {
 protected:
  using Shift = void (*)(Element*, int) noexcept;

  // Shifts the `count` live slots of a fresh block with `shift`, and the same slots of a copy
  // with std::memmove by `offset` slots (1 up, -1 down); the live slots after the shift must
  // be the same.
  static void check(Shift shift, int count, int offset) {
    const int slots = (count / array_block::grow_step + 1) * array_block::grow_step;
    const auto bytes = static_cast<std::size_t>(slots) * sizeof(Element);
    auto* const block = static_cast<Element*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr);
    for (int slot = 0; slot < slots; ++slot) block[slot] = element<Element>(slot + 1);
    std::vector<Element> expected(block, block + slots);
    const int from = offset > 0 ? 0 : 1;
    std::memmove(&expected[static_cast<std::size_t>(from + offset)],
                 &expected[static_cast<std::size_t>(from)],
                 static_cast<std::size_t>(count) * sizeof(Element));
    shift(block, count);
    for (int slot = from + offset; slot < from + offset + count; ++slot) {
      EXPECT_EQ(
          std::memcmp(&block[slot], &expected[static_cast<std::size_t>(slot)], sizeof(Element)), 0)
          << "slot " << slot << " of " << count;
    }
    std::free(block);
  }
};

struct ElementName {
  template <class Element>
  static std::string GetName(int) {
    return std::is_same_v<Element, int> ? "int" : "book";
  }
};

using Elements = testing::Types<int, Book>;
TYPED_TEST_SUITE(BlockShift, Elements, ElementName);

TYPED_TEST(BlockShift, MovesTheLiveSlotsAsMemmoveDoesAtEveryCount) {
  for (int count = 0; count <= 2 * array_block::grow_step + 5; ++count) {
    TestFixture::check(array_block::shift_up<TypeParam>, count, 1);
    TestFixture::check(array_block::shift_down<TypeParam>, count, -1);
  }
}

// The container classes in code of their own: the standard algorithms and range-for over their
// iterators, and over a const container its const_iterators. The module's positions are plain
// pointers already; its adapter serves only the menu.
template <class Kind>
class ArrayContainerIteration : public ArrayContainer<Kind> {
 protected:
  using Element = typename Kind::Element;

  const typename Kind::Container& view() const { return this->cont; }

  static bool has_id(const Element& element, int id) { return id_of(element) == id; }
  static bool by_id(const Element& a, const Element& b) { return id_of(a) < id_of(b); }

  // std::find and std::replace where the element compares with ==; for a record, which does
  // not, the same by its id.
  template <class It>
  static It find(It first, It last, int id) {
    if constexpr (std::is_same_v<Element, int>) {
      return std::find(first, last, id);
    } else {
      return std::find_if(first, last,
                          [id](const Element& element) { return has_id(element, id); });
    }
  }
  template <class It>
  static void replace(It first, It last, int from, int to) {
    if constexpr (std::is_same_v<Element, int>) {
      std::replace(first, last, from, to);
    } else {
      std::replace_if(
          first, last, [from](const Element& e) { return has_id(e, from); }, element<Element>(to));
    }
  }
};

using ClassKinds = testing::Types<IntClass, Template<int>, Template<Book>>;
TYPED_TEST_SUITE(ArrayContainerIteration, ClassKinds, KindName);

TYPED_TEST(ArrayContainerIteration, IteratorsAreForwardIteratorsAndConstOnesReadOnly) {
  using Value = typename TypeParam::Element;
  using Mutable = typename TypeParam::Container&;
  using Const = const typename TypeParam::Container&;
  using Iterator = typename TypeParam::Container::iterator;
  using ConstIterator = typename TypeParam::Container::const_iterator;
  using Traits = std::iterator_traits<Iterator>;
  using ConstTraits = std::iterator_traits<ConstIterator>;
  static_assert(std::is_same_v<typename Traits::iterator_category, std::forward_iterator_tag>);
  static_assert(std::is_same_v<typename ConstTraits::iterator_category, std::forward_iterator_tag>);
  static_assert(std::is_same_v<typename Traits::value_type, Value>);
  static_assert(std::is_same_v<typename ConstTraits::value_type, Value>);
  static_assert(std::is_same_v<typename Traits::reference, Value&>);
  static_assert(std::is_same_v<typename ConstTraits::reference, const Value&>);
  static_assert(std::is_same_v<typename Traits::pointer, Value*>);
  static_assert(std::is_same_v<typename ConstTraits::pointer, const Value*>);
  static_assert(std::is_same_v<typename Traits::difference_type, std::ptrdiff_t>);
  static_assert(std::is_same_v<decltype(std::declval<Mutable>().begin()), Iterator>);
  static_assert(std::is_same_v<decltype(std::declval<Const>().begin()), ConstIterator>);
  static_assert(std::is_same_v<decltype(std::declval<Const>().end()), ConstIterator>);
  static_assert(std::is_same_v<decltype(std::declval<Mutable>().cbegin()), ConstIterator>);
  static_assert(std::is_same_v<decltype(std::declval<Mutable>().cend()), ConstIterator>);
  static_assert(std::is_same_v<decltype(*std::declval<Iterator>()), Value&>);
  static_assert(std::is_same_v<decltype(*std::declval<ConstIterator>()), const Value&>);
  static_assert(std::is_same_v<decltype(++std::declval<Iterator&>()), Iterator&>);
  static_assert(std::is_same_v<decltype(std::declval<Iterator&>()++), Iterator>);
  static_assert(std::is_convertible_v<Iterator, ConstIterator>);
  static_assert(!std::is_convertible_v<ConstIterator, Iterator>);
  // Only an iterator over the same element type converts, and only to const.
  using Other = std::conditional_t<std::is_same_v<Value, int>, Book, int>;
  static_assert(!std::is_constructible_v<ConstIterator, slot_iterator<Other>>);
  static_assert(!std::is_constructible_v<ConstIterator, slot_iterator<const Other>>);
  static_assert(!std::is_constructible_v<Iterator, slot_iterator<Other>>);
  static_assert(!std::is_constructible_v<Iterator, ConstIterator>);
  static_assert(std::is_nothrow_default_constructible_v<Iterator>);
  static_assert(std::is_trivially_copyable_v<Iterator>);
}

// A const container gives its front and back elements read-only: the same elements, after the
// same check.
TYPED_TEST(ArrayContainerIteration, ConstFrontAndBackAreTheElementsReadOnly) {
  using Value = typename TypeParam::Element;
  using Const = const typename TypeParam::Container&;
  static_assert(std::is_same_v<decltype(std::declval<Const>().front()), const Value&>);
  static_assert(std::is_same_v<decltype(std::declval<Const>().back()), const Value&>);
  this->push_back_ids(1, 12);
  this->push_front(0);
  EXPECT_EQ(&this->view().front(), &this->cont.front());
  EXPECT_EQ(&this->view().back(), &this->cont.back());
  EXPECT_EQ(id_of(this->view().front()), 0);
  EXPECT_EQ(id_of(this->view().back()), 12);
  this->cont.pop_back();
  this->cont.pop_front();
  EXPECT_EQ(id_of(this->view().front()), 1);
  EXPECT_EQ(id_of(this->view().back()), 11);
}

TYPED_TEST(ArrayContainerIteration, StepsComparesAndConvertsAtEveryPosition) {
  using Iterator = typename TypeParam::Container::iterator;
  using ConstIterator = typename TypeParam::Container::const_iterator;
  // A default-constructed iterator is null, as the positions of a container that never grew.
  EXPECT_TRUE(Iterator() == Iterator());
  EXPECT_TRUE(ConstIterator() == this->cont.begin());
  EXPECT_TRUE(this->view().end() == Iterator());
  this->push_back_ids(1, 3);
  Iterator at = this->cont.begin();
  for (int id = 1; id <= 3; ++id) {
    const ConstIterator same = at;
    EXPECT_TRUE(same == at && at == same) << id;
    EXPECT_FALSE(same != at || at != same) << id;
    EXPECT_EQ(at.operator->(), &*at) << id;
    EXPECT_EQ(id_of(*same), id);
    Iterator& stepped = ++at;
    EXPECT_EQ(&stepped, &at) << id;
    EXPECT_TRUE(same != at && at != same) << id;
    EXPECT_EQ(std::distance(ConstIterator(this->cont.begin()), ConstIterator(at)), id);
  }
  EXPECT_TRUE(at == this->cont.end());
  EXPECT_TRUE(this->view().end() == at);
  EXPECT_TRUE(this->view().begin() == this->cont.begin());
  EXPECT_TRUE(this->cont.cbegin() == this->cont.begin());
  EXPECT_TRUE(this->cont.cend() == this->cont.end());
}

// Seeded pushes and pops at both ends, against a deque of the same ids after each step, through
// the iterators, the const_iterators and range-for alike.
TYPED_TEST(ArrayContainerIteration, EqualsADequeAfterRandomPushesAndPops) {
  std::mt19937 random(18);
  std::deque<int> expected;
  const auto same_ids = TestFixture::has_id;
  for (int step = 0; step < 400; ++step) {
    const std::uint_fast32_t action = random() % 5;
    const int id = static_cast<int>(random() % 1000);
    if (action == 0 && !expected.empty()) {
      this->cont.pop_front();
      expected.pop_front();
    } else if (action == 1 && !expected.empty()) {
      this->cont.pop_back();
      expected.pop_back();
    } else if (action == 2) {
      this->push_front(id);
      expected.push_front(id);
    } else {
      this->push_back(id);
      expected.push_back(id);
    }
    ASSERT_TRUE(std::equal(this->cont.begin(), this->cont.end(), expected.begin(), expected.end(),
                           same_ids))
        << step;
    ASSERT_TRUE(std::equal(this->view().begin(), this->view().end(), expected.begin(),
                           expected.end(), same_ids))
        << step;
    ASSERT_EQ(this->view().size(), expected.size()) << step;
    ASSERT_EQ(std::distance(this->view().begin(), this->view().end()),
              static_cast<std::ptrdiff_t>(expected.size()))
        << step;
  }
  std::vector<int> walked;
  for (const auto& element : this->view()) walked.push_back(id_of(element));
  EXPECT_EQ(walked, std::vector<int>(expected.begin(), expected.end()));
}

TYPED_TEST(ArrayContainerIteration, FindsCountsAndPicksTheLeastThroughConstIterators) {
  // Past one grow step, with the least id and a repeated one in the second block.
  const std::vector<int> ids{5, 3, 8, 30, 9, 11, 7, 4, 12, 6, 3, 2, 10};
  for (const int id : ids) this->push_back(id);
  const auto& view = this->view();
  const auto begin = view.begin();
  const auto end = view.end();
  const struct {
    int id;
    std::ptrdiff_t position;  // of the first element with the id; the count when none has it
  } finds[] = {{5, 0}, {3, 1}, {10, 12}, {2, 11}, {1, 13}, {31, 13}};
  for (const auto& row : finds) {
    EXPECT_EQ(std::distance(begin, TestFixture::find(begin, end, row.id)), row.position) << row.id;
  }
  EXPECT_EQ(std::count_if(begin, end, [](const auto& e) { return id_of(e) % 2 == 1; }), 6);
  EXPECT_EQ(std::count_if(begin, end, [](const auto& e) { return id_of(e) == 3; }), 2);
  const auto least = std::min_element(begin, end, TestFixture::by_id);
  EXPECT_EQ(std::distance(begin, least), 11);
  EXPECT_EQ(id_of(*least), 2);
  EXPECT_EQ(view.size(), ids.size());
  EXPECT_EQ(this->ids(), ids);
}

TYPED_TEST(ArrayContainerIteration, WritesThroughTheIteratorsAndRangeFor) {
  this->push_back_ids(1, 4);
  this->push_back_ids(1, 8);
  TestFixture::replace(this->cont.begin(), this->cont.end(), 3, 30);
  EXPECT_EQ(this->ids(), (std::vector<int>{1, 2, 30, 4, 1, 2, 30, 4, 5, 6, 7, 8}));
  for (auto& stored : this->cont) stored = element<typename TypeParam::Element>(-id_of(stored));
  EXPECT_EQ(this->ids(), (std::vector<int>{-1, -2, -30, -4, -1, -2, -30, -4, -5, -6, -7, -8}));
}

// One or more digits, as the regular expressions of GoogleTest's death tests write them: its own
// simple ones (on Windows) know \d, POSIX extended ones a bracket expression.
#if GTEST_USES_SIMPLE_RE
constexpr char digits[] = "\\d+";
#else
constexpr char digits[] = "[0-9]+";
#endif

template <class Kind>
class ArrayContainerDeathTest : public ArrayContainer<Kind> {
 protected:
  std::string report() const {
    return std::string("^Assertion failed: count != 0, file ") + Kind::source + ", line " + digits +
           "\n$";
  }
};

TYPED_TEST_SUITE(ArrayContainerDeathTest, Kinds, KindName);

TYPED_TEST(ArrayContainerDeathTest, StopsWithTheReportOnAnEmptyContainer) {
  using testing::ExitedWithCode;
  EXPECT_EXIT(this->cont.pop_front(), ExitedWithCode(3), this->report());
  EXPECT_EXIT(this->cont.pop_back(), ExitedWithCode(3), this->report());
  EXPECT_EXIT(this->cont.front(), ExitedWithCode(3), this->report());
  EXPECT_EXIT(this->cont.back(), ExitedWithCode(3), this->report());
}

TYPED_TEST(ArrayContainerDeathTest, StopsOnceEmptiedAgain) {
  this->push_back(1);
  this->cont.pop_back();
  EXPECT_EXIT(this->cont.back(), testing::ExitedWithCode(3), this->report());
}

// A report longer than the 256 bytes the stop gathers it in, here through a long source name
// (a user's CONEX_REQUIRE may name a long condition or source), reaches standard error whole
// and once. Its text does not repeat, so that a part written twice or lost shows.
TEST(PreconditionDeathTest, WritesAReportLongerThanItsBufferWholeAndOnce) {
  std::string source = "source";
  for (int i = 0; i < 100; ++i) source += " w" + std::to_string(i);
  ASSERT_GT(source.size(), 300U);
  const bool held = false;
  EXPECT_EXIT(CONEX_REQUIRE(held, source.c_str()), testing::ExitedWithCode(3),
              "^Assertion failed: held, file " + source + ", line " + digits + "\n$");
}

template <class Kind>
class ConstArrayContainerDeathTest : public ArrayContainerDeathTest<Kind> {
 protected:
  const typename Kind::Container& view() const { return this->cont; }
};

TYPED_TEST_SUITE(ConstArrayContainerDeathTest, ClassKinds, KindName);

TYPED_TEST(ConstArrayContainerDeathTest, StopsWithTheReportOnAnEmptyConstContainer) {
  using testing::ExitedWithCode;
  EXPECT_EXIT(this->view().front(), ExitedWithCode(3), this->report());
  EXPECT_EXIT(this->view().back(), ExitedWithCode(3), this->report());
  this->push_back(1);
  this->cont.pop_front();
  EXPECT_EXIT(this->view().back(), ExitedWithCode(3), this->report());
}

// The growth guard, through the block's own functions: a block of more slots than the largest
// int, or of more bytes than the largest size_t, is never asked for; the growth fails and
// leaves the block as it was, and a push onto such a full block stops with the out-of-memory
// report.
template <class Element>
class BlockGrowthDeathTest : public testing::Test {
 protected:
  // Pretends that `size` elements fill the block, to reach sizes no test could push.
  void pretend_full(int size) { capacity = count = size; }

  Element* block = nullptr;
  int capacity = 0;
  int count = 0;
};

TYPED_TEST_SUITE(BlockGrowthDeathTest, Elements, ElementName);

TYPED_TEST(BlockGrowthDeathTest, RefusesToGrowPastTheLargestInt) {
  for (const int full : {INT_MAX - array_block::grow_step + 1, INT_MAX - 5, INT_MAX}) {
    this->capacity = full;
    EXPECT_FALSE(array_block::grow(this->block, this->capacity)) << full;
    EXPECT_EQ(this->capacity, full);
    EXPECT_EQ(this->block, nullptr);
  }
}

// A slot so large that grow_step of them pass the largest size_t by a few bytes only, which a
// product that wrapped around would be granted.
struct HugeSlot {
  unsigned char bytes[SIZE_MAX / array_block::grow_step + 1];
};

TEST(BlockGrowth, RefusesToGrowPastTheLargestSize) {
  HugeSlot* block = nullptr;
  int capacity = 0;
  const bool grown = array_block::grow(block, capacity);
  EXPECT_FALSE(grown);
  EXPECT_EQ(capacity, 0);
  if (grown) std::free(block);
  EXPECT_EQ(block, nullptr);
}

TYPED_TEST(BlockGrowthDeathTest, StopsAPushWhenTheCapacityWouldPassTheLargestInt) {
  const auto value = element<TypeParam>(1);
  this->pretend_full(INT_MAX - 5);
  EXPECT_EXIT(array_block::push_back(this->block, this->capacity, this->count, value),
              testing::ExitedWithCode(1), "^Out Of Memory\n$");
  EXPECT_EXIT(array_block::push_front(this->block, this->capacity, this->count, value),
              testing::ExitedWithCode(1), "^Out Of Memory\n$");
}

// The handler that a program names for the stop runs before the report, and only while named;
// naming one gives the one named before.
TYPED_TEST(BlockGrowthDeathTest, CallsTheNamedHandlerBeforeTheOutOfMemoryReport) {
  const auto value = element<TypeParam>(1);
  this->pretend_full(INT_MAX - 5);
  const OutOfMemoryHandler handler = []() noexcept { std::fputs("flushed\n", stderr); };
  const auto push_while_named = [&] {
    set_out_of_memory_handler(handler);
    array_block::push_back(this->block, this->capacity, this->count, value);
  };
  EXPECT_EXIT(push_while_named(), testing::ExitedWithCode(1), "^flushed\nOut Of Memory\n$");
  EXPECT_EQ(set_out_of_memory_handler(handler), nullptr);
  EXPECT_EQ(set_out_of_memory_handler(nullptr), handler);
  EXPECT_EXIT(array_block::push_front(this->block, this->capacity, this->count, value),
              testing::ExitedWithCode(1), "^Out Of Memory\n$");
}

}  // namespace

}  // namespace conex
