# Sourced by the benchmark scripts, from the project's root: a scratch folder `work` under TMPDIR,
# removed when the script ends, and `build_tools`, which builds the given targets in BUILD_DIR
# (default build/benchmarks) as the default preset builds the programs, showing the build's output
# only when it fails. The built programs are in `bin`. COMPILER=clang builds with clang instead of
# the default compiler, in build/benchmarks-clang unless BUILD_DIR says. `build_ref` builds the
# given targets of the commit REF (a hash or a tag), when it is set, the same way in a folder of its
# own under `work`, from an archive of that commit; its programs are in `ref_bin`. `pinned` runs a
# command on the one processor CPU (default the last; CPU=none runs it anywhere), and
# `callgrind_counts` gives callgrind's counts of one run. Then `require_counts` for the settings,
# and `best`, `median` and `ratio` for the tables.

compiler=${COMPILER:-default}
case $compiler in
  default)
    build=${BUILD_DIR:-build/benchmarks}
    compiler_flags=()
    ;;
  clang)
    build=${BUILD_DIR:-build/benchmarks-clang}
    # Debug information as DWARF 4: valgrind 3.19 (Debian 12) cannot read clang's DWARF 5 and
    # gives up on the program. The code is the same.
    compiler_flags=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
      -DCMAKE_CXX_FLAGS=-gdwarf-4)
    ;;
  *)
    echo "COMPILER must be default or clang" >&2
    exit 2
    ;;
esac
bin=$build/bin
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$jobs" -gt 8 ]; then jobs=8; fi  # the machine may be shared
log=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$work" "$log"' EXIT

# Configures the sources in $1 into the folder $2 with the benchmarks' settings and builds the
# targets after them; on failure shows the build's output and ends the script.
build_in() {
  local source=$1 folder=$2
  shift 2
  if ! {
    cmake -S "$source" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=ON \
      -DBUILD_TESTING=OFF "${compiler_flags[@]}" &&
      cmake --build "$folder" --parallel "$jobs" --target "$@"
  } >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
}

build_tools() { build_in . "$build" "$@"; }

ref=${REF:-}
ref_bin=
ref_commit=
# Puts the files of the commit REF into $work/ref/source; sets ref_commit to its hash.
unpack_ref() {
  if ! ref_commit=$(git rev-parse --verify --quiet "$ref^{commit}"); then
    echo "REF=$ref names no commit of this repository" >&2
    exit 2
  fi
  mkdir -p "$work/ref/source"
  git archive "$ref_commit" | tar -x -C "$work/ref/source"
}

# Builds the targets given of the commit REF, if set, into $work/ref/build; sets ref_bin.
build_ref() {
  [ -n "$ref" ] || return 0
  unpack_ref
  build_in "$work/ref/source" "$work/ref/build" "$@"
  ref_bin=$work/ref/build/bin
}

cpu=${CPU:-$(($(nproc 2>/dev/null || echo 1) - 1))}
pinned() {
  if [ "$cpu" = none ] || ! command -v taskset >/dev/null; then
    "$@"
  else
    taskset -c "$cpu" "$@"
  fi
}

# Callgrind's counts for one run of "$@" with standard input from $1, on one line:
# instructions, then mispredicted branches (conditional and indirect), by its branch simulation.
# Ends the script when callgrind counts nothing.
callgrind_counts() {
  local input=$1 counts
  shift
  counts=$(valgrind --tool=callgrind --branch-sim=yes --callgrind-out-file=/dev/null "$@" \
    <"$input" 2>"$work/callgrind" >/dev/null &&
    awk '/Collected :/ { print $(NF - 4), $(NF - 2) + $NF }' "$work/callgrind")
  if [ -z "$counts" ]; then
    echo "callgrind counted nothing for $*:" >&2
    tail -n 5 "$work/callgrind" >&2
    exit 1
  fi
  echo "$counts"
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
# The same to three decimals, for the ratios of a program to itself.
median3() {
  sort -g "$1" |
    awk '{ v[NR] = $1 } END { printf "%.3f", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }'
}
# The least and the greatest of the numbers in a file, to three decimals.
spread() { sort -g "$1" | awk 'NR == 1 { a = $1 } { b = $1 } END { printf "%.3f to %.3f", a, b }'; }
# The first number over the second, to two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "inf" }'; }
