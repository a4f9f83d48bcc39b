#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "containers/conarr.h"
#include "containers/menu/tconarr_adapter.h"
#include "containers/stops.h"
#include "containers/tconarr2.h"
#include "tests/containers/field_access.h"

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

// A container class, whose fields the inspector reaches.
template <class C, class E, const char* Source>
struct ClassKind : ContainerInspector {
  using Container = C;
  using Element = E;
  static constexpr const char* source = Source;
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
  static void pretend_full(Container&, int size) { tconarr::capacity = tconarr::count = size; }
  // The module's one container lives for the whole program; each test starts it afresh.
  static void reset() {
    std::free(tconarr::elements);
    tconarr::elements = nullptr;
    tconarr::capacity = tconarr::count = 0;
  }
};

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

// A pop at the front leaves the slot it vacates as it was: it still holds the old back element.
TYPED_TEST(ArrayContainer, PopAtTheFrontLeavesTheVacatedSlotAsItWas) {
  for (const int size : {1, 2, 9, 10, 11, 25}) {
    this->push_back_ids(1, size);
    this->cont.pop_front();
    const auto* slots =
        static_cast<const typename TypeParam::Element*>(TypeParam::block(this->cont));
    EXPECT_EQ(id_of(slots[size - 1]), size) << size << " elements";
    while (!this->cont.empty()) this->cont.pop_back();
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

TYPED_TEST(ArrayContainerDeathTest, StopsWhenTheCapacityWouldPassTheLargestInt) {
  TypeParam::pretend_full(this->cont, INT_MAX - 5);
  EXPECT_EXIT(this->push_back(1), testing::ExitedWithCode(1), "^Out Of Memory\n$");
  EXPECT_EXIT(this->push_front(1), testing::ExitedWithCode(1), "^Out Of Memory\n$");
}

// The step that a program names for the stop runs before the report, and only while named.
TYPED_TEST(ArrayContainerDeathTest, TakesTheNamedHandOverStepBeforeTheOutOfMemoryReport) {
  TypeParam::pretend_full(this->cont, INT_MAX - 5);
  const HandOverAtStop::Step step = [](void* holder) noexcept {
    std::fputs(static_cast<const char*>(holder), stderr);
  };
  char text[] = "handed over\n";
  const auto push_while_named = [&] {
    const HandOverAtStop at_stop(step, text);
    this->push_back(1);
  };
  EXPECT_EXIT(push_while_named(), testing::ExitedWithCode(1), "^handed over\nOut Of Memory\n$");
  { const HandOverAtStop at_stop(step, text); }
  EXPECT_EXIT(this->push_front(1), testing::ExitedWithCode(1), "^Out Of Memory\n$");
}

}  // namespace
