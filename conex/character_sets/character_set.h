#pragma once

#include "conex/version.h"
#if CONEX_HAS_CXX17

/// @file
/// The character set, conex::CharacterSetVariant and conex::CharacterSet, of the target
/// `conex::character_set`: a header. A unit names its variant by defining
/// CONEX_CHARACTER_SET_VARIANT as 1, 2 or 3 before the include (there is no default);
/// conex::CharacterSet is then that variant. The variants are types of their own, so two units
/// of one program may choose different ones.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <type_traits>

namespace conex {

/// @cond CONEX_DETAILS
namespace character_set_detail {

// A base with nothing in it, which takes the default constructor away from the variants made
// from a text: C++17 can remove a defaulted constructor from some instances of a class template
// only through a base or a member, and the eight words are to stay the set's only member.
template <bool FilledByInit>
struct DefaultConstruction {};

template <>
struct DefaultConstruction<false> {
  struct FromText {};
  DefaultConstruction() = delete;
  constexpr explicit DefaultConstruction(FromText) noexcept {}
};

}  // namespace character_set_detail
/// @endcond

/// A set of the 256 single-byte character codes, held as a bitmap of eight 32-bit words and
/// nothing else. Code k is a member exactly when bit k % 32 of word k / 32 is set (bit 0 is the
/// least significant). A character always stands for its unsigned code 0 to 255, also on
/// platforms where plain char is signed. Sets are filled from zero-terminated texts only, so
/// code 0 is never a member. Copies copy the eight words.
///
/// Every operation costs O(1), at most eight word operations, but filling (one step a character
/// of the text) and listing (256 membership tests). No operation allocates, fails, throws or
/// ends the program; the one precondition is that a text given to filling is a valid
/// zero-terminated string.
///
/// The set comes in three variants, and each has only its own forms of filling, membership and
/// listing:
/// - 1 (lumisk1): `init(text)`, `contains(ch)`, `print()` to standard output; no constructor
///   from a text, and a declared set holds unspecified words until `init` has run on it.
/// - 2 (lumisk2): `CharacterSet(text)`, `contains(ch)`, `os << set`.
/// - 3 (lumisk3): `CharacterSet(text)`, `ch % set`, `os << set`.
///
/// Inner differences: the fill mask is 2 to the power of the bit (std::pow) in 1 and 2 and a
/// shift in 3; the local set `help` of +, *, - and <= is left without an initial value in 1 and
/// filled from the empty text in 2 and 3. Only the shift is usable at compile time, so sets are
/// constants in variant 3 alone.
///
/// Not offered: compound assignment (`+=` and the like), adding or removing a single member, a
/// count of the members, and iteration over the members.
template <int Variant>
class CharacterSetVariant : private character_set_detail::DefaultConstruction<Variant == 1> {
  static_assert(Variant >= 1 && Variant <= 3, "the character set has the variants 1, 2 and 3");

  // The constraint of a form that only the variants In have, as std::enable_if_t: `template
  // <int V = Variant, EnableForVariants<V, In...> = 0>` on a member, so that no other variant
  // has it, whatever V a caller names.
  template <int V, int... In>
  using EnableForVariants = std::enable_if_t<V == Variant && ((V == In) || ...), int>;

  using Base = character_set_detail::DefaultConstruction<Variant == 1>;

 public:
  /// Variant 1: a set of unspecified words, until init has run on it (trivial). Deleted in the
  /// others, through the base.
  CharacterSetVariant() = default;

  /// Variant 1: fills the set with the codes of `text`, up to its zero byte; order and repetition
  /// change nothing, and the empty text gives the empty set. Costs O(length of the text).
  template <int V = Variant, EnableForVariants<V, 1> = 0>
  void init(const char* text) noexcept {
    for (std::uint32_t& word : words) word = 0;
    add_codes(text);
  }

  /// Variants 2 and 3: the set of the codes of `text`, filled as init fills it. Costs
  /// O(length of the text).
  template <int V = Variant, EnableForVariants<V, 2, 3> = 0>
  constexpr explicit CharacterSetVariant(const char* text) noexcept
      : Base(typename Base::FromText{}), words{} {
    add_codes(text);
  }

  /// Variants 1 and 2: whether the code of `ch` is a member.
  template <int V = Variant, EnableForVariants<V, 1, 2> = 0>
  constexpr bool contains(char ch) const noexcept {
    return has(static_cast<unsigned char>(ch));
  }

  /// Variant 3: whether the code of `ch` is a member of `set`.
  template <int V = Variant, EnableForVariants<V, 3> = 0>
  friend constexpr bool operator%(char ch, const CharacterSetVariant& set) noexcept {
    return set.has(static_cast<unsigned char>(ch));
  }

