#pragma once

// CharacterSet: a set of the 256 single-byte character codes, held as a bitmap of eight 32-bit
// words and nothing else. Code k is a member exactly when bit k % 32 of word k / 32 is set (bit 0
// is the least significant). A character always stands for its unsigned code 0 to 255, also on
// platforms where plain char is signed. Sets are filled from zero-terminated texts only, so code
// 0 is never a member. Copies copy the eight words; no operation allocates, fails or throws.
//
// Each program compiles its own variant, chosen by defining CONEX_CHARACTER_SET_VARIANT before the
// include (there is no default), and gets only its own forms of filling, membership and listing:
//   1 (lumisk1): init(text), contains(ch), print() to standard output; no constructors.
//   2 (lumisk2): CharacterSet(text), contains(ch), os << set.
//   3 (lumisk3): CharacterSet(text), ch % set, os << set.
// Inner differences: the fill mask is 2 to the power of the bit (std::pow) in 1 and 2 and a
// shift in 3; the local set `help` of +, *, - and <= is left without an initial value in 1 and
// filled from the empty text in 2 and 3. Only the shift is usable at compile time, so sets are
// constants, and the operations constexpr, in variant 3 alone.

#include <cstdint>

#if CONEX_CHARACTER_SET_VARIANT == 1
#include <cmath>
#include <cstdio>
#define CHARACTER_SET_NAMESPACE variant_1
#define CHARACTER_SET_CONSTEXPR
#define CHARACTER_SET_HELP CharacterSet help
#elif CONEX_CHARACTER_SET_VARIANT == 2
#include <cmath>
#include <ostream>
#define CHARACTER_SET_NAMESPACE variant_2
#define CHARACTER_SET_CONSTEXPR
#define CHARACTER_SET_HELP CharacterSet help("")
#elif CONEX_CHARACTER_SET_VARIANT == 3
#include <ostream>
#define CHARACTER_SET_NAMESPACE variant_3
#define CHARACTER_SET_CONSTEXPR constexpr
#define CHARACTER_SET_HELP CharacterSet help("")
#else
#error "define CONEX_CHARACTER_SET_VARIANT as 1, 2 or 3 before the include"
#endif

namespace conex {
// Each variant is a type of its own, conex::variant_N::CharacterSet, so that two units of one
// program that choose different variants do not define one type twice.
inline namespace CHARACTER_SET_NAMESPACE {

class CharacterSet {
 public:
#if CONEX_CHARACTER_SET_VARIANT == 1
  // The set holds unspecified words until init has run on it.
  void init(const char* text) noexcept {
    for (std::uint32_t& word : words) word = 0;
    add_codes(text);
  }
#else
  CHARACTER_SET_CONSTEXPR explicit CharacterSet(const char* text) noexcept : words{} {
    add_codes(text);
  }
#endif

#if CONEX_CHARACTER_SET_VARIANT != 3
  CHARACTER_SET_CONSTEXPR bool contains(char ch) const noexcept {
    return has(static_cast<unsigned char>(ch));
  }
#else
  friend constexpr bool operator%(char ch, const CharacterSet& set) noexcept {
    return set.has(static_cast<unsigned char>(ch));
  }
#endif

  // Listing: the members in ascending code order, nothing between or after them.
#if CONEX_CHARACTER_SET_VARIANT == 1
  void print() const noexcept {
    list([](unsigned code) { std::printf("%c", static_cast<int>(code)); });
  }
#else
  friend std::ostream& operator<<(std::ostream& os, const CharacterSet& set) {
    set.list([&os](unsigned code) { os << static_cast<char>(code); });
    return os;
  }
#endif

  CHARACTER_SET_CONSTEXPR CharacterSet operator+(const CharacterSet& right) const noexcept {
    return combine(right, [](std::uint32_t l, std::uint32_t r) noexcept { return l | r; });
  }
  CHARACTER_SET_CONSTEXPR CharacterSet operator*(const CharacterSet& right) const noexcept {
    return combine(right, [](std::uint32_t l, std::uint32_t r) noexcept { return l & r; });
  }
  CHARACTER_SET_CONSTEXPR CharacterSet operator-(const CharacterSet& right) const noexcept {
    return combine(right, [](std::uint32_t l, std::uint32_t r) noexcept { return l & ~r; });
  }

  CHARACTER_SET_CONSTEXPR bool operator==(const CharacterSet& right) const noexcept {
    for (unsigned i = 0; i < 8; ++i)
      if (words[i] != right.words[i]) return false;
    return true;
  }
  CHARACTER_SET_CONSTEXPR bool operator!=(const CharacterSet& right) const noexcept {
    return !(*this == right);
  }

  // Every member of this set is a member of right: no word loses a bit when masked by right's.
  CHARACTER_SET_CONSTEXPR bool operator<=(const CharacterSet& right) const noexcept {
    CHARACTER_SET_HELP;
    for (unsigned i = 0; i < 8; ++i) {
      help.words[i] = words[i] & right.words[i];
      if (help.words[i] != words[i]) return false;
    }
    return true;
  }
  CHARACTER_SET_CONSTEXPR bool operator>=(const CharacterSet& right) const noexcept {
    return right <= *this;
  }

 private:
  static CHARACTER_SET_CONSTEXPR std::uint32_t mask(unsigned bit) noexcept {
#if CONEX_CHARACTER_SET_VARIANT == 3
    return std::uint32_t{1} << bit;
#else
    // The power is a double; converting it straight to the word keeps 2^31 out of int.
    return static_cast<std::uint32_t>(std::pow(2, bit));
#endif
  }

  CHARACTER_SET_CONSTEXPR void add_codes(const char* text) noexcept {
    for (; *text != '\0'; ++text) {
      const unsigned code = static_cast<unsigned char>(*text);
      words[code / 32] |= mask(code % 32);
    }
  }

  CHARACTER_SET_CONSTEXPR bool has(unsigned code) const noexcept {
    return (words[code / 32] & (std::uint32_t{1} << (code % 32))) != 0;
  }

  using WordOp = std::uint32_t (*)(std::uint32_t, std::uint32_t) noexcept;

  CHARACTER_SET_CONSTEXPR CharacterSet combine(const CharacterSet& right,
                                               WordOp op) const noexcept {
    CHARACTER_SET_HELP;
    for (unsigned i = 0; i < 8; ++i) help.words[i] = op(words[i], right.words[i]);
    return help;
  }

  template <typename Write>
  void list(Write write) const {
    for (unsigned code = 0; code < 256; ++code)
      if (has(code)) write(code);
  }

  std::uint32_t words[8];
};

}  // namespace CHARACTER_SET_NAMESPACE
}  // namespace conex

#undef CHARACTER_SET_NAMESPACE
#undef CHARACTER_SET_CONSTEXPR
#undef CHARACTER_SET_HELP
