#pragma once

#ifdef _WIN32
#include <io.h>
#else
#include <sys/types.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "conex/console/console.h"
#include "conex/menu/menu.h"
#include "tests/dialogue_model/dialogue_model.h"
#include "tests/support/scratch_file.h"

namespace conex {

// What the fuzz targets share: running the menu driver over an input held in memory, and
// stopping the run, loudly, at the first difference from the expected bytes.
namespace menu_check {

// The model gives up on inputs whose output would pass this size: such inputs only list a large
// container again and again, and would slow the search down without reaching new code.
inline constexpr std::size_t output_limit = 1 << 20;

// A stdio stream into a string, opened once and used for one run after another: opening a
// stream costs more than a whole short run under the sanitizers. Windows has no stream of the
// program's own making, so there the bytes pass through a temporary file in binary mode.
class OutputText {
 public:
  OutputText();
  ~OutputText() { std::fclose(stream_); }
  OutputText(const OutputText&) = delete;
  OutputText& operator=(const OutputText&) = delete;

  // The stream, emptied, for the next run.
  std::FILE* start();
  // Everything written since start().
  std::string finish();

  static OutputText& shared() {
    static OutputText output;
    return output;
  }

 private:
#ifdef _WIN32
  std::FILE* stream_ = scratch_file();
#else
  static ssize_t append(void* self, const char* bytes, std::size_t size) {
    static_cast<OutputText*>(self)->text_.append(bytes, size);
    return static_cast<ssize_t>(size);
  }

  std::string text_;
  std::FILE* stream_ = fopencookie(this, "w", {nullptr, append, nullptr, nullptr});
#endif
};

inline OutputText::OutputText() {
  if (stream_ == nullptr) std::abort();
}

#ifdef _WIN32
inline std::FILE* OutputText::start() {
  std::fflush(stream_);
  if (_chsize_s(_fileno(stream_), 0) != 0) std::abort();
  std::rewind(stream_);
  return stream_;
}

inline std::string OutputText::finish() {
  std::string text(static_cast<std::size_t>(std::ftell(stream_)), '\0');
  std::rewind(stream_);
  if (std::fread(text.data(), 1, text.size(), stream_) != text.size()) std::abort();
  return text;
}
#else
inline std::FILE* OutputText::start() {
  std::fflush(stream_);
  std::clearerr(stream_);
  text_.clear();
  return stream_;
}

inline std::string OutputText::finish() {
  std::fflush(stream_);
  return text_;
}
#endif

// Everything the driver writes for `input` over `cont`.
template <class Container, class Kind, class Labels>
std::string run_menu(std::string_view input, Container& cont, const Kind&, const Labels&) {
  OutputText& out = OutputText::shared();
  ConsoleBuffers buffers(input, out.start());
  Menu<Container, Kind, Labels>(buffers, cont).run();
  return out.finish();
}

// The elements of `cont` as the driver prints them, front to back.
template <class Container, class Kind>
std::string listing(Container& cont, const Kind& kind) {
  OutputText& out = OutputText::shared();
  ConsoleBuffers buffers(std::string_view(), out.start());
  Console console(buffers);
  for (auto at = cont.begin(); at != cont.end(); at++) kind.print(console, *at);
  console.hand_over();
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
