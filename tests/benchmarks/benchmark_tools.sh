# Sourced by the benchmark scripts, from the project's root: a scratch folder `work` under
# TMPDIR, removed when the script ends, and `build_tools`, which builds the given targets in
# BUILD_DIR (default build/benchmarks) as the default preset builds the programs, showing the
# build's output only when it fails. The built programs are in `bin`. Then `best`, `median` and
# `ratio` for the tables.

build=${BUILD_DIR:-build/benchmarks}
bin=$build/bin
log=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$work" "$log"' EXIT

build_tools() {
  if ! {
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=ON \
      -DBUILD_TESTING=OFF &&
      cmake --build "$build" --parallel "$(nproc 2>/dev/null || echo 2)" --target "$@"
  } >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
}

# The least of the numbers in a file, one a line.
best() { sort -g "$1" | head -n 1; }
# Their median, to two decimals.
median() {
  sort -g "$1" |
    awk '{ v[NR] = $1 } END { printf "%.2f", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }'
}
# The first number over the second, to two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "inf" }'; }
