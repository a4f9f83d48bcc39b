#include "tests/dialogue_model/dialogue_model.h"

namespace dialogue_model {

namespace {

constexpr std::string_view menu_line =
    "1=push_front 2=push_back 3=pop_front 4=pop_back 5=front 6=back 7=show q=quit: ";
constexpr std::string_view blanks = " \t\v\f\r";  // the white space besides the line end
constexpr std::size_t field_bytes = 39;

struct Line {
  std::string_view text;  // without its line end; a last line may have none
};

// The input cut into lines.
class Lines {
 public:
  explicit Lines(std::string_view input) : rest_(input) {}

  // The next line; false when the input is used up.
  bool next(Line& line) {
    if (rest_.empty()) return false;
    const auto end = rest_.find('\n');
    if (end == std::string_view::npos) {
      line = {rest_};
      rest_ = {};
    } else {
      line = {rest_.substr(0, end)};
      rest_.remove_prefix(end + 1);
    }
    return true;
  }

 private:
  std::string_view rest_;
};

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

// An entry that starts with a byte other than white space, up to the end of its line: false
// when it is no number (a lone sign, at the end of the input too, is none).
bool parse_entry(std::string_view text, int& value) {
  const bool negative = text.front() == '-';
  if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
  if (text.empty() || !is_digit(text.front())) return false;

  constexpr long long beyond_any_int = 1LL << 32;
  long long magnitude = 0;
  for (std::size_t at = 0; at < text.size() && is_digit(text[at]); ++at) {
    magnitude = magnitude * 10 + (text[at] - '0');
    if (magnitude > beyond_any_int) magnitude = beyond_any_int;
  }
  if (magnitude > (negative ? 2147483648LL : 2147483647LL)) return false;
  value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

// Reads one integer entry, prompts included, into `element` as it is printed; false when the
// input ended first.
bool read_integer(Lines& lines, std::string& out, std::string& element) {
  for (;;) {
    out += "int-Zahl: ";
    Line line;
    std::size_t first = std::string_view::npos;
    while (first == std::string_view::npos) {
      if (!lines.next(line)) return false;
      first = line.text.find_first_not_of(blanks);
    }
    int value = 0;
    if (parse_entry(line.text.substr(first), value)) {
      element = std::to_string(value) + "\n";
      return true;
    }
  }
}

// A book field as printed: the first 39 bytes of the line, up to a zero byte among them.
std::string field(std::string_view line) {
  line = line.substr(0, field_bytes);
  return std::string(line.substr(0, line.find('\0')));
}

bool read_book(Lines& lines, std::string& out, std::string& element, Elements form) {
  out += "Titel: ";
  Line title;
  if (!lines.next(title)) return false;
  out += "Autor: ";
  Line author;
  if (!lines.next(author)) return false;
  if (form == Elements::books_as_blocks) {
    element = "Autor: " + field(author.text) + "\nTitel: " + field(title.text) + "\n\n";
  } else {
    element = field(title.text) + " / " + field(author.text) + "\n";
  }
  return true;
}

}  // namespace

std::optional<Dialogue> expected_dialogue(std::string_view input, Elements elements,
                                          const Labels& labels, std::size_t output_limit) {
  Dialogue dialogue;
  std::string& out = dialogue.output;
  std::deque<std::string>& cont = dialogue.final_elements;
  Lines lines(input);
  for (;;) {
    if (out.size() > output_limit) return std::nullopt;
    out += menu_line;
    Line line;
    if (!lines.next(line)) return dialogue;
    const char key = line.text.empty() ? '\n' : line.text.front();
    switch (key) {
      case '1':
      case '2': {
        out += key == '1' ? "push_front, " : "push_back, ";
        std::string element;
        const bool read = elements == Elements::integers ? read_integer(lines, out, element)
                                                         : read_book(lines, out, element, elements);
        if (!read) return dialogue;
        if (key == '1') {
          cont.push_front(element);
        } else {
          cont.push_back(element);
        }
        break;
      }
      case '3':
      case '4':
        if (cont.empty()) {
          out += "---Container leer---\n";
        } else if (key == '3') {
          cont.pop_front();
        } else {
          cont.pop_back();
        }
        break;
      case '5':
      case '6':
        if (cont.empty()) {
          out += "---Container leer---\n";
        } else {
          out += key == '5' ? labels.front : labels.back;
          out += key == '5' ? cont.front() : cont.back();
        }
        break;
      case '7':
        out += "show:\n";
        for (const auto& element : cont) {
          out += element;
          if (out.size() > output_limit) return std::nullopt;
        }
        break;
      case 'q':
        return dialogue;
      default:
        out += "unerlaubtes Zeichen\n";
        break;
    }
  }
}

}  // namespace dialogue_model
