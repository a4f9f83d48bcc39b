// trabble9's dialogue as a user would write it with iostreams: a std::deque<int>, the menu read
// a line at a time, the numbers read with >> as the textbook asks again after a bad entry.
// The benchmark's peer, built twice: as it stands, with std::cin tied to std::cout and synced
// with C's stdio, and with PEER_UNTIED, where main first unties and unsyncs them, as a user who
// knows the cost does.
#include <deque>
#include <iostream>
#include <limits>
#include <string>

namespace {

// Reads an int after the prompt, asking again after an entry that is not one; false once the
// input has ended. The rest of the number's line is dropped.
bool read_int(int& value) {
  for (;;) {
    std::cout << "int-Zahl: ";
    const bool read = static_cast<bool>(std::cin >> value);
    if (!read && std::cin.eof()) return false;
    std::cin.clear();
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    if (read) return true;
  }
}

bool has_elements(const std::deque<int>& cont) {
  if (!cont.empty()) return true;
  std::cout << "---Container leer---\n";
  return false;
}

}  // namespace

int main() {
#ifdef PEER_UNTIED
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
#endif
  std::deque<int> cont;
  std::string line;
  for (;;) {
    std::cout << "1=push_front 2=push_back 3=pop_front 4=pop_back 5=front 6=back 7=show q=quit: ";
    if (!std::getline(std::cin, line)) break;
    const char key = line.empty() ? '\n' : line[0];
    if (key == 'q') break;
    int value = 0;
    switch (key) {
      case '1':
        std::cout << "push_front, ";
        if (!read_int(value)) return 0;
        cont.push_front(value);
        break;
      case '2':
        std::cout << "push_back, ";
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
        if (has_elements(cont)) std::cout << "cont.front:\n" << cont.front() << '\n';
        break;
      case '6':
        if (has_elements(cont)) std::cout << "cont.back:\n" << cont.back() << '\n';
        break;
      case '7':
        std::cout << "show:\n";
        for (const int element : cont) std::cout << element << '\n';
        break;
      default:
        std::cout << "unerlaubtes Zeichen\n";
        break;
    }
  }
  return std::cout.flush() ? 0 : 1;
}
