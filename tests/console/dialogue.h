#pragma once

#include <string>
#include <string_view>

#include "conex/console/console.h"
#include "tests/support/captured_output.h"
#include "tests/support/input_text.h"

namespace conex {

// A console over a given input, with what it writes caught: the fixture of the tests of the
// console and of the element routines.
struct Dialogue {
  // Over a text, read from a file.
  explicit Dialogue(std::string_view text)
      : input(text), console(input.descriptor(), out.descriptor()) {}
  // Over a file descriptor.
  explicit Dialogue(int descriptor) : console(descriptor, out.descriptor()) {}

  // Everything written so far, flushed first.
  std::string written() {
    console.flush();
    return out.text();
  }

  CapturedOutput out;
  InputText input;  // unused over a file descriptor
  Console console;
};

}  // namespace conex
