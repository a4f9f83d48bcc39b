/*
 * Turns case files into a list of cases, one per program named, and decodes their values later, on
 * demand. The reader goes line by line: a definition is decoded at once and added to a list that
 * only grows, while a case's value is checked, then kept raw with the number of definitions before
 * it. Loading a listed case decodes those raw pieces for its program, seeing just that many
 * definitions. Notation errors start as std::logic_error and become std::runtime_error once their
 * place is added. A last step fits a loaded case to the platform or says why it is skipped.
 */
#include "tests/e2e/case_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

using Defines = CaseTexts;

// Throws a runtime_error on purpose: the handlers that add a place catch only logic_error, so a
// message that has its place passes through them, out of nested includes too, without getting a
// second one.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

// Splits at white space after decoding, so an escaped blank or line end separates words as well,
// and an empty text gives no words.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// What a value may refer to: the first `known` definitions and, in a case's values, the
// program (null in a definition).
struct Scope {
  const Defines& defines;
  std::size_t known;
  const std::string* program;
};

// Throws invalid_argument for an unknown name, which the callers turn into an error with its line.
// A definition at or after `known` counts as undefined.
const std::string& lookup(const Scope& scope, const std::string& name) {
  if (name == "PROGRAM") {
    if (scope.program == nullptr) throw std::invalid_argument("{PROGRAM} stands only in a case");
    return *scope.program;
  }
  for (std::size_t i = 0; i < scope.known; ++i)
    if (scope.defines[i].first == name) return scope.defines[i].second;
  throw std::invalid_argument("undefined text {" + name + "}");
}

// Expects `i` on the backslash and leaves it on the escape's last character, so the caller's loop
// steps on from there. A backslash at the end of the text makes at() throw out_of_range, a
// logic_error like the others here.
char escaped(const std::string& text, std::size_t& i) {
  switch (const char c = text.at(++i)) {
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case '0':
      return '\0';
    case 'x': {
      // For \x62, `i` is on the x: the digits after it give 98, the letter b, and `i` moves to the
      // 2.
      const auto byte = std::stoi(text.substr(i + 1, 2), nullptr, 16);
      i += 2;
      return static_cast<char>(byte);
    }
    case '\\':
    case '{':
      return c;
    default:
      throw std::invalid_argument(std::string("unknown escape \\") + c);
  }
}

// Digits only, so a sign or a blank is refused. A number too large for int makes stoi throw
// out_of_range, which is reported like the other errors.
int status_of(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    throw std::invalid_argument("a status is a number");
  }
  return std::stoi(text);
}

// One character or escape of `text` at `i`, which is left on its last character.
char byte_at(const std::string& text, std::size_t& i) {
  return text.at(i) == '\\' ? escaped(text, i) : text[i];
}

void decode(const std::string& text, const Scope& scope, std::string* out);

// "{A..B}" or "{A..B each TEXT}": the reference between the braces, when it is a range.
bool expand_range(const std::string& reference, const Scope& scope, std::string* out) {
  std::size_t i = 0;
  // Bytes are compared as unsigned char; where char is signed, {\x7F..\x80} would otherwise seem
  // to run downwards.
  const auto first = static_cast<unsigned char>(byte_at(reference, i));
  if (reference.compare(i + 1, 2, "..") != 0) return false;
  // Steps over the end of the first byte and both dots: in "a..e", from 0 to 3, the e.
  i += 3;
  const auto last = static_cast<unsigned char>(byte_at(reference, i));
  std::string each;
  if (++i < reference.size()) {
    if (reference.compare(i, 6, " each ") != 0) throw std::invalid_argument("expected ' each '");
    // With no definitions and no program in scope, the text can hold escapes but no references. It
    // is decoded into a string of its own even when only checking, so its errors still show.
    decode(reference.substr(i + 6), {scope.defines, 0, nullptr}, &each);
  }
  if (last < first) throw std::invalid_argument("a range runs upwards");
  if (out == nullptr) return true;
  // The counter is wider than a byte: with a last byte of 255, an unsigned char would wrap to 0
  // and the loop would not end.
  for (unsigned byte = first; byte <= last; ++byte) {
    *out += static_cast<char>(byte);
    *out += each;
  }
  return true;
}

