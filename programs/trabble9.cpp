#include <deque>
#include <new>

#include "conex/containers/stops.h"
#include "conex/menu/elements.h"
#include "conex/menu/menu.h"
#include "programs/queue_limit.h"

int main() {
  // A failed allocation of the queue takes the array containers' stop at once, with no
  // exception, which could itself find no memory.
  std::set_new_handler(conex::out_of_memory);
  std::deque<int> cont;
  return conex::run_menu_program("trabble9", cont, conex::integers, conex::cont_labels,
                                 conex::StopAtQueueLimit{});
}
