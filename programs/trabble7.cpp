#include "conex/containers/tconarr2.h"
#include "conex/menu/elements.h"
#include "conex/menu/menu.h"

int main() {
  TConArr cont;
  cont.back();  // on the new, empty container: the precondition check ends the program here
  return run_menu_program("trabble7", cont, integers, cont_labels);
}
