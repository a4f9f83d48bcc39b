#pragma once

#include "conex/containers/stops.h"

namespace conex {

// trabble9's check before each push into its standard queue: a queue that holds max_size()
// elements takes the out-of-memory stop, with the output so far flushed (run_menu_program).
// The queue would throw at the push instead, which no build of the programs catches (the wasm
// build has no exceptions), and the program would end without its output. A queue of int
// reaches the limit only at 32 bits, after about half a billion pushes.
struct StopAtQueueLimit {
  template <class Queue>
  void operator()(const Queue& queue) const noexcept {
    if (queue.size() >= queue.max_size()) out_of_memory();
  }
};

}  // namespace conex