// Appends what {reference} stands for to `out`, or only checks it when `out` is null.
void expand(const std::string& reference, const Scope& scope, std::string* out) {
  if (reference.empty()) throw std::invalid_argument("empty '{}'");
  // A range is tried first; false means that the text has no ".." after its first character or
  // escape, and it is then read as a name with an optional count.
  if (expand_range(reference, scope, out)) return;
  const auto star = reference.find('*');
  const std::string& unit = lookup(scope, reference.substr(0, star));
  // "ab*3" looks up ab and repeats it 3 times. A count of zero or less appends nothing, and one
  // that is no number makes stol throw invalid_argument.
  const long count = star == std::string::npos ? 1 : std::stol(reference.substr(star + 1));
  // Stands after the lookup and the count, so a mere check still finds unknown names and bad
  // counts but does not build a large repetition.
  if (out == nullptr) return;
  out->reserve(out->size() + unit.size() * static_cast<std::size_t>(std::max(count, 0L)));
  for (long n = count; n > 0; --n) *out += unit;
}

// Decodes `text`, appending to `out`; with a null `out` it only checks the text, without
// building it.
void decode(const std::string& text, const Scope& scope, std::string* out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      const char c = escaped(text, i);
      if (out != nullptr) *out += c;
    } else if (text[i] == '{') {
      // The first closing brace ends the reference, so references do not nest.
      const auto close = text.find('}', i);
      if (close == std::string::npos) throw std::invalid_argument("unclosed '{'");
      expand(text.substr(i + 1, close - i - 1), scope, out);
      i = close;
    } else if (out != nullptr) {
      *out += text[i];
    }
  }
}

}  // namespace

// A case's values as written, each with the definitions known at its line, decoded when the
// case is loaded for one of its programs.
struct CaseSource {
  struct Piece {
    std::string raw;
    std::size_t known;
    std::string where;
  };
  using Value = std::vector<Piece>;  // a value and what "+=" appended to it

  std::string file;
  std::string name;
  std::map<std::string, Value> values;
  std::shared_ptr<const Defines> defines;

  // A missing key and an empty value both give the empty string; a caller that must tell them
  // apart looks into `values`. Each piece is decoded with its own `known`, so one added by "+="
  // may use definitions that the piece before it could not.
  std::string decoded(const std::string& key, const std::string& program) const {
    std::string result;
    const auto value = values.find(key);
    if (value == values.end()) return result;
    for (const auto& piece : value->second) {
      try {
        decode(piece.raw, {*defines, piece.known, &program}, &result);
      } catch (const std::logic_error& error) {
        fail(piece.where, error.what());
      }
    }
    return result;
  }
};

namespace {

// A new key needs an entry here, or set_value refuses it, and a line in ListedCase::load, or its
// value is read but has no effect.
const char* const case_keys[] = {"programs",  "args",      "env",    "stdin",
                                 "stdout",    "stderr",    "status", "windows_stdout",
                                 "stdout_to", "stdin_from"};

// Reads case files, and the files they include, into listed cases.
class CaseFileReader {
 public:
  // Copies the given texts, so what one file defines stays out of the list of the next reader.
  // `cases` is kept by reference and must outlive the reader.
  CaseFileReader(const Defines& predefined, std::vector<ListedCase>& cases)
      : defines_(std::make_shared<Defines>(predefined)), cases_(cases) {}

