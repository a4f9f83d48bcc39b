#include "conex/containers/stops.h"

namespace conex {

namespace {

// What AtOutOfMemory names; no step while none is alive.
AtOutOfMemory::Step step_at_stop = nullptr;
void* holder_at_stop = nullptr;

}  // namespace

void out_of_memory() noexcept {
  if (step_at_stop != nullptr) step_at_stop(holder_at_stop);
  std::fputs("Out Of Memory\n", stderr);
  std::exit(1);
}

AtOutOfMemory::AtOutOfMemory(Step step, void* holder) noexcept {
  step_at_stop = step;
  holder_at_stop = holder;
}

AtOutOfMemory::~AtOutOfMemory() {
  step_at_stop = nullptr;
  holder_at_stop = nullptr;
}

}  // namespace conex
