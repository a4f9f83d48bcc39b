#include "conex/containers/tconarr2.h"
#include "conex/menu/elements.h"
#include "conex/menu/menu.h"

int main() {
  TConArr cont;
  return run_menu_program("trabble6", cont, integers, cont_labels);
}
