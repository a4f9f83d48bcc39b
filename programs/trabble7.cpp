#include "conex/containers/tconarr2.h"
#include "conex/menu/elements.h"
#include "conex/menu/menu.h"

int main() {
  conex::TConArr cont;
  conex::watch_container(&cont);  // the page's view shows the container at the stop
  cont.back();  // on the new, empty container: the precondition check ends the program here
  return conex::run_menu_program("trabble7", cont, conex::integers, conex::cont_labels);
}
