#pragma once

#include <string>
#include <string_view>

#include "conex/console/console.h"
#include "tests/support/captured_output.h"

namespace conex {

// A console over a given input, with what it writes caught: the fixture of the tests of the
// console and of the element routines.
struct Dialogue {
  // Over a text, which must outlive the dialogue, read as if it came from a file.
  explicit Dialogue(std::string_view input) : buffers(input, out.descriptor()), console(buffers) {}
  // Over a file descriptor.
  explicit Dialogue(int descriptor) : buffers(descriptor, out.descriptor()), console(buffers) {}

  // Everything written so far, handed over first.
  std::string written() {
    console.hand_over();
    return out.text();
  }

  CapturedOutput out;
  ConsoleBuffers buffers;
  Console console;
};

}  // namespace conex
