#!/usr/bin/env bash
# Whole-program benchmark of the menu programs trabble4, trabble6, trabble8 and trabble9 against
# the floor of their input and output.
#
#   tests/benchmarks/run_session_benchmark.sh
#
# Builds the programs and the benchmark tools in build/benchmarks (optimised with debug
# information, as the default preset builds the programs) and generates a session of COMMANDS
# menu commands for the integer programs (trabble6, trabble9) and the same mix for the book
# programs (trabble4, trabble8). Each program's output on its session is kept once, to check
# that the run ends with status 0, that trabble6 and trabble9 write the same bytes, and to be the
# floor's output: session_baseline reads the session with 64 KiB reads and copies those bytes to
# standard output with 64 KiB writes, which is all the input and output a program cannot avoid.
#
# Then, in each of RUNS rounds, every program and its floor run once in turn, output to
# /dev/null, each timed in CPU seconds (user + system, from cpu_time); the tables give the best
# of the rounds, the ratio of those best times, and the median of the ratios within a round,
# which a drift in the machine's speed does not touch, all from this one call. Callgrind counts
# the instructions of a session of CALLGRIND_COMMANDS commands, less those of a session that is
# only q, per command: these counts repeat exactly whatever the machine's load. strace, when it
# is there, counts the write calls. Last, trabble6 and trabble9 each hold COMMANDS integers for
# their peak memory (GNU time, Debian package time). The tables are printed in Markdown.
#
# Environment: COMMANDS (default 1000000), RUNS (default 9), CALLGRIND_COMMANDS (default
# 100000), BUILD_DIR (default build/benchmarks). Sessions and outputs go to a folder under
# TMPDIR, removed at the end; no file may grow past 200 bytes a command (ulimit -f), and the
# script stops at once when the folder's disk has not room for all of them.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/benchmarks/benchmark_tools.sh

commands=${COMMANDS:-1000000}
runs=${RUNS:-9}
callgrind_commands=${CALLGRIND_COMMANDS:-100000}
gnu_time=/usr/bin/time

require_counts "COMMANDS, RUNS and CALLGRIND_COMMANDS" "$commands" "$runs" "$callgrind_commands"
if ! "$gnu_time" -f %M true >/dev/null 2>&1; then
  echo "GNU time is needed for peak memory: apt-get install time" >&2
  exit 1
fi
if ! command -v valgrind >/dev/null; then
  echo "valgrind is needed for the instruction counts: apt-get install valgrind" >&2
  exit 1
fi

build_tools trabble4 trabble6 trabble8 trabble9 session_generator session_baseline cpu_time

# Every file below is at most 200 bytes a command (the book programs write about 130); the
# three outputs kept and the sessions need about 3.5 times that in all.
file_limit_kib=$((commands * 200 / 1024 + 1024))
needed_kib=$((commands * 700 / 1024 + 4096))
free_kib=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt "$needed_kib" ]; then
  echo "$work has $free_kib KiB free, the benchmark needs $needed_kib KiB; set TMPDIR" >&2
  exit 1
fi
ulimit -f "$file_limit_kib"

programs=(trabble6 trabble9 trabble4 trabble8)
session_of() { case $1 in trabble4 | trabble8) echo books ;; *) echo ints ;; esac; }
# The output that the floor copies: trabble9 writes what trabble6 writes (checked below).
output_of() {
  if [ "$1" = trabble9 ]; then echo "$work/trabble6.out"; else echo "$work/$1.out"; fi
}

for kind in ints books; do
  "$bin/session_generator" "$kind" "$commands" >"$work/$kind"
  "$bin/session_generator" "$kind" "$callgrind_commands" >"$work/$kind.small"
done
"$bin/session_generator" fill "$commands" >"$work/fill"
echo q >"$work/quit"

for program in "${programs[@]}"; do
  "$bin/$program" <"$work/$(session_of "$program")" >"$work/$program.out"
