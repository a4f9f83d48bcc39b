/*
 * Runs the menu on a conex::TConArr with the integers element routines.
 */
#include "conex/containers/tconarr2.h"
#include "conex/menu/elements.h"
#include "conex/menu/menu.h"

int main() {
  conex::TConArr cont;
  return conex::run_menu_program("trabble6", cont, conex::integers, conex::cont_labels);
}
