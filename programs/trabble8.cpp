#include "conex/containers/conarr.h"
#include "conex/menu/elements.h"
#include "conex/menu/menu.h"

int main() {
  ConArr<Book> cont;
  return run_menu_program("trabble8", cont, books_as_lines, cont_labels);
}
