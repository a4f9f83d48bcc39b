/*
 * Runs run_menu_program on a local TConArrModule and exits with its result.
 */
#include "conex/menu/elements.h"
#include "conex/menu/menu.h"
#include "conex/menu/tconarr_adapter.h"

int main() {
  conex::TConArrModule cont;
  return conex::run_menu_program("trabble4", cont, conex::books_as_blocks, conex::module_labels);
}
