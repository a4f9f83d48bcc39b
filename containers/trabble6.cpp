/*
 * Runs the menu under the name trabble6 on a TConArr.
 */
#include "containers/elements.h"
#include "containers/menu.h"
#include "containers/tconarr2.h"

int main() {
  TConArr cont;
  return run_menu_program("trabble6", cont, integers, cont_labels);
}
