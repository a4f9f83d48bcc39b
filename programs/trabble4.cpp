#include "conex/containers/tconarr_adapter.h"
#include "conex/menu/elements.h"
#include "conex/menu/menu.h"

int main() {
  TConArrModule cont;
  return run_menu_program("trabble4", cont, books_as_blocks, module_labels);
}