  void read(const std::filesystem::path& path, bool included) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path.string(), "cannot be read");
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      const std::string where = path.filename().string() + ":" + std::to_string(++number);
      try {
        read_line(path, line, included, where);
      } catch (const std::logic_error& error) {
        fail(where, error.what());
      }
    }
    // Only the outer file closes the last case; an included file cannot have opened one.
    if (!included) finish(path.filename().string() + ": end");
  }

 private:
  void read_line(const std::filesystem::path& path, std::string line, bool included,
                 const std::string& where) {
    if (line.empty() || line[0] == '#') return;
    if (line.rfind("include ", 0) == 0) {
      if (draft_ != nullptr) fail(where, "an include inside a case");
      read(path.parent_path() / line.substr(8), true);
      return;
    }
    if (line[0] == '[') {
      if (included) fail(where, "an included file holds definitions only");
      // Ends the case before this one, so a case without programs is reported at the next header,
      // or at the end of the file.
      finish(where);
      if (line.back() != ']') fail(where, "a case name ends with ']'");
      draft_ = std::make_shared<CaseSource>();
      draft_->file = path.stem().string();
      draft_->name = line.substr(1, line.size() - 2);
      return;
    }
    // "key =" alone gives the empty value, so no line has to end in a blank.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, " =") == 0) line += ' ';
    const auto equals = line.find(" = ");
    const auto plus = line.find(" += ");
    // Whichever sign comes first splits the line: in "stdout = a += b" the value is "a += b". With
    // no " = " at all, `equals` is npos and the " += " wins.
    const bool append = plus != std::string::npos && plus < equals;
    const auto split = append ? plus : equals;
    if (split == std::string::npos) fail(where, "expected 'key = value'");
    const std::string key = line.substr(0, split);
    const std::string raw = line.substr(split + (append ? 4 : 3));
    if (key.rfind("define ", 0) == 0) {
      std::string name = key.substr(7);
      for (const auto& known : *defines_)
        if (known.first == name) fail(where, "{" + name + "} is defined already");
      std::string text;
      // Decoded once, with the earlier definitions only, so no definition can refer to itself, and
      // a later use pastes the finished text without decoding it again.
      decode(raw, {*defines_, defines_->size(), nullptr}, &text);
      defines_->emplace_back(std::move(name), std::move(text));
    } else if (draft_ == nullptr) {
      fail(where, "a key outside a case");
    } else {
      set_value(key, raw, append, where);
    }
  }

  void set_value(const std::string& key, const std::string& raw, bool append,
                 const std::string& where) {
    if (std::find(std::begin(case_keys), std::end(case_keys), key) == std::end(case_keys)) {
      fail(where, "unknown key '" + key + "'");
    }
    // The programs may be named on a later line, so any name stands in for {PROGRAM} during the
    // check.
    const std::string any_program = "program";
    const Scope scope{*defines_, defines_->size(), &any_program};
    decode(raw, scope, nullptr);  // errors show now, at their line
    if (key == "status") {
      std::string status;
      decode(raw, scope, &status);
      static_cast<void>(status_of(status));
    }
    if (key == "programs") {
      std::string names;
      // Decoded without a program, so {PROGRAM} is an error in the list that names the programs.
      decode(raw, {*defines_, defines_->size(), nullptr}, &names);
      programs_ = words(names);
      return;
    }
    auto& value = draft_->values[key];
    if (!append) value.clear();
    value.push_back({raw, defines_->size(), where});
  }

  // Does nothing without an open case, so the first header and a file of definitions alone can
  // call it. The entries for all programs of a case share one CaseSource.
  void finish(const std::string& where) {
    if (draft_ == nullptr) return;
    if (programs_.empty()) fail(where, "case '" + draft_->name + "' names no program");
    // Shares the list, which may still grow after this case; the count in each piece hides what
    // comes later.
    draft_->defines = defines_;
    for (const auto& program : programs_)
      cases_.push_back({draft_->file, draft_->name, program, draft_});
    draft_ = nullptr;
    programs_.clear();
  }

  // The definitions of a file and of what it includes, complete once it is read: a case's
  // values see only those before them.
  std::shared_ptr<Defines> defines_;
  std::vector<ListedCase>& cases_;
  // Stays set from a header to the next one or the file's end, so includes have to stand before
  // the first case.
  std::shared_ptr<CaseSource> draft_;
  std::vector<std::string> programs_;
};

}  // namespace

