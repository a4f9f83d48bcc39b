#pragma once

#include <string_view>

#include "conex/common/compiler.h"
#include "conex/common/raw_io.h"
#include "conex/common/standard_streams.h"
#include "conex/console/console.h"
#include "conex/containers/stops.h"

namespace conex {

// The interactive menu of the container programs. One key a line: 1 and 2 read an element and
// push it at the front or back, 3 and 4 pop, 5 and 6 print the front or back element, 7 lists
// the container front to back, q quits. The loop also ends when the input ends or output fails.
//
// Container needs push_front, push_back, pop_front, pop_back, front, back, empty, begin and end;
// its positions need !=, * and the postfix ++. Kind is an element kind (elements.h): its
// Element type, and static read and print routines. Labels gives the front and back labels.
// CheckBeforePush is called with the container once an element has been read and before it is
// pushed; it may end the program (trabble9's, programs/queue_limit.h).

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

// The step before each push of a menu that checks nothing there: no program's container but
// trabble9's needs one (see run_menu_program).
struct NoCheckBeforePush {
  template <class Container>
  constexpr void operator()(const Container&) const noexcept {}
};

template <class Container, class Kind, class Labels, class CheckBeforePush = NoCheckBeforePush>
class Menu {
 public:
  using Element = typename Kind::Element;

  Menu(Console& console, Container& cont, CheckBeforePush check_before_push = {})
      : console_(console), cont_(cont), check_before_push_(check_before_push) {}

  // Runs the menu to its end, then flushes all output.
  CONEX_HOT_NOINLINE void run() {
    // The commands are carried out here, in the loop itself.
    Console& console = console_;
    Container& cont = cont_;
    const CheckBeforePush check_before_push = check_before_push_;
    Element element{};
    for (bool going = true; going && !console.output_failed();) {
      console.write(menu_line);
      console.discard_pending();
      const int key = console.get();
      switch (key) {
        case '1':
        case '2':
          going = push(console, cont, check_before_push, element, key == '1');
          break;
        case '3':
          if (has_elements(console, cont)) cont.pop_front();
          break;
        case '4':
          if (has_elements(console, cont)) cont.pop_back();
          break;
        case '5':
          if (has_elements(console, cont)) print(console, Labels::front, cont.front());
          break;
        case '6':
          if (has_elements(console, cont)) print(console, Labels::back, cont.back());
          break;
        case '7':
          list_contents(console, cont);
          break;
        case 'q':
        case Console::no_byte:
          going = false;
          break;
        default:
          console.write("unerlaubtes Zeichen\n");
          break;
      }
    }
    console.flush();
  }

 private:
  // Reads an element and inserts it at the front or back, after the check; false when the
  // input ended first.
  static bool push(Console& console, Container& cont, const CheckBeforePush& check_before_push,
                   Element& element, bool at_front) {
    // Two fixed texts, each copied at the size it has; one text chosen at run time would be
    // copied by a loop over its unknown size.
    if (at_front) {
      console.write("push_front, ");
    } else {
      console.write("push_back, ");
    }
    if (!Kind::read(console, element)) return false;
    check_before_push(cont);
    if (at_front) {
      cont.push_front(element);
    } else {
      cont.push_back(element);
    }
    return true;
  }

  // Whether the container holds an element; when it holds none, the menu says so.
  static bool has_elements(Console& console, Container& cont) {
    if (!cont.empty()) return true;
    console.write("---Container leer---\n");
    return false;
  }

  static void print(Console& console, std::string_view label, const Element& element) {
    console.write(label);
    Kind::print(console, element);
  }

  static void list_contents(Console& console, Container& cont) {
    console.write("show:\n");
    // The end is asked anew before each step.
    for (auto show = cont.begin(); show != cont.end(); show++) Kind::print(console, *show);
  }

  Console& console_;
  Container& cont_;
  CheckBeforePush check_before_push_;
};

// The wasm build's page draws the container from the program's memory: a program tells it where
// its container lives (programs/container_view.cpp, in that build alone); elsewhere the call
// does nothing.
#if defined(__wasi__)
void watch_container(const void* cont) noexcept;
#else
inline void watch_container(const void*) noexcept {}
#endif

// Runs the menu on standard input and output, with the check before each push that the program
// gives, if any; the exit status of the program.
template <class Container, class Kind, class Labels, class CheckBeforePush = NoCheckBeforePush>
int run_menu_program(const char* program, Container& cont, const Kind&, const Labels&,
                     CheckBeforePush check_before_push = {}) {
  // Static: its two 64 KiB buffers lie in the program's image, not on a stack that a limit on
  // the address space might not let grow. It does nothing when destroyed.
  static Console console(raw_io::standard_input, raw_io::standard_output);
  // The out-of-memory stop ends the program from inside a push and returns to no caller: its
  // handler first flushes the output written before the push. The console outlives it.
  set_out_of_memory_handler([]() noexcept { console.flush(); });
  watch_container(&cont);
  Menu<Container, Kind, Labels, CheckBeforePush>(console, cont, check_before_push).run();
  return exit_status(program, console.output_status(), console.input_status());
}

}  // namespace conex
