// The Windows form of run_program: the program is started with CreateProcess, its standard
// input is a temporary file holding the run's input, and standard output and standard error are
// pipes that two threads drain while the program runs. A program that writes more than
// output_limit_bytes to one of them is ended there, as one that runs past its time limit is.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + " (Windows error " + std::to_string(GetLastError()) + ")");
}

// A handle that is closed when this object goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~Handle() { reset(); }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

SECURITY_ATTRIBUTES inheritable() { return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE}; }

// A temporary file holding `bytes`, positioned at its start, that the program inherits as its
// standard input; the file goes when the last handle to it is closed.
Handle input_file(const std::string& bytes) {
  char folder[MAX_PATH + 1];
  char path[MAX_PATH + 1];
  if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "e2e", 0, path) == 0)
    fail("cannot name a temporary file");
  SECURITY_ATTRIBUTES attributes = inheritable();
  Handle file(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                          &attributes, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file) fail(std::string("cannot create ") + path);
  for (std::size_t done = 0; done < bytes.size();) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(file.get(), bytes.data() + done, size, &written, nullptr))
      fail("cannot write the input");
    done += written;
  }
  SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN);
  return file;
}

// An existing file that receives standard output, emptied first.
Handle output_file(const std::string& path) {
  SECURITY_ATTRIBUTES attributes = inheritable();
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          &attributes, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) fail("cannot open " + path);
  return file;
}

// A pipe whose write end the program inherits and whose read end stays here.
struct Pipe {
  Handle read, write;
};

Pipe output_pipe() {
  SECURITY_ATTRIBUTES attributes = inheritable();
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!CreatePipe(&read, &write, &attributes, 0)) fail("cannot create a pipe");
  Pipe pipe{Handle(read), Handle(write)};
  SetHandleInformation(pipe.read.get(), HANDLE_FLAG_INHERIT, 0);
  return pipe;
}

// Reads the pipe to its end into `text`; at output_limit_bytes the program is ended and
// `reached` is set.
void drain(HANDLE pipe, std::string& text, HANDLE process, std::atomic<bool>& reached) {
  char chunk[1 << 16];
  DWORD got = 0;
  while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    if (text.size() + got >= output_limit_bytes) {
      text.append(chunk, output_limit_bytes - text.size());
      reached = true;
      TerminateProcess(process, 1);
      return;
    }
    text.append(chunk, got);
  }
}

// One argument as the C runtime's parser splits it back out of the command line: in quotes,
// with the backslashes before a quote (and before the closing quote) doubled.
std::string quoted(const std::string& argument) {
  std::string result = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    result.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    result += c;
  }
  result.append(2 * backslashes, '\\');
  return result + '"';
}

bool same_name(const std::string& entry, const std::string& other) {
  const auto length = entry.find('=', 1);
  if (length == std::string::npos || other.size() <= length || other[length] != '=') return false;
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, entry.data(), static_cast<int>(length),
                        other.data(), static_cast<int>(length)) == CSTR_EQUAL;
}

// The inherited environment with the run's own entries in place of those of the same name
// (names are compared without case, as Windows does), as the zero-separated block
// CreateProcess takes.
std::string environment_block(const std::vector<std::string>& own) {
  std::string block;
  char* inherited = GetEnvironmentStringsA();
  for (const char* entry = inherited; *entry != '\0'; entry += std::strlen(entry) + 1) {
    const std::string text = entry;
    bool replaced = false;
    for (const auto& mine : own) replaced = replaced || same_name(mine, text);
    if (!replaced) block.append(text).push_back('\0');
  }
  FreeEnvironmentStringsA(inherited);
  for (const auto& mine : own) block.append(mine).push_back('\0');
  block.push_back('\0');
  return block;
}

}  // namespace

ProgramResult run_program(const ProgramRun& run) {
  const std::vector<std::string> argv = command_words(run);
  std::string command_line;
  for (const auto& argument : argv)
    command_line += (command_line.empty() ? "" : " ") + quoted(argument);
  std::string environment = run.env.empty() ? std::string() : environment_block(run.env);

  Handle input = input_file(run.input);
  Pipe out = output_pipe();
  Pipe err = output_pipe();
  Handle out_file = run.stdout_path.empty() ? Handle() : output_file(run.stdout_path);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = out_file ? out_file.get() : out.write.get();
  startup.hStdError = err.write.get();
  PROCESS_INFORMATION started{};
  // Under a loaded Wine a start has been seen to fail, rarely, with an internal error (1359), so
  // that error is tried twice more; any other failure is final.
  bool is_started = false;
  for (int tries = 3; !is_started && tries > 0; --tries) {
    is_started = CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0,
                                environment.empty() ? nullptr : environment.data(), nullptr,
                                &startup, &started);
    if (!is_started && GetLastError() != ERROR_INTERNAL_ERROR) break;
  }
  if (!is_started) fail("cannot start " + argv[0]);
  const Handle process(started.hProcess);
  const Handle thread(started.hThread);
  // Only the program holds the write ends now, so the pipes end when it does.
  out.write.reset();
  err.write.reset();
  out_file.reset();
  input.reset();

  ProgramResult result;
  std::atomic<bool> reached{false};
  std::thread out_reader(drain, out.read.get(), std::ref(result.out), process.get(),
                         std::ref(reached));
  std::thread err_reader(drain, err.read.get(), std::ref(result.err), process.get(),
                         std::ref(reached));
  const auto limit = static_cast<DWORD>(run.time_limit_seconds) * 1000;
  if (WaitForSingleObject(process.get(), limit) == WAIT_TIMEOUT) {
    TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), INFINITE);
    result.timed_out = true;
  }
  out_reader.join();
  err_reader.join();
  result.output_limit_reached = reached;
  DWORD status = 0;
  if (!result.timed_out && !reached && GetExitCodeProcess(process.get(), &status))
    result.status = static_cast<int>(status);
  return result;
}