  // Listing: the members in ascending code order, nothing between or after them.
  /// Variant 1: writes the members to standard output, each by `printf("%c")`, in ascending code
  /// order with nothing between or after them. Costs 256 membership tests.
  template <int V = Variant, EnableForVariants<V, 1> = 0>
  void print() const noexcept {
    list([](unsigned code) { std::printf("%c", static_cast<int>(code)); });
  }

  /// Variants 2 and 3: inserts the members of `set` into `os` as single characters, in
  /// ascending code order with nothing between or after them; `os`. Costs 256 membership tests;
  /// a failure is the stream's state.
  template <int V = Variant, EnableForVariants<V, 2, 3> = 0>
  friend std::ostream& operator<<(std::ostream& os, const CharacterSetVariant& set) {
    set.list([&os](unsigned code) { os << static_cast<char>(code); });
    return os;
  }

  /// The union: the codes of either set.
  constexpr CharacterSetVariant operator+(const CharacterSetVariant& right) const noexcept {
    return combine(right, [](std::uint32_t l, std::uint32_t r) noexcept { return l | r; });
  }
  /// The intersection: the codes of both sets.
  constexpr CharacterSetVariant operator*(const CharacterSetVariant& right) const noexcept {
    return combine(right, [](std::uint32_t l, std::uint32_t r) noexcept { return l & r; });
  }
  /// The difference: the codes of this set that are not in `right`.
  constexpr CharacterSetVariant operator-(const CharacterSetVariant& right) const noexcept {
    return combine(right, [](std::uint32_t l, std::uint32_t r) noexcept { return l & ~r; });
  }

  /// Whether the two sets have the same members.
  constexpr bool operator==(const CharacterSetVariant& right) const noexcept {
    for (unsigned i = 0; i < 8; ++i)
      if (words[i] != right.words[i]) return false;
    return true;
  }
  /// Whether the two sets differ in a member.
  constexpr bool operator!=(const CharacterSetVariant& right) const noexcept {
    return !(*this == right);
  }

  /// Whether this set is a subset of `right`: every member of this set is a member of `right`.
  // No word loses a bit when masked by right's.
  constexpr bool operator<=(const CharacterSetVariant& right) const noexcept {
    return with_temporary([&](CharacterSetVariant& help) {
      for (unsigned i = 0; i < 8; ++i) {
        help.words[i] = words[i] & right.words[i];
        if (help.words[i] != words[i]) return false;
      }
      return true;
    });
  }
  /// Whether this set is a superset of `right`, as `right <= *this`.
  constexpr bool operator>=(const CharacterSetVariant& right) const noexcept {
    return right <= *this;
  }

 private:
  static constexpr std::uint32_t mask(unsigned bit) noexcept {
    if constexpr (Variant == 3) {
      return std::uint32_t{1} << bit;
    } else {
      // The power is a double; converting it straight to the word keeps 2^31 out of int.
      return static_cast<std::uint32_t>(std::pow(2, bit));
    }
  }

  constexpr void add_codes(const char* text) noexcept {
    for (; *text != '\0'; ++text) {
      const unsigned code = static_cast<unsigned char>(*text);
      words[code / 32] |= mask(code % 32);
    }
  }

  constexpr bool has(unsigned code) const noexcept {
    return (words[code / 32] & (std::uint32_t{1} << (code % 32))) != 0;
  }

  // Runs `use` on a temporary set, the local set `help` of +, *, - and <=, made as the variant
  // makes it (uninitialised in 1, from the empty text in 2 and 3); `use` assigns it word by
  // word before it reads it.
  template <class Use>
  static constexpr auto with_temporary(Use use) noexcept {
    if constexpr (Variant == 1) {
      CharacterSetVariant help;
      return use(help);
    } else {
      CharacterSetVariant help("");
      return use(help);
    }
  }

  template <class WordOp>
  constexpr CharacterSetVariant combine(const CharacterSetVariant& right,
                                        WordOp op) const noexcept {
    return with_temporary([&](CharacterSetVariant& help) {
      for (unsigned i = 0; i < 8; ++i) help.words[i] = op(words[i], right.words[i]);
      return help;
    });
  }

  template <class Write>
  void list(Write write) const {
    for (unsigned code = 0; code < 256; ++code)
      if (has(code)) write(code);
  }

  std::uint32_t words[8];
};

}  // namespace conex

// An empty definition reads as `+ 0` here, and so gets the message as any other wrong value does.
#if !defined(CONEX_CHARACTER_SET_VARIANT) || (CONEX_CHARACTER_SET_VARIANT + 0) < 1 || \
    (CONEX_CHARACTER_SET_VARIANT + 0) > 3
#error "define CONEX_CHARACTER_SET_VARIANT as 1, 2 or 3 before the include"
#else
namespace conex {
/// The variant that the unit chose by CONEX_CHARACTER_SET_VARIANT.
using CharacterSet = CharacterSetVariant<CONEX_CHARACTER_SET_VARIANT>;
}  // namespace conex
#endif

#endif  // CONEX_HAS_CXX17
