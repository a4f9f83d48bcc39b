// The line model that the fuzz targets trust, held against the end-to-end cases of the menu
// programs, and the check that a difference from it does stop a fuzz run.

#include "tests/dialogue_model/dialogue_model.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

#include "conex/menu/elements.h"
#include "tests/e2e/case_test.h"
#include "tests/fuzz/menu_check.h"
#include "tests/support/same_bytes.h"

namespace conex {

namespace {

using dialogue_model::Elements;
using dialogue_model::Labels;

struct ProgramModel {
  Elements elements;
  Labels labels;
};

// A program without an entry here is passed over by the comparison below, so a further menu
// program needs its element form and labels added.
const std::map<std::string, ProgramModel>& menu_programs() {
  static const std::map<std::string, ProgramModel> programs{
      {"trabble4", {Elements::books_as_blocks, dialogue_model::module_labels}},
      {"trabble6", {Elements::integers, dialogue_model::cont_labels}},
      {"trabble8", {Elements::books_as_lines, dialogue_model::cont_labels}},
      {"trabble9", {Elements::integers, dialogue_model::cont_labels}},
  };
  return programs;
}

TEST(DialogueModel, GivesTheOutputOfEveryCaseOfTheMenuPrograms) {
  int compared = 0;
  for (const ListedCase& listed : cases_in(CASES_DIR)) {
    const EndToEndCase c = listed.load();
    const auto program = menu_programs().find(c.program);
    // The model gives standard output alone and has no exit status, so cases that redirect the
    // output or expect a failure are passed over.
    if (program == menu_programs().end() || !c.stdout_to.empty() || c.expected_status != 0) {
      continue;
    }
    const auto dialogue = dialogue_model::expected_dialogue(
        c.input, program->second.elements, program->second.labels, std::size_t{1} << 28);
    ASSERT_TRUE(dialogue.has_value()) << c.name;
    EXPECT_TRUE(same_bytes(dialogue->output, c.expected_out))
        << c.file << ": [" << c.name << "] " << c.program;
    ++compared;
  }
  // The filter above can drop every case without a failed check; this floor keeps such an empty
  // run from passing.
  EXPECT_GE(compared, 40) << "the container cases were not found";
}

// 5 at the front, 7 at the back and -3 at the front give -3, 5, 7; key 4 then takes off the 7. The
// input ends without q, which returns the dialogue too.
TEST(DialogueModel, KeepsTheElementsLeftAtTheEnd) {
  const auto dialogue = dialogue_model::expected_dialogue(
      "1\n5\n2\n7\n1\n-3\n4\n", Elements::integers, dialogue_model::cont_labels, 1000);
  ASSERT_TRUE(dialogue.has_value());
  EXPECT_EQ(dialogue->final_elements, (std::deque<std::string>{"-3\n", "5\n"}));
}

// Each key 7 adds the 78-byte menu line, 6 bytes of heading and the element's 2, so 100 of them
// make 8600 bytes: within the first limit, beyond the second.
TEST(DialogueModel, GivesUpWhenTheOutputGrowsBeyondTheLimit) {
  std::string input = "2\n1\n";
  for (int i = 0; i < 100; ++i) input += "7\n";
  EXPECT_TRUE(dialogue_model::expected_dialogue(input, Elements::integers,
                                                dialogue_model::cont_labels, 100000));
  EXPECT_FALSE(dialogue_model::expected_dialogue(input, Elements::integers,
                                                 dialogue_model::cont_labels, 1000));
}

// A container that puts every element at the back.
struct BackOnly : std::deque<int> {
  // Hides the deque's push_front, which is not virtual, so it takes effect only where the static
  // type is BackOnly.
  void push_front(const int& value) { push_back(value); }
};

// Each push writes 100 bytes, then menu line and heading add 84, so the first listed element
// stands at offset 284, counted from 0. The model has 2 there, BackOnly has 1.
TEST(MenuCheckDeathTest, StopsTheRunAtADifference) {
  const std::string input = "1\n1\n1\n2\n7\n";
  const auto expected = dialogue_model::expected_dialogue(input, Elements::integers,
                                                          dialogue_model::cont_labels, 1000);
  ASSERT_TRUE(expected.has_value());
  std::deque<int> right;
  menu_check::check_run("std::deque<int>", input, *expected, right, integers, cont_labels);
  EXPECT_DEATH(
      {
        BackOnly wrong;
        menu_check::check_run("BackOnly", input, *expected, wrong, integers, cont_labels);
      },
      "BackOnly: the output differs at byte 284");
}

TEST(Escaped, ShowsLineEndsAndBytesOutsidePrintableAscii) {
  EXPECT_EQ(dialogue_model::escaped(std::string("a\n\\\0\xE4", 5)), "a\\n\\\\\\x00\\xE4");
  EXPECT_EQ(dialogue_model::escaped("abcdef", 3), "abc...");
}

}  // namespace

}  // namespace conex