done
if ! cmp -s "$work/trabble6.out" "$work/trabble9.out"; then
  echo "trabble6 and trabble9 write different output on the same session" >&2
  exit 1
fi
rm "$work/trabble9.out"

load_before=$(uptime)
# One warm-up run of each, not counted, then the rounds.
for ((round = 0; round <= runs; round++)); do
  for program in "${programs[@]}"; do
    input=$work/$(session_of "$program")
    floor=$("$bin/cpu_time" "$input" "$bin/session_baseline" "$(output_of "$program")")
    time=$("$bin/cpu_time" "$input" "$bin/$program")
    if [ "$round" -gt 0 ]; then
      echo "$floor" >>"$work/$program.floor"
      echo "$time" >>"$work/$program.time"
      awk -v a="$time" -v b="$floor" 'BEGIN { print a / b }' >>"$work/$program.ratios"
    fi
  done
done
load_after=$(uptime)

# Instructions that callgrind counts for one run of "$@" with standard input from $1.
instructions() {
  local input=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" <"$input" 2>&1 >/dev/null |
    awk '/Collected :/ { print $NF }'
}

# write(2) calls of one run of "$@" with standard input from $1; "-" without strace.
write_calls() {
  local input=$1
  shift
  if ! command -v strace >/dev/null; then
    echo -
    return
  fi
  strace -f -c -e trace=write -o "$work/strace" "$@" <"$input" >/dev/null
  awk '$NF == "write" { print $4 }' "$work/strace"
}

echo "Sessions of $commands menu commands; best of $runs rounds; CPU seconds (user + system)."
echo "Load before: $load_before"
echo "Load after:  $load_after"
echo
printf '| %s ' program 'input bytes' 'output bytes' 'program s' 'floor s' 'program / floor' \
  'median of the rounds' 'instructions / command' 'write calls' "floor's write calls"
echo '|'
echo "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"
for program in "${programs[@]}"; do
  session=$(session_of "$program")
  output=$(output_of "$program")
  start=$(instructions "$work/quit" "$bin/$program")
  whole=$(instructions "$work/$session.small" "$bin/$program")
  per_command=$(awk -v w="$whole" -v s="$start" -v n="$callgrind_commands" \
    'BEGIN { printf "%.0f", (w - s) / n }')
  printf '| %s | %s | %s | %.4f | %.4f | %s | %s | %s | %s | %s |\n' "$program" \
    "$(wc -c <"$work/$session")" "$(wc -c <"$output")" \
    "$(best "$work/$program.time")" "$(best "$work/$program.floor")" \
    "$(ratio "$(best "$work/$program.time")" "$(best "$work/$program.floor")")" \
    "$(median "$work/$program.ratios")" \
    "$per_command" "$(write_calls "$work/$session" "$bin/$program")" \
    "$(write_calls "$work/$session" "$bin/session_baseline" "$output")"
done
echo
echo "program / floor: the best time of each; median of the rounds: of the ratio within each round."
echo "Instructions per command: callgrind's count for a session of $callgrind_commands commands,"
echo "less its count for a session of q alone (the start and end of the program), divided by"
echo "$callgrind_commands."
echo
printf 'trabble6 / trabble9, best CPU time of each: %s\n' \
  "$(ratio "$(best "$work/trabble6.time")" "$(best "$work/trabble9.time")")"

echo
echo "Holding $commands integers ($commands push_backs, then q); peak resident memory, least of"
echo "3 runs."
echo
echo "| program | peak KiB |"
echo "| --- | ---: |"
declare -A held
for program in trabble6 trabble9; do
  for try in 1 2 3; do
    "$gnu_time" -f %M -o "$work/peak" "$bin/$program" <"$work/fill" >/dev/null
    cat "$work/peak" >>"$work/$program.peak"
  done
  held[$program]=$(best "$work/$program.peak")
  printf '| %s | %s |\n' "$program" "${held[$program]}"
done
echo
printf 'trabble6 / trabble9 peak: %s\n' "$(ratio "${held[trabble6]}" "${held[trabble9]}")"
