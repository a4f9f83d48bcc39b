#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/escaped.h"

// An independent account of what a menu program writes for a given standard input, built from
// whole lines rather than from the console's byte-by-byte rules, with a std::deque beside it in
// place of the container. The fuzz targets and the differential test hold the real driver and
// the programs against it.
//
// In line terms the dialogue is: every menu command takes one line, its first byte being the
// key (a line end for an empty line); an integer entry takes the lines up to the first one with
// a byte other than white space, and is a number when that line continues with an optional sign
// and decimal digits within the range of int; a book takes the next line as its title and the
// one after as its author, each cut to 39 bytes. A last line without a line end counts.
namespace dialogue_model {

enum class Elements { integers, books_as_blocks, books_as_lines };

struct Labels {
  std::string_view front;
  std::string_view back;
};

inline constexpr Labels module_labels{"front:\n", "back:\n"};
inline constexpr Labels cont_labels{"cont.front:\n", "cont.back:\n"};

struct Dialogue {
  std::string output;
  // The elements left in the container at the end, front first, each as the program prints it.
  std::deque<std::string> final_elements;
};

// The dialogue for `input`; nothing when the output would grow beyond `output_limit` bytes
// (inputs that only list a large container again and again).
std::optional<Dialogue> expected_dialogue(std::string_view input, Elements elements,
                                          const Labels& labels, std::size_t output_limit);

// A byte string in a readable, escaped form, cut after `limit` bytes.
inline std::string escaped(std::string_view bytes, std::size_t limit = 400) {
  return ::escaped(bytes, limit);
}

}  // namespace dialogue_model
