// Compile-time checks: each variant offers its own forms of filling, membership and listing and
// none of the others', every set operation has the same signature in all variants, and the
// operations of variant 3 evaluate at compile time.

#include <ostream>
#include <type_traits>
#include <utility>

#include "tests/character_sets/variant_access.h"

namespace conex {

namespace {

// The general template answers false. The specialization after it is chosen only when the
// expression inside void_t compiles, so a missing member gives false instead of a compile error.
// The other has_ traits work the same way.
template <typename T, typename = void>
struct has_init : std::false_type {};
template <typename T>
struct has_init<T, std::void_t<decltype(std::declval<T&>().init(""))>> : std::true_type {};

template <typename T, typename = void>
struct has_contains : std::false_type {};
template <typename T>
struct has_contains<T, std::void_t<decltype(std::declval<const T&>().contains('A'))>>
    : std::true_type {};

// The character is the left operand, so only a non-member operator% can match; a member operator
// of the set would need the set on the left.
template <typename T, typename = void>
struct has_char_percent : std::false_type {};
template <typename T>
struct has_char_percent<T, std::void_t<decltype('A' % std::declval<const T&>())>> : std::true_type {
};

template <typename T, typename = void>
struct has_print : std::false_type {};
template <typename T>
struct has_print<T, std::void_t<decltype(std::declval<const T&>().print())>> : std::true_type {};

template <typename T, typename = void>
struct has_insertion : std::false_type {};
template <typename T>
struct has_insertion<
    T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

// The forms that a member template of variant Named would give, where the set has them as such.
template <typename T, int Named, typename = void>
struct has_init_named : std::false_type {};
// The word template is needed because T is dependent; without it the < after init would be parsed
// as a comparison. A set whose init is an ordinary member function gives false here.
template <typename T, int Named>
struct has_init_named<T, Named, std::void_t<decltype(std::declval<T&>().template init<Named>(""))>>
    : std::true_type {};

template <typename T, int Named, typename = void>
struct has_contains_named : std::false_type {};
template <typename T, int Named>
struct has_contains_named<
    T, Named, std::void_t<decltype(std::declval<const T&>().template contains<Named>('A'))>>
    : std::true_type {};

template <typename T, int Named, typename = void>
struct has_print_named : std::false_type {};
template <typename T, int Named>
struct has_print_named<T, Named,
                       std::void_t<decltype(std::declval<const T&>().template print<Named>())>>
    : std::true_type {};

template <typename T, typename = void>
struct has_compound_union : std::false_type {};
// The left operand is a non-const lvalue, so a += that modifies its operand would be found.
template <typename T>
struct has_compound_union<T, std::void_t<decltype(std::declval<T&>() += std::declval<T&>())>>
    : std::true_type {};

// One flag for each optional form. The expected constants below fill it by position, so reordering
// these fields silently changes their meaning.
struct Forms {
  bool init;
  bool text_constructor;
  bool contains;
  bool char_percent;
  bool print;
  bool insertion;
};

#if CONEX_CHARACTER_SET_VARIANT == 1
// Variant 1 has init, contains and print.
constexpr Forms expected{true, false, true, false, true, false};
#elif CONEX_CHARACTER_SET_VARIANT == 2
// Variant 2 has the text constructor, contains and stream insertion.
constexpr Forms expected{false, true, true, false, false, true};
#else
// Any other variant number lands here: the text constructor, char % set and stream insertion.
constexpr Forms expected{false, true, false, true, false, true};
#endif

// These are equalities, so a form that is present but not expected fails the build just as a
// missing one does.
static_assert(has_init<CharacterSet>::value == expected.init);
// Constructibility also counts explicit constructors; the convertibility check further down is the
// one that rules out implicit conversion.
static_assert(std::is_constructible_v<CharacterSet, const char*> == expected.text_constructor);
static_assert(has_contains<CharacterSet>::value == expected.contains);
static_assert(has_char_percent<CharacterSet>::value == expected.char_percent);
static_assert(has_print<CharacterSet>::value == expected.print);
static_assert(has_insertion<CharacterSet>::value == expected.insertion);

// Naming another variant reaches none of its forms: a form exists only as the set's own.
template <int Named>
constexpr bool reaches_only_its_own_forms() {
  constexpr bool own = Named == CONEX_CHARACTER_SET_VARIANT;
  // Each clause demands that the named form is absent, or that Named is this build's variant and
  // the form is expected of it. With variant 1 built, init<2> must therefore not compile, while
  // init<1> may or may not.
  return (!has_init_named<CharacterSet, Named>::value || (own && expected.init)) &&
         (!has_contains_named<CharacterSet, Named>::value || (own && expected.contains)) &&
         (!has_print_named<CharacterSet, Named>::value || (own && expected.print));
}
static_assert(reaches_only_its_own_forms<1>());
static_assert(reaches_only_its_own_forms<2>());
static_assert(reaches_only_its_own_forms<3>());

// A text never turns into a set behind the caller's back, and nothing beyond the listed
// operators exists.
static_assert(!std::is_convertible_v<const char*, CharacterSet>);
static_assert(!has_compound_union<CharacterSet>::value);

#if CONEX_CHARACTER_SET_VARIANT == 1
// A trivial type has no constructor that clears it, so a local set has indeterminate contents
// until init runs.
static_assert(std::is_trivial_v<CharacterSet>);
#else
// With no default constructor, a set cannot be declared without giving it contents.
static_assert(!std::is_default_constructible_v<CharacterSet>);
#endif

#if CONEX_CHARACTER_SET_VARIANT != 1
static_assert(
    std::is_same_v<decltype(std::declval<std::ostream&>() << std::declval<const CharacterSet&>()),
                   std::ostream&>);
#endif

// Both operands const, the right one by reference, results by value.
using SetOperation = CharacterSet (CharacterSet::*)(const CharacterSet&) const noexcept;
using Comparison = bool (CharacterSet::*)(const CharacterSet&) const noexcept;
// The exact pointer type is compared, and noexcept is part of it, so dropping const or noexcept or
// taking the operand by value fails here. A second overload would fail too, as the address would
// then be ambiguous.
static_assert(std::is_same_v<decltype(&CharacterSet::operator+), SetOperation>);
static_assert(std::is_same_v<decltype(&CharacterSet::operator*), SetOperation>);
static_assert(std::is_same_v<decltype(&CharacterSet::operator-), SetOperation>);
static_assert(std::is_same_v<decltype(&CharacterSet::operator==), Comparison>);
static_assert(std::is_same_v<decltype(&CharacterSet::operator!=), Comparison>);
static_assert(std::is_same_v<decltype(&CharacterSet::operator<=), Comparison>);
static_assert(std::is_same_v<decltype(&CharacterSet::operator>=), Comparison>);

#if CONEX_CHARACTER_SET_VARIANT == 3
constexpr CharacterSet abcx("ABCX");
constexpr CharacterSet cdy("CDY");
constexpr CharacterSet bc("BC");
constexpr CharacterSet empty("");
// Code 0 ends the text, so it is not a member even though the literal contains it.
static_assert('B' % abcx && !('D' % abcx) && !('\0' % abcx));
// Byte 0xe9 is negative where char is signed and must still count as code 233. Codes 31 and 255
// sit at the upper ends of their 32-bit words.
static_assert('\xe9' % CharacterSet("\xe9") && '\x1f' % CharacterSet("\x1f\xff"));
static_assert(abcx + cdy == CharacterSet("YXDCBA"));
static_assert(abcx * cdy == CharacterSet("C"));
static_assert(abcx - cdy == CharacterSet("XBA"));
// The repeated X and the reversed order must still give an equal set.
static_assert(abcx != cdy && !(abcx != CharacterSet("XCBAX")));
// cdy is not a subset of abcx because of D and Y. The empty set is a subset of bc, but not the
// reverse.
static_assert(bc <= abcx && !(cdy <= abcx) && abcx >= bc && empty <= bc && !(bc <= empty));
#endif

}  // namespace

}  // namespace conex
