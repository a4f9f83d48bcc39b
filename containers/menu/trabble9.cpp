#include <deque>
#include <new>

#include "containers/menu/elements.h"
#include "containers/menu/menu.h"
#include "containers/stops.h"

int main() {
  try {
    std::deque<int> cont;
    return run_menu_program("trabble9", cont, integers, cont_labels);
  } catch (const std::bad_alloc&) {
    out_of_memory();  // the same stop as the array containers
  }
}
