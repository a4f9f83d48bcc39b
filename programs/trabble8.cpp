#include "containers/conarr.h"
#include "containers/menu/elements.h"
#include "containers/menu/menu.h"

int main() {
  ConArr<Book> cont;
  return run_menu_program("trabble8", cont, books_as_lines, cont_labels);
}
