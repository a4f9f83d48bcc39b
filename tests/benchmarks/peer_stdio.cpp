// trabble9's dialogue as a user would write it with C's stdio: a std::deque<int>, each line read
// with fgets, the numbers with strtol, the output with fputs and printf. The benchmark's peer.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace {

// Reads a line into `line`, dropping what of it does not fit; false once the input has ended.
bool read_line(char (&line)[256]) {
  if (std::fgets(line, sizeof line, stdin) == nullptr) return false;
  if (std::strchr(line, '\n') == nullptr) {
    int byte = 0;
    while ((byte = std::getchar()) != EOF && byte != '\n') {
    }
  }
  return true;
}

// Reads an int after the prompt, asking again after a line that does not start with one; false
// once the input has ended.
bool read_int(int& value) {
  char line[256];
  for (;;) {
    std::fputs("int-Zahl: ", stdout);
    if (!read_line(line)) return false;
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(line, &end, 10);
    if (end != line && errno == 0 && number >= INT_MIN && number <= INT_MAX) {
      value = static_cast<int>(number);
      return true;
    }
  }
}

bool has_elements(const std::deque<int>& cont) {
  if (!cont.empty()) return true;
  std::fputs("---Container leer---\n", stdout);
  return false;
}

}  // namespace

int main() {
  std::deque<int> cont;
  char line[256];
  for (;;) {
    std::fputs("1=push_front 2=push_back 3=pop_front 4=pop_back 5=front 6=back 7=show q=quit: ",
               stdout);
    if (!read_line(line)) break;
    const char key = line[0];
    if (key == 'q') break;
    int value = 0;
    switch (key) {
      case '1':
        std::fputs("push_front, ", stdout);
        if (!read_int(value)) return 0;
        cont.push_front(value);
        break;
      case '2':
        std::fputs("push_back, ", stdout);
        if (!read_int(value)) return 0;
        cont.push_back(value);
        break;
      case '3':
        if (has_elements(cont)) cont.pop_front();
        break;
      case '4':
        if (has_elements(cont)) cont.pop_back();
        break;
      case '5':
        if (has_elements(cont)) std::printf("cont.front:\n%d\n", cont.front());
        break;
      case '6':
        if (has_elements(cont)) std::printf("cont.back:\n%d\n", cont.back());
        break;
      case '7':
        std::fputs("show:\n", stdout);
        for (const int element : cont) std::printf("%d\n", element);
        break;
      default:
        std::fputs("unerlaubtes Zeichen\n", stdout);
        break;
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
