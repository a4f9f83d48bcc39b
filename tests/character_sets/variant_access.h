#pragma once

// The tests reach every variant of CharacterSet through these few adapters, so one test source
// serves the three of them: each binary compiles it with its own CONEX_CHARACTER_SET_VARIANT and
// runs it under its own suite name.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "conex/character_sets/character_set.h"

#if CONEX_CHARACTER_SET_VARIANT == 1
#include <unistd.h>

#include "tests/support/scratch_file.h"
#define CHARACTER_SET_SUITE CharacterSetLumisk1
#else
#include <sstream>
#if CONEX_CHARACTER_SET_VARIANT == 2
#define CHARACTER_SET_SUITE CharacterSetLumisk2
#else
#define CHARACTER_SET_SUITE CharacterSetLumisk3
#endif
#endif

namespace conex {

inline CharacterSet make_set(const std::string& text) {
#if CONEX_CHARACTER_SET_VARIANT == 1
  CharacterSet set;
  set.init(text.c_str());
  return set;
#else
  return CharacterSet(text.c_str());
#endif
}

inline bool is_member(char ch, const CharacterSet& set) {
#if CONEX_CHARACTER_SET_VARIANT == 3
  return ch % set;
#else
  return set.contains(ch);
#endif
}

#if CONEX_CHARACTER_SET_VARIANT == 1
// print writes to standard output, so descriptor 1 is pointed at a temporary file meanwhile.
inline std::string listing(const CharacterSet& set) {
  std::FILE* file = scratch_file();
  if (file == nullptr) throw std::runtime_error("no temporary file");
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  dup2(fileno(file), STDOUT_FILENO);
  set.print();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}
#else
inline std::string listing(const CharacterSet& set) {
  std::ostringstream out;
  out << set;
  return out.str();
}
#endif

// The eight words are the whole object, so its bytes are the words in order.
inline std::array<std::uint32_t, 8> words_of(const CharacterSet& set) {
  static_assert(std::is_trivially_copyable_v<CharacterSet>);
  static_assert(std::is_standard_layout_v<CharacterSet>);
  static_assert(sizeof(CharacterSet) == 8 * sizeof(std::uint32_t));
  std::array<std::uint32_t, 8> words{};
  std::memcpy(words.data(), &set, sizeof words);
  return words;
}

}  // namespace conex
