#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/dialogue_model/dialogue_model.h"
#include "tests/support/run_program.h"
#include "tests/support/same_bytes.h"

// The out-of-memory stop for real: each container program built with its module's memory capped
// (NAME_small_memory) takes a long run of pushes at both ends, more than its memory holds. The
// run must end with the stop's report and status 1, and standard output must hold everything
// the dialogue writes up to the push that found no memory, and nothing after it. Where the
// memory ends depends on the build; the menu lines on standard output say which push failed.
namespace {

struct SmallMemoryProgram {
  const char* name;
  dialogue_model::Elements elements;
  dialogue_model::Labels labels;
  int pushes;  // more than the capped memory holds
};

void PrintTo(const SmallMemoryProgram& program, std::ostream* os) { *os << program.name; }

std::string program_name(const testing::TestParamInfo<SmallMemoryProgram>& info) {
  return info.param.name;
}

constexpr std::string_view menu_line =
    "1=push_front 2=push_back 3=pop_front 4=pop_back 5=front 6=back 7=show q=quit: ";

// Push number `i`: to the back and to the front by turns, so that both grow the block.
std::string push(dialogue_model::Elements elements, int i) {
  const char* const key = i % 2 == 0 ? "2\n" : "1\n";
  if (elements == dialogue_model::Elements::integers) return key + std::to_string(i) + "\n";
  return key + ("Titel " + std::to_string(i)) + "\nAutor\n";
}

std::string pushes(dialogue_model::Elements elements, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += push(elements, i);
  return text;
}

std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

ProgramResult run_with_small_memory(const SmallMemoryProgram& program, const std::string& input) {
  ProgramRun run;
  run.program = std::string(TEST_MODULE_DIR "/") + program.name + "_small_memory.wasm";
  run.input = input;
  return run_program(run);
}

void expect_out_of_memory(const ProgramResult& result) {
  ASSERT_FALSE(result.timed_out);
  ASSERT_FALSE(result.output_limit_reached);
  EXPECT_EQ(result.err, "Out Of Memory\n");
  EXPECT_EQ(result.status, 1);
}

class OutOfMemory : public testing::TestWithParam<SmallMemoryProgram> {};

// The failed push is the one of the last menu line. Its element was read whole, so the dialogue
// up to it is that of an input ending before the element's last line. Output lost at the stop
// could end on a push too: the same input cut after that push must then meet the stop as well,
// before the show and the quit that follow it.
TEST_P(OutOfMemory, StopsALongRunOfPushesAfterAllOutputBeforeIt) {
  const SmallMemoryProgram& program = GetParam();
  const ProgramResult result =
      run_with_small_memory(program, pushes(program.elements, program.pushes) + "7\nq\n");
  expect_out_of_memory(result);

  const auto failed = static_cast<int>(count_of(result.out, menu_line));
  ASSERT_GE(failed, 1000) << "the memory ran out before the container held a thousand elements";
  ASSERT_LE(failed, program.pushes) << "the memory held every push";
  std::string before = pushes(program.elements, failed);
  before.erase(before.rfind('\n', before.size() - 2) + 1);
  const auto expected = dialogue_model::expected_dialogue(before, program.elements, program.labels,
                                                          output_limit_bytes);
  ASSERT_TRUE(expected.has_value());
  EXPECT_TRUE(same_bytes(result.out, expected->output)) << "standard output";

  const ProgramResult cut =
      run_with_small_memory(program, pushes(program.elements, failed) + "7\nq\n");
  expect_out_of_memory(cut);
  EXPECT_TRUE(same_bytes(cut.out, expected->output)) << "standard output of the cut input";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, OutOfMemory,
    testing::Values(SmallMemoryProgram{"trabble4", dialogue_model::Elements::books_as_blocks,
                                       dialogue_model::module_labels, 20000},
                    SmallMemoryProgram{"trabble6", dialogue_model::Elements::integers,
                                       dialogue_model::cont_labels, 200000},
                    SmallMemoryProgram{"trabble8", dialogue_model::Elements::books_as_lines,
                                       dialogue_model::cont_labels, 20000},
                    SmallMemoryProgram{"trabble9", dialogue_model::Elements::integers,
                                       dialogue_model::cont_labels, 200000}),
    program_name);

}  // namespace
