// The menu programs under a limit on their address space, as `ulimit -v` sets one: their
// allocations fail for real, with too little memory left even for an exception. Whatever the
// limit, a program must end by one of its own ways: as usual, or by the out-of-memory stop (its
// report, status 1) - never by a signal or std::terminate. Limits too small for the loader
// itself fail before the program starts.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scratch_file.h"

namespace {

// The words in front of a program's path that a limit may bind: none, or those of a loader that
// runs the program in its own process (the x86 preset), which needs next to nothing. An emulator
// of another processor, or a tool, would meet the limit with needs of its own.
#ifdef LOADER_WORDS
constexpr std::size_t loader_words = LOADER_WORDS;
#else
constexpr std::size_t loader_words = 0;
#endif

bool limit_binds_the_program_alone() {
  return command_words("trabble9", {}).size() == 1 + loader_words;
}

constexpr const char* session = "2\n5\n7\nq\n";

// trabble9 run on the session under a limit of `kib` KiB.
ProgramResult run_limited(long kib) {
  ProgramRun run;
  run.program = "trabble9";
  run.input = session;
  run.address_space_kib = kib;
  return run_program(run);
}

TEST(AddressSpaceLimit, EndsTrabble9ByItsOwnStopsAtEveryLimit) {
  if (!limit_binds_the_program_alone()) {
    GTEST_SKIP() << "the programs run under another program, whose own needs the limit would meet";
  }
  ProgramRun plain;
  plain.program = "trabble9";
  plain.input = session;
  const std::string full_output = run_program(plain).out;

  // The least limit, to 16 KiB, under which the session runs as usual.
  long fails = 1024;
  long passes = 1 << 20;
  ASSERT_EQ(run_limited(passes).status, 0) << "no run within 1 GiB";
  while (passes - fails > 16) {
    const long middle = (fails + passes) / 2;
    (run_limited(middle).status == 0 ? passes : fails) = middle;
  }
  // Below it, the queue's allocations fail one after another, down to where the program no
  // longer starts: the loader then fails, with status 127, or it crashes with nothing written (the
  // 32-bit one does when a mapping of its own fails), and it fails at every lower limit too.
  bool loader_fails = false;
  for (long kib = passes; kib > passes - 1024 && kib > 0; kib -= 16) {
    const ProgramResult result = run_limited(kib);
    SCOPED_TRACE("ulimit -v " + std::to_string(kib));
    const bool not_started =
        result.out.empty() && (result.status == 127 || (result.signal != 0 && result.err.empty()));
    if (not_started) {
      loader_fails = true;
      continue;
    }
    ASSERT_FALSE(loader_fails) << "the program started below a limit at which it could not";
    ASSERT_EQ(result.signal, 0) << result.err;
    if (result.status == 0) {
      EXPECT_EQ(result.out, full_output);
    } else {
      ASSERT_EQ(result.status, 1) << result.err;
      EXPECT_EQ(result.err, "Out Of Memory\n");
      EXPECT_EQ(full_output.compare(0, result.out.size(), result.out), 0) << "output so far";
    }
  }
}

// A growing program fed pushes without end under a limit: what it writes, checked as it comes.
struct Growth {
  std::uint64_t pushes = 0;  // dialogues of a push on standard output, each whole
  bool only_pushes = true;   // and nothing else there
  std::string err;
  int status = -1;
  int signal = 0;
};

// Runs `program` under a limit of `mib` MiB with `push` as its input again and again, until it
// ends; `dialogue` is what each push writes. The output, gigabytes for the larger limits, goes
// through a pipe and is compared as it comes, never stored.
Growth grow_until_stopped(const char* program, int mib, const std::string& push,
                          const std::string& dialogue) {
  Growth growth;
  std::vector<std::string> words = command_words(program, {});
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::FILE* const err = scratch_file();
  int in[2];
  int out[2];
  if (err == nullptr || pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "cannot set up the run: " << std::strerror(errno);
    return growth;
  }
  signal(SIGPIPE, SIG_IGN);  // the writer learns of the program's end from EPIPE
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    const rlim_t bytes = static_cast<rlim_t>(mib) << 20;
    const rlimit address_space{bytes, bytes};
    if (dup2(in[0], STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0 ||
        dup2(fileno(err), STDERR_FILENO) < 0 || setrlimit(RLIMIT_AS, &address_space) != 0) {
      _exit(127);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  std::string pushes;
  while (pushes.size() < (1 << 16)) pushes += push;
  std::thread writer([&pushes, fd = in[1]] {
    while (write(fd, pushes.data(), pushes.size()) > 0) {
    }
    close(fd);
  });
  // Enough repetitions of the dialogue to compare a whole block at any offset into it.
  std::string expected;
  while (expected.size() < (1 << 16) + dialogue.size()) expected += dialogue;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::vector<char> block(1 << 16);
  std::uint64_t total = 0;  // past 4 GiB at the larger limits, wider than a 32-bit size_t
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      ADD_FAILURE() << "no end within two minutes";
      break;
    }
    const ssize_t got = read(out[0], block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const std::size_t at = static_cast<std::size_t>(total % dialogue.size());
    if (growth.only_pushes &&
        std::memcmp(block.data(), expected.data() + at, static_cast<std::size_t>(got)) != 0) {
      growth.only_pushes = false;
    }
    total += static_cast<std::size_t>(got);
  }
  close(out[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  writer.join();
  growth.pushes = total / dialogue.size();
  if (total % dialogue.size() != 0) growth.only_pushes = false;
  growth.err = scratch_contents(err);
  std::fclose(err);
  growth.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  growth.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  return growth;
}

struct GrowingProgram {
  const char* program;
  std::size_t element_size;  // the bytes of each element in the container
  const char* push;
  const char* prompts;  // after "push_back, "
};

const GrowingProgram growing_programs[] = {
    {"trabble4", 80, "2\nTitel\nAutor\n", "Titel: Autor: "},
    {"trabble6", sizeof(int), "2\n1\n", "int-Zahl: "},
    {"trabble8", 80, "2\nTitel\nAutor\n", "Titel: Autor: "},
    {"trabble9", sizeof(int), "2\n1\n", "int-Zahl: "},
};

void PrintTo(const GrowingProgram& grower, std::ostream* os) { *os << grower.program; }

constexpr int limits_in_mib[] = {16, 64, 256};

class GrowingUnderALimit : public testing::TestWithParam<std::tuple<GrowingProgram, int>> {};

// Each push's dialogue comes whole up to the push that finds no memory, then the report alone
// and status 1; the container had most of the limit, all but what the program itself takes (its
// image, libraries, stack and buffers, some MiB).
TEST_P(GrowingUnderALimit, StopsWithEveryPushBeforeIt) {
  if (sizeof(void*) != 4) {
    GTEST_SKIP() << "a case of the 32-bit build (the x86 preset), where these limits are a "
                    "large share of the address space; at 64 bits it would take a minute of "
                    "processor time for what the session above shows";
  }
  if (!limit_binds_the_program_alone()) {
    GTEST_SKIP() << "the programs run under another program, whose own needs the limit would meet";
  }
  const GrowingProgram& grower = std::get<0>(GetParam());
  const int mib = std::get<1>(GetParam());
  const std::string dialogue =
      "1=push_front 2=push_back 3=pop_front 4=pop_back 5=front 6=back 7=show q=quit: "
      "push_back, " +
      std::string(grower.prompts);
  const Growth growth = grow_until_stopped(grower.program, mib, grower.push, dialogue);
  EXPECT_EQ(growth.signal, 0);
  EXPECT_EQ(growth.status, 1);
  EXPECT_EQ(growth.err, "Out Of Memory\n");
  EXPECT_TRUE(growth.only_pushes) << "other output than the dialogues of whole pushes";
  const std::uint64_t held = growth.pushes * grower.element_size;
  EXPECT_GT(held, std::uint64_t{static_cast<unsigned>(mib)} << 19) << growth.pushes << " pushes";
  EXPECT_LT(held, std::uint64_t{static_cast<unsigned>(mib)} << 20) << growth.pushes << " pushes";
}

std::string growing_name(const testing::TestParamInfo<std::tuple<GrowingProgram, int>>& info) {
  return std::string(std::get<0>(info.param).program) + "_" +
         std::to_string(std::get<1>(info.param)) + "MiB";
}

INSTANTIATE_TEST_SUITE_P(Programs, GrowingUnderALimit,
                         testing::Combine(testing::ValuesIn(growing_programs),
                                          testing::ValuesIn(limits_in_mib)),
                         growing_name);

}  // namespace
