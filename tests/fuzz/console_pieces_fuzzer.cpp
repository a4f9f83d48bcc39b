// The console reading a file descriptor that hands the input over in small pieces, one piece a
// read, as a pipe or a terminal may: where the reads end must change nothing. The first byte of
// the fuzz input chooses the element kind (its lowest bit) and the piece sizes (the others);
// the rest is standard input. The dialogue over std::deque must be the one the line model
// expects.

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>

#include "conex/menu/elements.h"
#include "tests/fuzz/menu_check.h"

using namespace conex;

namespace {

// A file descriptor that delivers the input in pieces: a socket whose every message is read
// whole and alone, filled from a thread of its own.
class PieceFeeder {
 public:
  PieceFeeder(std::string_view input, unsigned control) {
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds_) != 0) {
      std::perror("socketpair");
      std::abort();
    }
    writer_ = std::thread([this, input, control] { feed(input, control); });
  }
  ~PieceFeeder() {
    close(fds_[0]);  // a writer still sending stops
    writer_.join();
  }
  PieceFeeder(const PieceFeeder&) = delete;
  PieceFeeder& operator=(const PieceFeeder&) = delete;

  int fd() const { return fds_[0]; }

 private:
  void feed(std::string_view input, unsigned control) {
    const unsigned longest = 1 + (control >> 1) % 16;
    std::uint32_t state = 0x9E3779B9U ^ control;
    while (!input.empty()) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const std::size_t piece = std::min<std::size_t>(input.size(), 1 + state % longest);
      ssize_t sent = 0;
      do {
        sent = send(fds_[1], input.data(), piece, MSG_NOSIGNAL);
      } while (sent < 0 && errno == EINTR);
      if (sent < 0) break;  // the reader has gone
      input.remove_prefix(piece);
    }
    close(fds_[1]);  // the end of input
  }

  int fds_[2] = {-1, -1};
  std::thread writer_;
};

template <class Kind>
void check_pieces(std::string_view input, unsigned control, const Kind& kind,
                  const dialogue_model::Dialogue& expected) {
  std::deque<typename Kind::Element> cont;
  menu_check::OutputText& out = menu_check::OutputText::shared();
  {
    PieceFeeder feeder(input, control);
    Console console(feeder.fd(), out.start());
    Menu<std::deque<typename Kind::Element>, Kind, ContLabels>(console, cont).run();
  }
  const std::string what = "read in pieces (control byte " + std::to_string(control) + ")";
  menu_check::require_same(what.c_str(), input, expected.output, out.finish());
  menu_check::require_same((what + ", the contents at the end").c_str(), input,
                           menu_check::joined(expected.final_elements),
                           menu_check::listing(cont, kind));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  const unsigned control = data[0];
  const bool books = (control & 1U) != 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto expected = dialogue_model::expected_dialogue(
      input, books ? dialogue_model::Elements::books_as_lines : dialogue_model::Elements::integers,
      dialogue_model::cont_labels, menu_check::output_limit);
  if (!expected) return -1;  // not worth keeping

  if (books) {
    check_pieces(input, control, books_as_lines, *expected);
  } else {
    check_pieces(input, control, integers, *expected);
  }
  return 0;
}
