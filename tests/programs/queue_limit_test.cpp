// trabble9's standard queue at its size limit. Past max_size() a push would throw, which no
// build of the programs catches; the program's check before each push takes the out-of-memory
// stop instead, with the output so far flushed. The real queue of int reaches its limit at 32 bits
// only after half a billion pushes, so the queue here has an allocator whose max_size is small.

#include "programs/queue_limit.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <deque>
#include <memory>
#include <ostream>
#include <string>

#include "conex/console/console.h"
#include "conex/containers/stops.h"
#include "conex/menu/elements.h"
#include "conex/menu/menu.h"
#include "tests/support/input_text.h"

namespace conex {

namespace {

constexpr std::size_t slot_limit = 30;

// The standard allocator, but for the few elements it admits to.
template <class T>
struct FewSlots {
  using value_type = T;
  FewSlots() = default;
  template <class U>
  explicit FewSlots(const FewSlots<U>&) noexcept {}
  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* block, std::size_t n) noexcept { std::allocator<T>().deallocate(block, n); }
  std::size_t max_size() const noexcept { return slot_limit; }
  friend bool operator==(const FewSlots&, const FewSlots&) noexcept { return true; }
  friend bool operator!=(const FewSlots&, const FewSlots&) noexcept { return false; }
};

using SmallQueue = std::deque<int, FewSlots<int>>;

// Runs the menu on the input as run_menu_program does, with its output on standard error, where
// the death test sees it before the report (a child of a death test may be a process started
// anew, which shares no file of the test's but its streams).
void run_menu(const std::string& input) {
  SmallQueue cont;
  const InputText text(input);
  static std::unique_ptr<Console> console;
  console = std::make_unique<Console>(text.descriptor(), 2);
  set_out_of_memory_handler([]() noexcept { console->flush(); });
  Menu<SmallQueue, Integers, ContLabels, StopAtQueueLimit>(*console, cont).run();
  std::exit(exit_status("queue", console->output_status(), console->input_status()));
}

struct PushCase {
  const char* name;
  char key;
  const char* prompt;
};

void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class QueueLimit : public testing::TestWithParam<PushCase> {};

TEST_P(QueueLimit, HoldsMaxSizeElementsAndStopsAtTheNextPushWithTheOutputSoFar) {
  ASSERT_EQ(SmallQueue().max_size(), slot_limit);
  const PushCase& c = GetParam();
  std::string pushes;
  std::string dialogue;
  for (std::size_t i = 0; i <= slot_limit; ++i) {
    pushes += std::string(1, c.key) + "\n" + std::to_string(i) + "\n";
    dialogue += std::string(menu_line) + c.prompt + "int-Zahl: ";
  }
  // The dialogue has no character that a death test's regular expression gives a meaning.
  EXPECT_EXIT(run_menu(pushes + "7\nq\n"), testing::ExitedWithCode(1),
              "^" + dialogue + "Out Of Memory\n$");
}

std::string case_name(const testing::TestParamInfo<PushCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Menu, QueueLimit,
                         testing::Values(PushCase{"PushFront", '1', "push_front, "},
                                         PushCase{"PushBack", '2', "push_back, "}),
                         case_name);

}  // namespace

}  // namespace conex
