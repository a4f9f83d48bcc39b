// Built as a WASI module: grows its memory one page (64 KiB) at a time to past 64 MiB, and writes
// the number of pages added so far to standard error after each growth, by a plain write, then
// "grown" to standard output. Each write is a call into the runner's WASI layer while the memory
// is larger than the last collection saw it.
#include <unistd.h>

#include <cstdio>

int main() {
  constexpr int pages = 1100;
  char line[16];
  for (int page = 1; page <= pages; ++page) {
    if (__builtin_wasm_memory_grow(0, 1) < 0) return 1;
    const int length = std::snprintf(line, sizeof line, "%d\n", page);
    if (write(STDERR_FILENO, line, static_cast<std::size_t>(length)) != length) return 1;
  }
  return std::puts("grown") < 0 ? 1 : 0;
}
