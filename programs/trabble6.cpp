#include "containers/menu/elements.h"
#include "containers/menu/menu.h"
#include "containers/tconarr2.h"

int main() {
  TConArr cont;
  return run_menu_program("trabble6", cont, integers, cont_labels);
}
