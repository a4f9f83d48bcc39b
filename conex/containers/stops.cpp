#include "conex/containers/stops.h"

namespace conex {

namespace {

// What HandOverAtStop names; no step while none is alive.
HandOverAtStop::Step hand_over_step = nullptr;
void* hand_over_holder = nullptr;

}  // namespace

void out_of_memory() noexcept {
  if (hand_over_step != nullptr) hand_over_step(hand_over_holder);
  std::fputs("Out Of Memory\n", stderr);
  std::exit(1);
}

HandOverAtStop::HandOverAtStop(Step step, void* holder) noexcept {
  hand_over_step = step;
  hand_over_holder = holder;
}

HandOverAtStop::~HandOverAtStop() {
  hand_over_step = nullptr;
  hand_over_holder = nullptr;
}

}  // namespace conex
