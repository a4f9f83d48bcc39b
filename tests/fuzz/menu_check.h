#pragma once

#ifdef _WIN32
#include <io.h>
#else
#include <sys/types.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "conex/console/console.h"
#include "conex/menu/menu.h"
#include "tests/dialogue_model/dialogue_model.h"
#include "tests/support/input_text.h"
#include "tests/support/scratch_file.h"

namespace conex {

// What the fuzz targets share: running the menu driver over an input held in memory, read from a
// file that holds it, and stopping the run, loudly, at the first difference from the expected
// bytes.
namespace menu_check {

// The model gives up on inputs whose output would pass this size: such inputs only list a large
// container again and again, and would slow the search down without reaching new code.
inline constexpr std::size_t output_limit = 1 << 20;

// A file descriptor whose bytes are read back, opened once and used for one run after another:
// opening a file costs more than a whole short run under the sanitizers. It is a temporary file,
// in binary mode, emptied before each run.
class OutputText {
 public:
  OutputText() {
    if (stream_ == nullptr) std::abort();
  }
  ~OutputText() { std::fclose(stream_); }
  OutputText(const OutputText&) = delete;
  OutputText& operator=(const OutputText&) = delete;

  // The descriptor, emptied, for the next run.
  int start();
  // Everything written since start().
  std::string finish();

  static OutputText& shared() {
    static OutputText output;
    return output;
  }

 private:
  std::FILE* stream_ = scratch_file();
};

#ifdef _WIN32
inline int OutputText::start() {
  const int fd = _fileno(stream_);
  if (_chsize_s(fd, 0) != 0 || _lseek(fd, 0, SEEK_SET) != 0) std::abort();
  return fd;
}

inline std::string OutputText::finish() {
  const int fd = _fileno(stream_);
  std::string text(static_cast<std::size_t>(_lseek(fd, 0, SEEK_END)), '\0');
  if (_lseek(fd, 0, SEEK_SET) != 0) std::abort();
  if (!text.empty() &&
      _read(fd, text.data(), static_cast<unsigned>(text.size())) != static_cast<int>(text.size())) {
    std::abort();
  }
  return text;
}
#else
inline int OutputText::start() {
  const int fd = fileno(stream_);
  if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) std::abort();
  return fd;
}

inline std::string OutputText::finish() {
  const int fd = fileno(stream_);
  std::string text(static_cast<std::size_t>(lseek(fd, 0, SEEK_CUR)), '\0');
  if (!text.empty() &&
      pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    std::abort();
  }
  return text;
}
#endif

// Everything the driver writes for `input` over `cont`.
template <class Container, class Kind, class Labels>
std::string run_menu(std::string_view input, Container& cont, const Kind&, const Labels&) {
  OutputText& out = OutputText::shared();
  Console console(InputText::shared().start(input), out.start());
  Menu<Container, Kind, Labels>(console, cont).run();
  return out.finish();
}

// The elements of `cont` as the driver prints them, front to back.
template <class Container, class Kind>
std::string listing(Container& cont, const Kind& kind) {
  OutputText& out = OutputText::shared();
  Console console(InputText::shared().start(""), out.start());
  for (auto at = cont.begin(); at != cont.end(); at++) kind.print(console, *at);
  console.flush();
  return out.finish();
}

inline std::string joined(const std::deque<std::string>& elements) {
  std::string text;
  for (const auto& element : elements) text += element;
  return text;
}

// Aborts the run, with a report on standard error, when `actual` differs from `expected`.
inline void require_same(const char* what, std::string_view input, const std::string& expected,
                         const std::string& actual) {
  if (expected == actual) return;
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const std::size_t from = at < 80 ? 0 : at - 80;
  std::fprintf(stderr,
               "%s: the output differs at byte %zu\n  input:    \"%s\"\n  expected: \"%s\"\n"
               "  actual:   \"%s\"\n",
               what, at, dialogue_model::escaped(input).c_str(),
               dialogue_model::escaped(std::string_view(expected).substr(from), 240).c_str(),
               dialogue_model::escaped(std::string_view(actual).substr(from), 240).c_str());
  std::abort();
}

// Runs the driver over `cont` and holds its output and the container's final contents against
// the dialogue.
template <class Container, class Kind, class Labels>
void check_run(const char* what, std::string_view input, const dialogue_model::Dialogue& expected,
               Container& cont, const Kind& kind, const Labels& labels) {
  require_same(what, input, expected.output, run_menu(input, cont, kind, labels));
  const std::string contents = std::string(what) + ", the contents at the end";
  require_same(contents.c_str(), input, joined(expected.final_elements), listing(cont, kind));
}

}  // namespace menu_check

}  // namespace conex
