// The menu driver with integer elements, fed arbitrary bytes as standard input: the dialogue
// over TConArr, over ConArr<int> and over std::deque<int> must each be, byte for byte, the one
// the line model expects, and each container must end holding the model's elements.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "conex/containers/conarr.h"
#include "conex/containers/tconarr2.h"
#include "conex/menu/elements.h"
#include "tests/fuzz/menu_check.h"

using namespace conex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto expected =
      dialogue_model::expected_dialogue(input, dialogue_model::Elements::integers,
                                        dialogue_model::cont_labels, menu_check::output_limit);
  if (!expected) return -1;  // not worth keeping

  {
    TConArr cont;
    menu_check::check_run("TConArr", input, *expected, cont, integers, cont_labels);
  }
  {
    ConArr<int> cont;
    menu_check::check_run("ConArr<int>", input, *expected, cont, integers, cont_labels);
  }
  {
    std::deque<int> cont;
    menu_check::check_run("std::deque<int>", input, *expected, cont, integers, cont_labels);
  }
  return 0;
}
