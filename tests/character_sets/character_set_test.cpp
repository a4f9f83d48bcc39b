/*
 * Checks the character set against a model built from std::set of unsigned codes. Sample texts
 * become both a CharacterSet, through make_set, and a Codes set, and the results are compared as
 * listings, truth values or raw bitmap words. Sets are filled, queried and listed only through
 * make_set, is_member, listing and words_of, so the tests do not depend on the forms one variant
 * offers. for_each_sample_pair feeds every ordered pair of samples to the operator tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/character_sets/variant_access.h"

namespace conex {

namespace {

using Words = std::array<std::uint32_t, 8>;
using Codes = std::set<unsigned char>;

std::string every_code_from_1() {
  std::string text;
  // Starts at 1 because a zero byte would end the text. The counter is an int, since an unsigned
  // char could never reach 256 and the loop would not end.
  for (int code = 1; code < 256; ++code) text += static_cast<char>(code);
  return text;
}

// Texts the operations are checked over, pairwise: the empty text, repeats in any order, the word
// boundaries 31/32, 63/64 and 255, the byte 233, and every code there can be.
const std::vector<std::string> samples = {
    "",
    "A",
    "AB",
    "BA",
    "AAB",
    "ABCX",
    "CDY",
    "BC",
    "\x1f",
    " ",
    "\x1f ",
    "?@",
    "\xff",
    "\xe9",
    "z\xe9\x1f"
    "A \xff",
    "\x80\x7f\x01",
    every_code_from_1(),
};

// The members as plain set algebra sees them, independent of the bitmap.
Codes codes_of(const std::string& text) { return Codes(text.begin(), text.end()); }

// Codes holds unsigned values, so bytes from 128 up come after ASCII, which is the order a listing
// must have.
std::string in_order(const Codes& codes) { return std::string(codes.begin(), codes.end()); }

Codes set_union(const Codes& a, const Codes& b) {
  Codes result;
  // The algorithm needs sorted inputs, which std::set provides, and delivers ascending output, so
  // the end of the result is a fitting insertion hint.
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::inserter(result, result.end()));
  return result;
}

Codes set_intersection(const Codes& a, const Codes& b) {
  Codes result;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(),
                        std::inserter(result, result.end()));
  return result;
}

Codes set_difference(const Codes& a, const Codes& b) {
  Codes result;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(result, result.end()));
  return result;
}

// True when b is a subset of a: the containing set comes first.
bool includes(const Codes& a, const Codes& b) {
  return std::includes(a.begin(), a.end(), b.begin(), b.end());
}

std::string shown(const std::string& text) {
  std::string result;
  // Codes are shown as numbers because many samples are unprintable. The cast keeps them positive:
  // 0xe9 appears as 233, not -23.
  for (const char c : text) result += std::to_string(static_cast<unsigned char>(c)) + ' ';
  return "codes {" + result + "}";
}

struct Layout {
  std::string text;
  Words words;
};

TEST(CHARACTER_SET_SUITE, FillingSetsBitCodeMod32OfWordCodeDiv32) {
  // The words are worked out by hand: 'A' is 65, so word 65 / 32 = 2 and bit 65 % 32 = 1; 'X' is
  // 88, giving word 2, bit 24; 0xe9 is 233, giving word 7, bit 9.
  const Layout layouts[] = {
      {"", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"ABCX", {0, 0, 1u << 1 | 1u << 2 | 1u << 3 | 1u << 24, 0, 0, 0, 0, 0}},
      {"CDY", {0, 0, 1u << 3 | 1u << 4 | 1u << 25, 0, 0, 0, 0, 0}},
      {"BC", {0, 0, 1u << 2 | 1u << 3, 0, 0, 0, 0, 0}},
      {"\x01", {1u << 1, 0, 0, 0, 0, 0, 0, 0}},
      {"\x1f", {0x80000000u, 0, 0, 0, 0, 0, 0, 0}},
      {" ", {0, 1, 0, 0, 0, 0, 0, 0}},
      {"?@", {0, 0x80000000u, 1, 0, 0, 0, 0, 0}},
      {"\xe9", {0, 0, 0, 0, 0, 0, 0, 1u << 9}},
      {"\xff", {0, 0, 0, 0, 0, 0, 0, 0x80000000u}},
      {every_code_from_1(), {0xfffffffeu, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(shown(layout.text));
    EXPECT_EQ(words_of(make_set(layout.text)), layout.words);
  }
}

TEST(CHARACTER_SET_SUITE, OrderAndRepetitionOfCharactersChangeNothing) {
  const CharacterSet ab = make_set("AB");
  for (const char* text : {"AAB", "ABA", "BA", "BBBAAB"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(words_of(make_set(text)), words_of(ab));
    EXPECT_TRUE(make_set(text) == ab);
  }
  EXPECT_EQ(listing(ab), "AB");
}

TEST(CHARACTER_SET_SUITE, MembershipHoldsExactlyForTheCodesOfTheText) {
  for (const std::string& text : samples) {
    SCOPED_TRACE(shown(text));
    const CharacterSet set = make_set(text);
    const Codes codes = codes_of(text);
    // All 256 codes are tried, so a bit set for a character outside the text is caught too.
    for (int code = 0; code < 256; ++code) {
      const auto ch = static_cast<char>(code);
      EXPECT_EQ(is_member(ch, set), codes.count(static_cast<unsigned char>(code)) == 1)
          << "code " << code;
    }
  }
}

TEST(CHARACTER_SET_SUITE, ListingWritesEachMemberOnceInAscendingCodeOrder) {
  EXPECT_EQ(listing(make_set("")), "");
  EXPECT_EQ(listing(make_set("XCBA")), "ABCX");
  // The literal is split because A is a hex digit and would otherwise be read as part of the \x1f
  // escape. The repeated 0xe9 must be listed once.
  EXPECT_EQ(listing(make_set("\xff\xe9z \x1f"
                             "A\xe9")),
            "\x1f Az\xe9\xff");
  for (const std::string& text : samples) {
    SCOPED_TRACE(shown(text));
    EXPECT_EQ(listing(make_set(text)), in_order(codes_of(text)));
  }
}

// Two samples, as sets and as the members that plain set algebra sees.
struct SamplePair {
  // for_each_sample_pair fills these fields by position, so their order must match its braces.
  std::string a_text, b_text;
  CharacterSet a, b;
  Codes a_codes, b_codes;
};

// Calls check with every ordered pair of samples, naming the pair in any failure.
template <class Check>
void for_each_sample_pair(Check check) {
  for (const std::string& a_text : samples) {
    for (const std::string& b_text : samples) {
      // The trace lasts for one pass of the inner loop, so a failure names just its own pair.
      SCOPED_TRACE(shown(a_text) + " and " + shown(b_text));
      check(SamplePair{a_text, b_text, make_set(a_text), make_set(b_text), codes_of(a_text),
                       codes_of(b_text)});
    }
  }
}

TEST(CHARACTER_SET_SUITE, UnionIntersectionAndDifferenceHoldTheExpectedMembers) {
  for_each_sample_pair([](const SamplePair& p) {
    EXPECT_EQ(listing(p.a + p.b), in_order(set_union(p.a_codes, p.b_codes)));
    EXPECT_EQ(listing(p.a * p.b), in_order(set_intersection(p.a_codes, p.b_codes)));
    EXPECT_EQ(listing(p.a - p.b), in_order(set_difference(p.a_codes, p.b_codes)));
    // Both operands are compared with freshly made sets, which shows that none of the three
    // operations changed them.
    EXPECT_EQ(words_of(p.a), words_of(make_set(p.a_text))) << "left operand changed";
    EXPECT_EQ(words_of(p.b), words_of(make_set(p.b_text))) << "right operand changed";
  });
}

TEST(CHARACTER_SET_SUITE, ComparisonsFollowTheMembers) {
  for_each_sample_pair([](const SamplePair& p) {
    EXPECT_EQ(p.a == p.b, p.a_codes == p.b_codes);
    EXPECT_EQ(p.a != p.b, p.a_codes != p.b_codes);
    // The arguments are swapped on purpose: a <= b means that b includes a.
    EXPECT_EQ(p.a <= p.b, includes(p.b_codes, p.a_codes));
    EXPECT_EQ(p.a >= p.b, includes(p.a_codes, p.b_codes));
  });
}

TEST(CHARACTER_SET_SUITE, AlgebraicLawsHoldForEveryPairOfSamples) {
  const CharacterSet e = make_set("");
  for (const std::string& a_text : samples) {
    const CharacterSet a = make_set(a_text);
    SCOPED_TRACE(shown(a_text));
    EXPECT_TRUE(a <= a);
    EXPECT_TRUE(a >= a);
    EXPECT_TRUE(e <= a);
    EXPECT_TRUE(a - a == e);
    EXPECT_TRUE(a * e == e);
    EXPECT_TRUE(a + e == a);
    for (const std::string& b_text : samples) {
      const CharacterSet b = make_set(b_text);
      SCOPED_TRACE(shown(b_text));
      // Two sets that are subsets of each other must be equal; for AB and BA both sides are true.
      EXPECT_EQ(a <= b && b <= a, a == b);
      EXPECT_EQ(a >= b, b <= a);
      EXPECT_EQ(a != b, !(a == b));
      // What is left after removing b shares nothing with b: ABCX - CDY is ABX, and its
      // intersection with CDY is empty.
      EXPECT_TRUE((a - b) * b == e);
    }
  }
}

TEST(CHARACTER_SET_SUITE, CodeZeroIsNeverAMember) {
  for (const std::string& a_text : samples) {
    const CharacterSet a = make_set(a_text);
    EXPECT_FALSE(is_member('\0', a)) << shown(a_text);
    for (const std::string& b_text : samples) {
      const CharacterSet b = make_set(b_text);
      // Results are tested as well as operands, since an operation on whole words could turn on
      // bit 0 although neither operand has it.
      for (const CharacterSet& result : {a + b, a * b, a - b}) {
        EXPECT_FALSE(is_member('\0', result)) << shown(a_text) << " and " << shown(b_text);
        EXPECT_EQ(listing(result).find('\0'), std::string::npos);
      }
    }
  }
}

TEST(CHARACTER_SET_SUITE, TextEndsAtItsFirstZeroByte) {
  // The explicit length 5 keeps the zero byte and CD in the string; without it the string would
  // already stop after AB and the test would prove nothing.
  const std::string text("AB\0CD", 5);
  const CharacterSet set = make_set(text);
  EXPECT_EQ(listing(set), "AB");
  EXPECT_FALSE(is_member('C', set));
}

}  // namespace

}  // namespace conex
