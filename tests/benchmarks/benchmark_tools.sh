# Sourced by the benchmark scripts, from the project's root: a scratch folder `work` under
# TMPDIR, removed when the script ends, and `build_tools`, which builds the given targets in
# BUILD_DIR (default build/benchmarks) as the default preset builds the programs, showing the
# build's output only when it fails. The built programs are in `bin`. Then `require_counts`
# for the settings, and `best`, `median` and `ratio` for the tables.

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

# Ends the script with status 2 unless every value after the first argument is a whole number
# of at least 1; the first names the settings they came from, for the message.
require_counts() {
  local names=$1 number
  shift
  for number in "$@"; do
    if ! [[ $number =~ ^[0-9]+$ ]] || [ "$number" -lt 1 ]; then
      echo "$names must be whole numbers of at least 1" >&2
      exit 2
    fi
  done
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
