#pragma once

#include <cstdio>
#include <string_view>

#include "common/standard_output.h"
#include "containers/console.h"
#include "containers/raw_input.h"

// The interactive menu of the container programs. One key a line: 1 and 2 read an element and
// push it at the front or back, 3 and 4 pop, 5 and 6 print the front or back element, 7 lists
// the container front to back, q quits. The loop also ends when the input ends or output fails.
//
// Container needs push_front, push_back, pop_front, pop_back, front, back, empty, begin and end;
// its positions need !=, * and the postfix ++. Kind is an element kind (elements.h): its
// Element type, and static read and print routines. Labels gives the front and back labels.

// The labels of the front and back commands: the module's, and those of a container object.
struct ModuleLabels {
  static constexpr std::string_view front = "front:\n";
  static constexpr std::string_view back = "back:\n";
};
struct ContLabels {
  static constexpr std::string_view front = "cont.front:\n";
  static constexpr std::string_view back = "cont.back:\n";
};

inline constexpr ModuleLabels module_labels{};
inline constexpr ContLabels cont_labels{};

inline constexpr std::string_view menu_line =
    "1=push_front 2=push_back 3=pop_front 4=pop_back 5=front 6=back 7=show q=quit: ";

template <class Container, class Kind, class Labels>
class Menu {
 public:
  using Element = typename Kind::Element;

  Menu(Console& console, Container& cont) : console_(console), cont_(cont) {}

  // One pass a command. The commands are carried out here, in the loop itself, so that the
  // console's and the container's state stays in registers from one command to the next.
  void run() {
    while (!console_.output_failed()) {
      console_.write(menu_line);
      console_.discard_pending();
      switch (console_.get()) {
        case '1':
          if (!push("push_front, ", [this] { cont_.push_front(buffer_); })) return;
          break;
        case '2':
          if (!push("push_back, ", [this] { cont_.push_back(buffer_); })) return;
          break;
        case '3':
          unless_empty([this] { cont_.pop_front(); });
          break;
        case '4':
          unless_empty([this] { cont_.pop_back(); });
          break;
        case '5':
          unless_empty([this] { print(Labels::front, cont_.front()); });
          break;
        case '6':
          unless_empty([this] { print(Labels::back, cont_.back()); });
          break;
        case '7':
          list_contents();
          break;
        case 'q':
        case Console::no_byte:
          return;
        default:
          console_.write("unerlaubtes Zeichen\n");
          break;
      }
    }
  }

 private:
  // Reads an element into the buffer and inserts it; false when the input ended first.
  template <class Insert>
  bool push(std::string_view label, Insert insert) {
    console_.write(label);
    if (!Kind::read(console_, buffer_)) return false;
    insert();
    return true;
  }

  template <class Action>
  void unless_empty(Action action) {
    if (cont_.empty()) {
      console_.write("---Container leer---\n");
    } else {
      action();
    }
  }

  void print(std::string_view label, const Element& element) {
    console_.write(label);
    Kind::print(console_, element);
  }

  void list_contents() {
    console_.write("show:\n");
    // The end is asked anew before each step.
    for (auto show = cont_.begin(); show != cont_.end(); show++) Kind::print(console_, *show);
  }

  Console& console_;
  Container& cont_;
  Element buffer_{};
};

// Runs the menu on standard input and output; the exit status of the program.
template <class Container, class Kind, class Labels>
int run_menu_program(const char* program, Container& cont, const Kind&, const Labels&) {
  // The console gathers the output itself: unbuffered, the stream hands each of its pieces to
  // the system in one write.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // Static, so that the out-of-memory stop, which ends the program through the normal exit,
  // still hands the console's pending output to the stream.
  static Console console(raw_input::standard_input, stdout);
  Menu<Container, Kind, Labels>(console, cont).run();
  console.hand_over();
  return finish_standard_output(program, console.output_status());
}
