// The menu driver with book elements, fed arbitrary bytes as standard input: ConArr<Book> with
// the one-line form, the tconarr module with the three-line form and its own labels, and
// std::deque<Book> with either, must each give, byte for byte, the dialogue the line model
// expects, and end holding the model's books.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "conex/containers/conarr.h"
#include "conex/containers/tconarr.h"
#include "conex/menu/elements.h"
#include "conex/menu/tconarr_adapter.h"
#include "tests/fuzz/menu_check.h"

using namespace conex;

namespace {

// The module keeps its one container for the life of the process; every input starts it anew.
void empty_module() {
  std::free(tconarr::elements);
  tconarr::elements = nullptr;
  tconarr::capacity = 0;
  tconarr::count = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using dialogue_model::Elements;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto as_blocks = dialogue_model::expected_dialogue(
      input, Elements::books_as_blocks, dialogue_model::module_labels, menu_check::output_limit);
  const auto as_lines = dialogue_model::expected_dialogue(
      input, Elements::books_as_lines, dialogue_model::cont_labels, menu_check::output_limit);
  if (!as_blocks || !as_lines) return -1;  // not worth keeping

  {
    ConArr<Book> cont;
    menu_check::check_run("ConArr<Book>", input, *as_lines, cont, books_as_lines, cont_labels);
  }
  {
    empty_module();
    TConArrModule cont;
    menu_check::check_run("tconarr", input, *as_blocks, cont, books_as_blocks, module_labels);
    empty_module();
  }
  {
    std::deque<Book> cont;
    menu_check::check_run("std::deque<Book>, form A", input, *as_blocks, cont, books_as_blocks,
                          module_labels);
  }
  {
    std::deque<Book> cont;
    menu_check::check_run("std::deque<Book>, form B", input, *as_lines, cont, books_as_lines,
                          cont_labels);
  }
  return 0;
}
