#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/types.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "tests/support/scratch_file.h"

// A file descriptor that reads given bytes from their start, as a standard input redirected from
// a file does: the fixed input of the console's tests and of the fuzz targets. It is a file in
// memory where the system has one (Linux's memfd), a temporary file in binary mode elsewhere,
// opened once; `start` puts new bytes in it for the next run, so that a fuzz target pays no open
// for each input.
class InputText {
 public:
  InputText() {
#ifdef __linux__
    const int fd = memfd_create("input", MFD_CLOEXEC);
    stream_ = fd < 0 ? nullptr : fdopen(fd, "r+b");
#else
    stream_ = scratch_file();
#endif
    if (stream_ == nullptr) std::abort();
  }
  explicit InputText(std::string_view text) : InputText() { start(text); }
  ~InputText() { std::fclose(stream_); }
  InputText(const InputText&) = delete;
  InputText& operator=(const InputText&) = delete;

  // The descriptor, holding `text` alone, at its start.
  int start(std::string_view text);
  int descriptor() const;

  static InputText& shared() {
    static InputText input;
    return input;
  }

 private:
  std::FILE* stream_;
};

#ifdef _WIN32
inline int InputText::descriptor() const { return _fileno(stream_); }

inline int InputText::start(std::string_view text) {
  const int fd = descriptor();
  if (_chsize_s(fd, 0) != 0 || _lseek(fd, 0, SEEK_SET) != 0) std::abort();
  while (!text.empty()) {
    const int wrote = _write(fd, text.data(), static_cast<unsigned>(text.size()));
    if (wrote <= 0) std::abort();
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  if (_lseek(fd, 0, SEEK_SET) != 0) std::abort();
  return fd;
}
#else
inline int InputText::descriptor() const { return fileno(stream_); }

inline int InputText::start(std::string_view text) {
  const int fd = descriptor();
  if (ftruncate(fd, 0) != 0) std::abort();
  for (off_t at = 0; !text.empty();) {
    const ssize_t wrote = pwrite(fd, text.data(), text.size(), at);
    if (wrote <= 0) std::abort();
    text.remove_prefix(static_cast<std::size_t>(wrote));
    at += wrote;
  }
  if (lseek(fd, 0, SEEK_SET) != 0) std::abort();
  return fd;
}
#endif
