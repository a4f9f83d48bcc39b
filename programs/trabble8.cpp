/*
 * Runs the menu on a ConArr of Book, with books_as_lines.
 */
#include "conex/containers/conarr.h"
#include "conex/menu/elements.h"
#include "conex/menu/menu.h"

int main() {
  conex::ConArr<conex::Book> cont;
  return conex::run_menu_program("trabble8", cont, conex::books_as_lines, conex::cont_labels);
}