EndToEndCase ListedCase::load() const {
  const CaseSource& s = *source;
  EndToEndCase c;
  c.file = file;
  c.name = name;
  c.program = program;
  c.args = words(s.decoded("args", program));
  c.env = words(s.decoded("env", program));
  c.input = s.decoded("stdin", program);
  c.expected_out = s.decoded("stdout", program);
  c.expected_err = s.decoded("stderr", program);
  c.stdout_to = s.decoded("stdout_to", program);
  c.stdin_from = s.decoded("stdin_from", program);
  const std::string status = s.decoded("status", program);
  c.expected_status = status.empty() ? 0 : status_of(status);
  // Left unset when the key is absent, so that Windows falls back to stdout; an empty value still
  // counts as given.
  if (s.values.count("windows_stdout") != 0)
    c.expected_out_on_windows = s.decoded("windows_stdout", program);
  return c;
}

#ifdef _WIN32
namespace {

std::string with_crlf_line_ends(const std::string& text) {
  std::string result;
  result.reserve(text.size() +
                 static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  for (const char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

}  // namespace

EndToEndCase for_this_platform(EndToEndCase c) {
  // Comes before the line ends are converted, so windows_stdout is written with plain "\n" as
  // well.
  if (c.expected_out_on_windows) c.expected_out = *c.expected_out_on_windows;
  c.input = with_crlf_line_ends(c.input);
  c.expected_out = with_crlf_line_ends(c.expected_out);
  c.expected_err = with_crlf_line_ends(c.expected_err);
  if (c.stdout_to.rfind("/dev/", 0) == 0)
    c.skip_reason =
        "standard output goes to the POSIX device " + c.stdout_to + ", which Windows does not have";
  if (!c.stdin_from.empty())
    c.skip_reason = "standard input is a directory or a closed descriptor, as POSIX has them";
  if (c.stdout_to == "closed")
    c.skip_reason = "standard output is a closed descriptor, as POSIX has them";
  return c;
}
#else
#ifdef PROGRAMS_UNDER_WASI
namespace {

// Why a case cannot show its bytes when the programs are WASI modules under Node's node:wasi
// (the wasm preset), or nothing when it can.
std::string wasi_skip_reason(const EndToEndCase& c) {
  if (!c.stdin_from.empty() && c.stdin_from != "closed")
    return "Node's WASI runtime fails a read of " + c.stdin_from +
           " as a bad descriptor (EBADF), not as a directory (EISDIR)";
  const bool by_std_cout = c.program == "lumisk2" || c.program == "lumisk3";
  if (c.stdout_to == "closed" && by_std_cout)
    return "under the WASI C library std::cout's one write to a closed standard output fails "
           "before the end, where no call fails again to name the reason";
  if (!c.stdout_to.empty() && by_std_cout)
    return "the WASI C library takes every character device for a terminal, so std::cout writes "
           "each line to " +
           c.stdout_to + " at once, and the failed call is no longer known at the end";
  return "";
}

}  // namespace
#endif

EndToEndCase for_this_platform(EndToEndCase c) {
  // /dev/full, where the write-error cases send standard output, is Linux's alone.
  if (!c.stdout_to.empty() && c.stdout_to != "closed" && !std::filesystem::exists(c.stdout_to))
    c.skip_reason = "standard output goes to " + c.stdout_to + ", which this system does not have";
#ifdef PROGRAMS_UNDER_WASI
  // A reason already found, a missing device, is kept.
  if (c.skip_reason.empty()) c.skip_reason = wasi_skip_reason(c);
#endif
  return c;
}
#endif

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type.
void PrintTo(const EndToEndCase& c, std::ostream* os) {
  *os << c.file << ".cases [" << c.name << "] on " << c.program;
}

void PrintTo(const ListedCase& c, std::ostream* os) {
  *os << c.file << ".cases [" << c.name << "] on " << c.program;
}

std::vector<ListedCase> list_cases(const std::string& folder, const Defines& predefined) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".cases") files.push_back(entry.path());
  // The order of a directory_iterator is unspecified; sorting gives the cases the same order on
  // each run.
  std::sort(files.begin(), files.end());
  std::vector<ListedCase> cases;
  for (const auto& file : files) CaseFileReader(predefined, cases).read(file, false);
  return cases;
}
