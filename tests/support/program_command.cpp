// What the POSIX and the Windows form of run_program share: where a program is, and the words
// of a run's command line.
#include <cstdlib>
#include <sstream>

#include "tests/support/run_program.h"

namespace {

#ifdef _WIN32
constexpr const char* folder_separators = "/\\";
#else
constexpr const char* folder_separators = "/";
#endif

// The blank-separated words of a text; none for a null text.
std::vector<std::string> words(const char* text) {
  std::vector<std::string> result;
  if (text == nullptr) return result;
  std::istringstream in(text);
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

}  // namespace

std::string program_path(const std::string& name) {
  if (name.find_first_of(folder_separators) != std::string::npos) return name;
  return std::string(PROGRAM_DIR) + "/" + name + PROGRAM_SUFFIX;
}

std::vector<std::string> command_words(const ProgramRun& run) {
  std::vector<std::string> command = words(std::getenv("RUN_PROGRAM_UNDER"));
  command.push_back(program_path(run.program));
  command.insert(command.end(), run.args.begin(), run.args.end());
  return command;
}
