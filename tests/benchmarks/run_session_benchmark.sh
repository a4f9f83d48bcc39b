#!/usr/bin/env bash
# Whole-program benchmark of the container programs on scripted menu sessions.
#
#   tests/benchmarks/run_session_benchmark.sh
#
# Builds trabble6, trabble8 and trabble9 with the session generator and the baseline in
# build/benchmarks (optimised with debug information, as the default preset builds the
# programs), generates a session of COMMANDS menu commands for the integer programs and one for
# the book program, and runs each program on its session with output to /dev/null, in turn
# with the baseline: a program that only reads the same input and writes as many bytes as the
# program does. Each round runs every pair once; the tables give the median over RUNS rounds
# of each program's time and of its ratio to the baseline of the same round, so a drift in the
# machine's speed cancels out. Then trabble6 and trabble9 each read COMMANDS push_backs and
# hold them all, for their peak memory. The tables are printed in Markdown.
#
# Times are CPU seconds (user + system) of the finished process, as bash's time reports them;
# peak memory is the maximum resident set size as GNU time reports it (Debian package time).
#
# Environment: COMMANDS (default 1000000), RUNS (default 11, at least 1), BUILD_DIR (default
# build/benchmarks).
set -euo pipefail
cd "$(dirname "$0")/../.."

commands=${COMMANDS:-1000000}
runs=${RUNS:-11}
build=${BUILD_DIR:-build/benchmarks}
gnu_time=/usr/bin/time

if ! "$gnu_time" -f %M true >/dev/null 2>&1; then
  echo "GNU time is needed for peak memory: apt-get install time" >&2
  exit 1
fi
if ! [[ $commands =~ ^[0-9]+$ && $runs =~ ^[0-9]+$ && $runs -ge 1 ]]; then
  echo "COMMANDS and RUNS must be whole numbers, RUNS at least 1" >&2
  exit 2
fi

log=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$work" "$log"' EXIT
if ! {
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=ON \
    -DBUILD_TESTING=OFF &&
    cmake --build "$build" --parallel "$(nproc 2>/dev/null || echo 2)" \
      --target trabble6 trabble8 trabble9 session_generator session_baseline
} >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
bin=$build/bin

"$bin/session_generator" ints "$commands" >"$work/ints"
"$bin/session_generator" books "$commands" >"$work/books"
"$bin/session_generator" fill "$commands" >"$work/fill"

session_of() { if [ "$1" = trabble8 ]; then echo "$work/books"; else echo "$work/ints"; fi; }

# The output of each program on its session: its size for the baseline, and a check that the
# run ends normally and that both integer programs write the same.
programs=(trabble6 trabble9 trabble8)
declare -A bytes
for program in "${programs[@]}"; do
  "$bin/$program" <"$(session_of "$program")" >"$work/$program.out"
  bytes[$program]=$(wc -c <"$work/$program.out")
done
if ! cmp -s "$work/trabble6.out" "$work/trabble9.out"; then
  echo "trabble6 and trabble9 write different output on the same session" >&2
  exit 1
fi

# CPU seconds of one run of "$@" with standard input from $input and output to /dev/null.
cpu_seconds() {
  local TIMEFORMAT='%3U %3S' times
  times=$({ time "$@" <"$input" >/dev/null 2>/dev/null; } 2>&1)
  awk '{ printf "%.3f\n", $1 + $2 }' <<<"$times"
}

# Peak resident set size in KiB of one run of "$@", input and output as above.
peak_kib() {
  "$gnu_time" -f %M -o "$work/peak" "$@" <"$input" >/dev/null 2>/dev/null
  cat "$work/peak"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f\n", a / b; else print "inf" }'; }

# One warm-up run of each, not counted, then the rounds.
for program in "${programs[@]}"; do
  input=$(session_of "$program")
  cpu_seconds "$bin/$program" >/dev/null
  cpu_seconds "$bin/session_baseline" "${bytes[$program]}" >/dev/null
done
for ((round = 1; round <= runs; round++)); do
  for program in "${programs[@]}"; do
    input=$(session_of "$program")
    floor=$(cpu_seconds "$bin/session_baseline" "${bytes[$program]}")
    time=$(cpu_seconds "$bin/$program")
    echo "$floor" >>"$work/$program.floor"
    echo "$time" >>"$work/$program.time"
    ratio "$time" "$floor" >>"$work/$program.ratio"
  done
  paste -d' ' "$work/trabble6.time" "$work/trabble9.time" | tail -n 1 |
    awk '{ if ($2 > 0) printf "%.3f\n", $1 / $2; else print "inf" }' >>"$work/6to9.ratio"
done

echo "Session of $commands menu commands; median of $runs rounds; CPU seconds (user + system)."
echo
echo "| program | input bytes | output bytes | program s | baseline s | program / baseline | peak KiB | baseline peak KiB |"
echo "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"
for program in "${programs[@]}"; do
  input=$(session_of "$program")
  printf '| %s | %s | %s | %.3f | %.3f | %.2f | %s | %s |\n' "$program" \
    "$(wc -c <"$input")" "${bytes[$program]}" \
    "$(median <"$work/$program.time")" "$(median <"$work/$program.floor")" \
    "$(median <"$work/$program.ratio")" \
    "$(peak_kib "$bin/$program")" "$(peak_kib "$bin/session_baseline" "${bytes[$program]}")"
done
echo
printf 'trabble6 / trabble9, same session, same round: %.2f (median)\n' "$(median <"$work/6to9.ratio")"

echo
echo "Holding $commands integers ($commands push_backs, then q); peak memory of one run each."
echo
echo "| program | peak KiB | above the baseline's KiB |"
echo "| --- | ---: | ---: |"
input=$work/fill
fill_bytes=$("$bin/trabble6" <"$input" | wc -c)
floor_peak=$(peak_kib "$bin/session_baseline" "$fill_bytes")
declare -A held
for program in trabble6 trabble9; do
  held[$program]=$(peak_kib "$bin/$program")
  printf '| %s | %s | %s |\n' "$program" "${held[$program]}" "$((held[$program] - floor_peak))"
done
printf '| session_baseline | %s | 0 |\n' "$floor_peak"
echo
printf 'trabble6 / trabble9 peak: %.2f\n' "$(ratio "${held[trabble6]}" "${held[trabble9]}")"
