// Writes a scripted menu session for the container programs to standard output.
//
//   session_generator ints COMMANDS    a mixed session for the integer programs
//   session_generator books COMMANDS   the same mix for the book program
//   session_generator runs COMMANDS    the integers' commands in runs, as a person types them:
//                                      ten push_backs, a show, ten pop_fronts, and again
//   session_generator fill COMMANDS    COMMANDS push_backs of integers, nothing else
//   session_generator back SIZE COMMANDS   SIZE push_backs of integers, then COMMANDS commands
//                                          that push_back and pop_back by turns
//   session_generator front SIZE COMMANDS  the same with push_front and pop_front
//
// Each session ends with one q after its commands. The mixed sessions are mostly
// push_back, pop_front, front, back and show on a container kept between 0 and 10 elements,
// with a few push_fronts and pop_backs, bad keys and bad numbers. The generator follows the
// container's size itself, so a session runs the same on every program of its element kind.
// The sequence is fixed: the same arguments always give the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15U);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9U;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebU;
    return z ^ (z >> 31);
  }

  // A number in [0, bound).
  unsigned below(unsigned bound) { return static_cast<unsigned>(next() % bound); }

 private:
  std::uint64_t state_;
};

enum class Kind { ints, books, runs, fill, back, front };

constexpr unsigned max_size = 10;

class Session {
 public:
  Session(Kind kind, std::FILE* out) : kind_(kind), out_(out) {}

  // The session: `size` push_backs first, then `commands` commands of the kind, then q.
  void run(long size, long commands) {
    for (long i = 0; i < size; ++i) push('2');
    for (long i = 0; i < commands; ++i) {
      if (kind_ == Kind::back || kind_ == Kind::front) {
        const bool at_back = kind_ == Kind::back;
        if (i % 2 == 0) {
          push(at_back ? '2' : '1');
        } else {
          pop(at_back ? '4' : '3');
        }
      } else if (kind_ == Kind::runs) {
        in_runs(i);
      } else {
        command();
      }
    }
    line("q");
  }

 private:
  // One menu command of the mix, in percent: push_back 29, push_front 2, pop_front 28,
  // pop_back 3, front 12, back 12, show 12, bad key 2. Pushes on a full container become
  // pop_fronts, so the size stays between 0 and max_size.
  void command() {
    const unsigned roll = random_.below(100);
    if (roll < 31) {
      if (size_ >= max_size) {
        pop('3');
      } else {
        push(roll < 29 ? '2' : '1');
      }
    } else if (roll < 59) {
      pop('3');
    } else if (roll < 62) {
      pop('4');
    } else if (roll < 74) {
      line("5");
    } else if (roll < 86) {
      line("6");
    } else if (roll < 98) {
      line("7");
    } else {
      bad_key();
    }
  }

  // The command at `index` of the repeated run: ten push_backs, one show, ten pop_fronts.
  void in_runs(long index) {
    const long step = index % (2 * max_size + 1);
    if (step < static_cast<long>(max_size)) {
      push('2');
    } else if (step == static_cast<long>(max_size)) {
      line("7");
    } else {
      pop('3');
    }
  }

  void push(char key) {
    const char command[] = {key, '\0'};
    line(command);
    if (kind_ == Kind::books) {
      const unsigned number = random_.below(100000);
      std::fprintf(out_, "Band %u der Reihe %u\nAutorin %u\n", number, number % 97, number % 1013);
    } else {
      // Now and then a bad number first, which the program rejects before reading the next
      // line; and numbers of every width and sign.
      if ((kind_ == Kind::ints || kind_ == Kind::runs) && random_.below(100) < 2)
        line(random_.below(2) == 0 ? "x" : "-");
      const long value = static_cast<long>(random_.below(2000000001U)) - 1000000000L;
      std::fprintf(out_, "%ld\n", value / static_cast<long>(1 + random_.below(100000)));
    }
    ++size_;
  }

  void pop(char key) {
    const char command[] = {key, '\0'};
    line(command);
    if (size_ > 0) --size_;
  }

  void bad_key() {
    static const char* const keys[] = {"", "8", "x", "Q", "abc", "0"};
    line(keys[random_.below(sizeof keys / sizeof keys[0])]);
  }

  void line(const char* text) {
    std::fputs(text, out_);
    std::fputc('\n', out_);
  }

  Kind kind_;
  std::FILE* out_;
  Random random_{20240607};
  unsigned size_ = 0;
};

int usage() {
  std::fputs(
      "usage: session_generator ints|books|runs|fill COMMANDS\n"
      "       session_generator back|front SIZE COMMANDS\n",
      stderr);
  return 2;
}

// A whole number of zero or more; false for anything else.
bool parse_count(const char* text, long& count) {
  char* end = nullptr;
  count = std::strtol(text, &end, 10);
  return *text != '\0' && *end == '\0' && count >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string name = argv[1];
  const struct {
    const char* name;
    Kind kind;
    bool sized;
  } kinds[] = {{"ints", Kind::ints, false}, {"books", Kind::books, false},
               {"runs", Kind::runs, false}, {"fill", Kind::fill, false},
               {"back", Kind::back, true},  {"front", Kind::front, true}};
  for (const auto& known : kinds) {
    if (name != known.name) continue;
    long size = 0;
    long commands = 0;
    if (argc != (known.sized ? 4 : 3)) return usage();
    if (known.sized && !parse_count(argv[2], size)) return usage();
    if (!parse_count(argv[known.sized ? 3 : 2], commands)) return usage();
    if (known.kind == Kind::fill) std::swap(size, commands);  // fill: pushes alone
    Session(known.kind, stdout).run(size, commands);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return usage();
}
