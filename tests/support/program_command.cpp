// What the POSIX and the Windows form of run_program share, and the terminal sessions too: where
// a program is, and the words of the command line that starts it.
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

std::vector<std::string> command_words(const std::string& program,
                                       const std::vector<std::string>& args) {
  std::vector<std::string> command = words(std::getenv("RUN_PROGRAM_UNDER"));
#ifdef PROGRAM_EMULATOR
  const std::vector<std::string> emulator = words(PROGRAM_EMULATOR);
  command.insert(command.end(), emulator.begin(), emulator.end());
#endif
  command.push_back(program_path(program));
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

std::vector<std::string> command_words(const ProgramRun& run) {
  return command_words(run.program, run.args);
}
