#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/dialogue_model/dialogue_model.h"
#include "tests/e2e/case_file.h"
#include "tests/support/run_program.h"
#include "tests/support/same_bytes.h"

// trabble6 and trabble9 hold integers behind the same labels, one in the array container, one in
// the standard double-ended queue, over the same menu and console: any script must give both the
// dialogue of the line model, which shares no code with them.
namespace {

// A random menu session: commands with their entries, bad keys and numbers, empty and long
// lines, and an end anywhere, with or without 'q'.
std::string random_script(std::mt19937& random) {
  const auto pick = [&random](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  };
  const char* const entries[] = {"5",
                                 "-7",
                                 "+42",
                                 "  13",
                                 "12abc",
                                 "abc",
                                 "",
                                 "2147483648",
                                 "-2147483648",
                                 "0",
                                 "9999999999999999999999",
                                 "- 3",
                                 "\r"};
  std::string script;
  for (int steps = pick(60); steps > 0; --steps) {
    switch (pick(12)) {
      case 0:
        script += "1\n";
        break;
      case 1:
        script += "2\n";
        break;
      case 2:
        script += std::to_string(3 + pick(5)) + "\n";
        break;
      case 3:
        script += "3\n";
        break;
      case 4:
        script += "4\n";
        break;
      case 5:
        script += "7\n";
        break;
      case 6:
        script += std::string(1, "Q089pr \x04\xE4"[pick(9)]) + "\n";
        break;
      case 7:
        script += "\n";
        break;
      case 8:
        script += std::string(static_cast<std::size_t>(pick(70000)), 'x') + "\n";
        break;
      case 9:
        script += std::to_string(1 + pick(7)) + "trailing\n";
        break;
      default:
        script += std::string(entries[pick(13)]) + "\n";
        break;
    }
  }
  if (pick(2) == 0) script += "q\n";
  if (pick(4) == 0 && !script.empty()) script.pop_back();  // the last line without its line end
  return script;
}

TEST(Differential, ArrayContainerAndStandardQueueGiveTheDialogueOfTheModel) {
  std::mt19937 random(20261220);
  for (int round = 0; round < 150; ++round) {
    const std::string script = random_script(random);
    const auto expected =
        dialogue_model::expected_dialogue(script, dialogue_model::Elements::integers,
                                          dialogue_model::cont_labels, output_limit_bytes);
    ASSERT_TRUE(expected.has_value());
    for (const char* program : {"trabble6", "trabble9"}) {
      EndToEndCase session;
      session.program = program;
      session.input = script;
      session.expected_out = expected->output;
      const EndToEndCase here = for_this_platform(session);  // the line ends of Windows there
      ProgramRun run;
      run.program = program;
      run.input = here.input;
      const ProgramResult result = run_program(run);
      ASSERT_FALSE(result.output_limit_reached) << program << " wrote without end";
      ASSERT_TRUE(same_bytes(result.out, here.expected_out))
          << program << ", script " << round << ":\n"
          << escaped(script, 2000);
      ASSERT_EQ(result.err, "") << program;
      ASSERT_EQ(result.status, 0) << program;
    }
  }
}

}  // namespace
