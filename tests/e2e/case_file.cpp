#include "tests/e2e/case_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using Defines = std::vector<std::pair<std::string, std::string>>;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// The text of the name among the first `known` definitions.
const std::string& lookup(const Defines& defines, std::size_t known, const std::string& name) {
  for (std::size_t i = 0; i < known; ++i)
    if (defines[i].first == name) return defines[i].second;
  throw std::invalid_argument("undefined text {" + name + "}");
}

// Appends what {reference} stands for to `out`, or only checks it when `out` is null.
void expand(const std::string& reference, const Defines& defines, std::size_t known,
            std::string* out) {
  const auto star = reference.find('*');
  const std::string& unit = lookup(defines, known, reference.substr(0, star));
  const long count = star == std::string::npos ? 1 : std::stol(reference.substr(star + 1));
  if (out == nullptr) return;
  out->reserve(out->size() + unit.size() * static_cast<std::size_t>(std::max(count, 0L)));
  for (long n = count; n > 0; --n) *out += unit;
}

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

// Decodes `text` with the first `known` definitions, appending to `out`; with a null `out` it
// only checks the text, without building it.
void decode(const std::string& text, const Defines& defines, std::size_t known, std::string* out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      const char c = escaped(text, i);
      if (out != nullptr) *out += c;
    } else if (text[i] == '{') {
      const auto close = text.find('}', i);
      if (close == std::string::npos) throw std::invalid_argument("unclosed '{'");
      expand(text.substr(i + 1, close - i - 1), defines, known, out);
      i = close;
    } else if (out != nullptr) {
      *out += text[i];
    }
  }
}

}  // namespace

// A text value as written, with the definitions known at its line, decoded when the case is
// loaded.
struct CaseSource {
  struct Piece {
    std::string raw;
    std::size_t known;
    std::string where;
  };
  struct Text {
    std::vector<Piece> pieces;
    std::string decoded(const Defines& table) const {
      std::string result;
      for (const auto& piece : pieces) {
        try {
          decode(piece.raw, table, piece.known, &result);
        } catch (const std::logic_error& error) {
          fail(piece.where, error.what());
        }
      }
      return result;
    }
  };

  EndToEndCase shared;  // all but the texts and the program
  Text input, out, err;
  std::shared_ptr<const Defines> defines;
};

namespace {

struct Draft {
  std::shared_ptr<CaseSource> source;
  std::vector<std::string> programs;
};

void set_field(Draft& draft, const std::string& key, const std::string& raw, bool append,
               const Defines& defines, const std::string& where) {
  CaseSource& s = *draft.source;
  auto text = [&](CaseSource::Text& field) {
    decode(raw, defines, defines.size(), nullptr);  // errors show now, at their line
    if (!append) field.pieces.clear();
    field.pieces.push_back({raw, defines.size(), where});
  };
  auto value = [&] {
    std::string result;
    decode(raw, defines, defines.size(), &result);
    return result;
  };
  EndToEndCase& c = s.shared;
  if (key == "programs") {
    draft.programs = words(value());
  } else if (key == "args") {
    c.args = words(value());
  } else if (key == "env") {
    c.env = words(value());
  } else if (key == "stdin") {
    text(s.input);
  } else if (key == "stdout") {
    text(s.out);
  } else if (key == "stderr") {
    text(s.err);
  } else if (key == "stdout_to") {
    c.stdout_to = value();
  } else if (key == "status") {
    c.expected_status = std::stoi(value());
  } else {
    fail(where, "unknown key '" + key + "'");
  }
}

void finish(Draft& draft, const std::shared_ptr<const Defines>& defines,
            std::vector<ListedCase>& cases, const std::string& where) {
  if (draft.source == nullptr) return;
  const EndToEndCase& c = draft.source->shared;
  if (draft.programs.empty()) fail(where, "case '" + c.name + "' names no program");
  draft.source->defines = defines;
  for (const auto& program : draft.programs)
    cases.push_back({c.file, c.name, program, draft.source});
  draft = Draft{};
}

void list_file(const std::filesystem::path& path, const Defines& predefined,
               std::vector<ListedCase>& cases) {
  std::ifstream in(path, std::ios::binary);
  // The cases of the file share its definitions, complete once the file is read.
  auto defines = std::make_shared<Defines>(predefined);
  Draft draft;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    const std::string where = path.filename().string() + ":" + std::to_string(++number);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      finish(draft, defines, cases, where);
      if (line.back() != ']') fail(where, "a case name ends with ']'");
      draft.source = std::make_shared<CaseSource>();
      draft.source->shared.file = path.stem().string();
      draft.source->shared.name = line.substr(1, line.size() - 2);
      continue;
    }
    // "key =" alone gives the empty value, so no line has to end in a blank.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, " =") == 0) line += ' ';
    const auto equals = line.find(" = ");
    const auto plus = line.find(" += ");
    const bool append = plus != std::string::npos && plus < equals;
    const auto split = append ? plus : equals;
    if (split == std::string::npos) fail(where, "expected 'key = value'");
    const std::string key = line.substr(0, split);
    const std::string raw = line.substr(split + (append ? 4 : 3));
    try {
      if (key.rfind("define ", 0) == 0) {
        defines->emplace_back(key.substr(7), decode_value(raw, *defines));
      } else if (draft.source == nullptr) {
        fail(where, "a key outside a case");
      } else {
        set_field(draft, key, raw, append, *defines, where);
      }
    } catch (const std::logic_error& error) {
      fail(where, error.what());
    }
  }
  finish(draft, defines, cases, path.filename().string() + ": end");
}

}  // namespace

EndToEndCase ListedCase::load() const {
  EndToEndCase c = source->shared;
  c.program = program;
  c.input = source->input.decoded(*source->defines);
  c.expected_out = source->out.decoded(*source->defines);
  c.expected_err = source->err.decoded(*source->defines);
  return c;
}

std::string decode_value(const std::string& text, const Defines& defines) {
  std::string result;
  decode(text, defines, defines.size(), &result);
  return result;
}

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
  std::sort(files.begin(), files.end());
  std::vector<ListedCase> cases;
  for (const auto& file : files) list_file(file, predefined, cases);
  return cases;
}

std::vector<EndToEndCase> load_cases(const std::string& folder, const Defines& predefined) {
  std::vector<EndToEndCase> cases;
  for (const auto& listed : list_cases(folder, predefined)) cases.push_back(listed.load());
  return cases;
}
