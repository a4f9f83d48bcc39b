#pragma once

#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "common/standard_output.h"
#include "containers/console.h"
#include "containers/element_kind.h"

// The interactive menu of the container programs. One key a line: 1 and 2 read an element and
// push it at the front or back, 3 and 4 pop, 5 and 6 print the front or back element, 7 lists
// the container front to back, q quits. The loop also ends when the input ends or output fails.
//
// Container needs push_front, push_back, pop_front, pop_back, front, back, empty, begin and end;
// its positions need !=, * and the postfix ++.

struct MenuLabels {
  std::string_view front;
  std::string_view back;
};

inline constexpr MenuLabels module_labels{"front:\n", "back:\n"};
inline constexpr MenuLabels cont_labels{"cont.front:\n", "cont.back:\n"};

inline constexpr std::string_view menu_line =
    "1=push_front 2=push_back 3=pop_front 4=pop_back 5=front 6=back 7=show q=quit: ";

template <class Container, class Element>
class Menu {
 public:
  Menu(Console& console, Container& cont, const ElementKind<Element>& kind,
       const MenuLabels& labels)
      : console_(console), cont_(cont), kind_(kind), labels_(labels) {}

  void run() {
    while (!console_.output_failed()) {
      console_.write(menu_line);
      console_.discard_pending();
      const int next = console_.get();
      if (next == Console::end_of_input || !act_on(static_cast<char>(next))) return;
    }
  }

 private:
  // Carries out the command of `key`; false when the menu ends.
  bool act_on(char key) {
    switch (key) {
      case '1':
        return push("push_front, ", [this] { cont_.push_front(buffer_); });
      case '2':
        return push("push_back, ", [this] { cont_.push_back(buffer_); });
      case '3':
        unless_empty([this] { cont_.pop_front(); });
        return true;
      case '4':
        unless_empty([this] { cont_.pop_back(); });
        return true;
      case '5':
        unless_empty([this] { print(labels_.front, cont_.front()); });
        return true;
      case '6':
        unless_empty([this] { print(labels_.back, cont_.back()); });
        return true;
      case '7':
        show();
        return true;
      case 'q':
        return false;
      default:
        console_.write("unerlaubtes Zeichen\n");
        return true;
    }
  }

  // Reads an element into the buffer and inserts it; false when the input ended first.
  template <class Insert>
  bool push(std::string_view label, Insert insert) {
    console_.write(label);
    if (!kind_.read(console_, buffer_)) return false;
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
    kind_.print(console_, element);
  }

  void show() {
    console_.write("show:\n");
    // The end is asked anew before each step.
    for (auto show = cont_.begin(); show != cont_.end(); show++) kind_.print(console_, *show);
  }

  Console& console_;
  Container& cont_;
  const ElementKind<Element>& kind_;
  const MenuLabels& labels_;
  Element buffer_{};
};

// Runs the menu on standard input and output; the exit status of the program.
template <class Container, class Element>
int run_menu_program(const char* program, Container& cont, const ElementKind<Element>& kind,
                     const MenuLabels& labels) {
  // Static, so that the out-of-memory stop, which ends the program through the normal exit,
  // still hands the console's pending output to the stream before the stream is written out.
  static Console console(STDIN_FILENO, stdout);
  Menu<Container, Element>(console, cont, kind, labels).run();
  console.hand_over();
  return finish_standard_output(program);
}
