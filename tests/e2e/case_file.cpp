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

const std::string& lookup(const Defines& defines, const std::string& name) {
  for (const auto& [key, value] : defines)
    if (key == name) return value;
  throw std::invalid_argument("undefined text {" + name + "}");
}

std::string expand(const std::string& reference, const Defines& defines) {
  const auto star = reference.find('*');
  if (star == std::string::npos) return lookup(defines, reference);
  const std::string& unit = lookup(defines, reference.substr(0, star));
  std::string result;
  for (long n = std::stol(reference.substr(star + 1)); n > 0; --n) result += unit;
  return result;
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

struct Draft {
  EndToEndCase shared;
  std::vector<std::string> programs;
};

void set_field(Draft& draft, const std::string& key, std::string value, bool append,
               const std::string& where) {
  EndToEndCase& c = draft.shared;
  auto assign = [&](std::string& field) { field = append ? field + value : value; };
  if (key == "programs") {
    draft.programs = words(value);
  } else if (key == "args") {
    c.args = words(value);
  } else if (key == "env") {
    c.env = words(value);
  } else if (key == "stdin") {
    assign(c.input);
  } else if (key == "stdout") {
    assign(c.expected_out);
  } else if (key == "stderr") {
    assign(c.expected_err);
  } else if (key == "stdout_to") {
    c.stdout_to = value;
  } else if (key == "status") {
    c.expected_status = std::stoi(value);
  } else {
    fail(where, "unknown key '" + key + "'");
  }
}

void finish(Draft& draft, std::vector<EndToEndCase>& cases, const std::string& where) {
  if (draft.shared.name.empty()) return;
  if (draft.programs.empty()) fail(where, "case '" + draft.shared.name + "' names no program");
  for (const auto& program : draft.programs) {
    cases.push_back(draft.shared);
    cases.back().program = program;
  }
  draft = Draft{};
}

void load_file(const std::filesystem::path& path, const Defines& predefined,
               std::vector<EndToEndCase>& cases) {
  std::ifstream in(path, std::ios::binary);
  Defines defines = predefined;
  Draft draft;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    const std::string where = path.filename().string() + ":" + std::to_string(++number);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      finish(draft, cases, where);
      if (line.back() != ']') fail(where, "a case name ends with ']'");
      draft.shared.file = path.stem().string();
      draft.shared.name = line.substr(1, line.size() - 2);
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
        defines.emplace_back(key.substr(7), decode_value(raw, defines));
      } else if (draft.shared.name.empty()) {
        fail(where, "a key outside a case");
      } else {
        set_field(draft, key, decode_value(raw, defines), append, where);
      }
    } catch (const std::logic_error& error) {
      fail(where, error.what());
    }
  }
  finish(draft, cases, path.filename().string() + ": end");
}

}  // namespace

std::string decode_value(const std::string& text, const Defines& defines) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      result += escaped(text, i);
    } else if (text[i] == '{') {
      const auto close = text.find('}', i);
      if (close == std::string::npos) throw std::invalid_argument("unclosed '{'");
      result += expand(text.substr(i + 1, close - i - 1), defines);
      i = close;
    } else {
      result += text[i];
    }
  }
  return result;
}

void PrintTo(const EndToEndCase& c, std::ostream* os) {
  *os << c.file << ".cases [" << c.name << "] on " << c.program;
}

std::vector<EndToEndCase> load_cases(const std::string& folder, const Defines& predefined) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".cases") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<EndToEndCase> cases;
  for (const auto& file : files) load_file(file, predefined, cases);
  return cases;
}
