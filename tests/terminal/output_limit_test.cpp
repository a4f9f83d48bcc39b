// What the harnesses let a program write: a run that writes without end is stopped at the
// output limit and fails its test with a clear message, and captured output goes to TMPDIR.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/case_test.h"
#include "tests/support/run_program.h"
#include "tests/terminal/program_session.h"

namespace {

ProgramResult run_probe(const char* mode) {
  ProgramRun run;
  run.program = program_path("session_probe");
  run.args = {mode};
  return run_program(run);
}

void check_endless_case() {
  EndToEndCase c;
  c.program = program_path("session_probe");
  c.args = {"endless"};
  check_case(c);
}

TEST(OutputLimit, FailsTheCaseOfSuchARunAndSaysWhy) {
  EXPECT_FATAL_FAILURE(check_endless_case(), "MiB to one stream, the most a run may write");
}

TEST(OutputLimit, StopsASessionThatWritesWithoutEnd) {
  ProgramSession session = ProgramSession::over_pipes(program_path("session_probe"), {"endless"});
  const testing::AssertionResult ended = session.ends_with_status(0);
  EXPECT_FALSE(ended);
  EXPECT_NE(std::string(ended.message()).find("MiB, the most a session reads"), std::string::npos)
      << ended.message();
}

// Sets TMPDIR to a new, empty folder for the life of this object.
class OwnTemporaryFolder {
 public:
  OwnTemporaryFolder() {
    const char* previous = std::getenv("TMPDIR");
    if (previous != nullptr) previous_ = previous;
    path_ = std::filesystem::temp_directory_path() / ("own-tmp-" + std::to_string(getpid()));
    std::filesystem::create_directory(path_);
    setenv("TMPDIR", path_.c_str(), 1);
  }
  ~OwnTemporaryFolder() {
    if (previous_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", previous_.c_str(), 1);
    }
    std::filesystem::remove_all(path_);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string previous_;
};

TEST(OutputLimit, CapturesOutputInTheTemporaryFolderAndRemovesItAfterTheRun) {
  if (!std::filesystem::exists("/proc/self/fd/1")) GTEST_SKIP() << "no /proc/self/fd";
  const OwnTemporaryFolder folder;
  const ProgramResult result = run_probe("where");
  const std::string prefix = "prompt: " + folder.path().string() + "/";
  EXPECT_EQ(result.out.compare(0, prefix.size(), prefix), 0) << result.out;
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
