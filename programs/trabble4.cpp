/*
 * Runs the menu on a TConArrModule, with books_as_blocks and module_labels.
 */
#include "conex/containers/tconarr_adapter.h"
#include "conex/menu/elements.h"
#include "conex/menu/menu.h"

int main() {
  conex::TConArrModule cont;
  return conex::run_menu_program("trabble4", cont, conex::books_as_blocks, conex::module_labels);
}
