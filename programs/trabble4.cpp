#include "containers/menu/elements.h"
#include "containers/menu/menu.h"
#include "containers/menu/tconarr_adapter.h"

int main() {
  TConArrModule cont;
  return run_menu_program("trabble4", cont, books_as_blocks, module_labels);
}
