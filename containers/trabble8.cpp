/*
 * Runs the menu under the name trabble8 on Book elements.
 */
#include "containers/conarr.h"
#include "containers/elements.h"
#include "containers/menu.h"

int main() {
  ConArr<Book> cont;
  return run_menu_program("trabble8", cont, books_as_lines, cont_labels);
}
