#!/usr/bin/env bash
# Whole-program benchmark of the menu programs trabble4, trabble6, trabble8 and trabble9 against
# the floor of their input and output, against the programs a user would write instead, and,
# with REF, against themselves at an earlier commit.
#
#   tests/benchmarks/run_session_benchmark.sh
#   REF=ec43331 tests/benchmarks/run_session_benchmark.sh
#
# Builds the programs and the benchmark tools in build/benchmarks (optimised with debug
# information, as the default preset builds the programs) and generates a session of COMMANDS
# menu commands for the integer programs (trabble6, trabble9) and the same mix for the book
# programs (trabble4, trabble8). Each program's output on its session is kept once, to check
# that the run ends with status 0, that trabble6 and trabble9 write the same bytes, and to be the
# floor's output: session_baseline reads the session with 64 KiB reads and copies those bytes to
# standard output with 64 KiB writes, which is all the input and output a program cannot avoid.
# The peers, trabble9's dialogue written with iostreams as they stand, with iostreams untied and
# with C's stdio, must write trabble9's bytes on the integers' session, or the script stops.
#
# With REF (a hash or a tag) the programs of that commit are built the same way in a folder of
# their own under TMPDIR, from an archive of the commit, and must write the same bytes as the
# programs of the work tree; the last table gives each program now over the same program then.
#
# Then, in each of RUNS rounds, every program and its floor run once in turn (and the program
# of REF, before or after it by turns), and the peers once each, output to /dev/null, each timed
# in CPU seconds (user + system, from cpu_time) on one processor (taskset); the tables give the
# best of the rounds, the ratio of those best times, and the medians of the ratios within a
# round, which a drift in the machine's speed does not touch, all from this one call. Callgrind
# counts the instructions and, by its branch simulation, the mispredicted branches of a session
# of CALLGRIND_COMMANDS commands, less those of a session that is only q, per command: these
# counts repeat exactly whatever the machine's load. strace, when it is there, counts the write
# calls. Last, trabble6 and trabble9 each hold COMMANDS integers for their peak memory (GNU
# time, Debian package time). The tables are printed in Markdown.
#
# Environment: COMMANDS (default 1000000), RUNS (default 9), CALLGRIND_COMMANDS (default
# 100000), REF (none by default), INT_SESSION (the integer programs' session: ints, the random
# mix, by default, or runs, the keys in runs as a person types them), COMPILER (default or
# clang), CPU (the processor to run on, default the last; none for any), BUILD_DIR (default
# build/benchmarks, or build/benchmarks-clang). Sessions and outputs go to a folder under
# TMPDIR, removed at the end; no file may grow past 200 bytes a command (ulimit -f), and the
# script stops at once when the folder's disk has not room for all of them.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/benchmarks/benchmark_tools.sh

commands=${COMMANDS:-1000000}
runs=${RUNS:-9}
callgrind_commands=${CALLGRIND_COMMANDS:-100000}
int_session=${INT_SESSION:-ints}
gnu_time=/usr/bin/time

require_counts "COMMANDS, RUNS and CALLGRIND_COMMANDS" "$commands" "$runs" "$callgrind_commands"
case $int_session in
  ints | runs) ;;
  *)
    echo "INT_SESSION must be ints or runs" >&2
    exit 2
    ;;
esac
if ! "$gnu_time" -f %M true >/dev/null 2>&1; then
  echo "GNU time is needed for peak memory: apt-get install time" >&2
  exit 1
fi
if ! command -v valgrind >/dev/null; then
  echo "valgrind is needed for the instruction counts: apt-get install valgrind" >&2
  exit 1
fi

programs=(trabble6 trabble9 trabble4 trabble8)
peers=(peer_iostreams peer_iostreams_untied peer_stdio)
build_tools "${programs[@]}" "${peers[@]}" session_generator session_baseline cpu_time
build_ref "${programs[@]}"

# Every file below is at most 200 bytes a command (the book programs write about 130); the
# three outputs kept, the one compared and the sessions need about 4.5 times that in all.
file_limit_kib=$((commands * 200 / 1024 + 1024))
needed_kib=$((commands * 900 / 1024 + 4096))
free_kib=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt "$needed_kib" ]; then
  echo "$work has $free_kib KiB free, the benchmark needs $needed_kib KiB; set TMPDIR" >&2
  exit 1
fi
ulimit -f "$file_limit_kib"

session_of() { case $1 in trabble4 | trabble8) echo books ;; *) echo "$int_session" ;; esac; }
# The output that the floor copies: trabble9 writes what trabble6 writes (checked below).
output_of() {
  if [ "$1" = trabble9 ]; then echo "$work/trabble6.out"; else echo "$work/$1.out"; fi
}

for kind in "$int_session" books; do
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
for peer in "${peers[@]}"; do
  "$bin/$peer" <"$work/$int_session" >"$work/compared.out"
  if ! cmp -s "$work/trabble6.out" "$work/compared.out"; then
    echo "$peer writes other bytes than trabble9 on the session" >&2
    exit 1
  fi
done
if [ -n "$ref" ]; then
  for program in "${programs[@]}"; do
    "$ref_bin/$program" <"$work/$(session_of "$program")" >"$work/compared.out"
    if ! cmp -s "$(output_of "$program")" "$work/compared.out"; then
      echo "$program of $ref writes other bytes than $program of the work tree" >&2
      exit 1
    fi
  done
fi
rm -f "$work/compared.out"

# Times one run of a program on an input, on the one processor.
timed() {
  local input=$1
  shift
  pinned "$bin/cpu_time" "$input" "$@"
}
quotient() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }

declare -A round_time round_floor counts
load_before=$(uptime)
# One warm-up round, not counted, then the rounds.
for ((round = 0; round <= runs; round++)); do
  for program in "${programs[@]}"; do
    input=$work/$(session_of "$program")
    floor=$(timed "$input" "$bin/session_baseline" "$(output_of "$program")")
    then_time=
    if [ -n "$ref" ] && ((round % 2 == 1)); then then_time=$(timed "$input" "$ref_bin/$program"); fi
    time=$(timed "$input" "$bin/$program")
    if [ -n "$ref" ] && ((round % 2 == 0)); then then_time=$(timed "$input" "$ref_bin/$program"); fi
    if [ "$round" -gt 0 ]; then
      echo "$floor" >>"$work/$program.floor"
      echo "$time" >>"$work/$program.time"
      quotient "$time" "$floor" >>"$work/$program.ratios"
      if [ -n "$ref" ]; then
        echo "$then_time" >>"$work/$program.then"
        quotient "$time" "$then_time" >>"$work/$program.over_then"
      fi
    fi
    round_time[$program]=$time
    round_floor[$program]=$floor
  done
  for peer in "${peers[@]}"; do
    time=$(timed "$work/$int_session" "$bin/$peer")
    if [ "$round" -gt 0 ]; then
      echo "$time" >>"$work/$peer.time"
      quotient "$time" "${round_floor[trabble9]}" >>"$work/$peer.ratios"
      quotient "$time" "${round_time[trabble6]}" >>"$work/$peer.over_trabble6"
      quotient "$time" "${round_time[trabble9]}" >>"$work/$peer.over_trabble9"
    fi
  done
done
load_after=$(uptime)

# Callgrind's instructions and mispredicted branches per command of one program ($1, a path)
# on a session ($2, a kind), less those of a session of q alone, to one decimal and two.
per_command() {
  local start whole
  start=$(callgrind_counts "$work/quit" "$1")
  whole=$(callgrind_counts "$work/$2.small" "$1")
  awk -v w="$whole" -v s="$start" -v n="$callgrind_commands" 'BEGIN {
    split(w, a, " "); split(s, b, " ")
    printf "%.1f %.2f", (a[1] - b[1]) / n, (a[2] - b[2]) / n }'
}

# write(2) and writev(2) calls of one run of "$@" with standard input from $1; "-" without
# strace.
write_calls() {
  local input=$1
  shift
  if ! command -v strace >/dev/null; then
    echo -
    return
  fi
  strace -f -c -e trace=write,writev -o "$work/strace" "$@" <"$input" >/dev/null
  awk '$NF == "write" || $NF == "writev" { calls += $4 } END { print calls + 0 }' "$work/strace"
}

processor=$([ "$cpu" = none ] && echo "any processor" || echo "processor $cpu")
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "Sessions of $commands menu commands ($int_session and books); best of $runs rounds on"
echo "$processor; CPU seconds (user + system); $("$cxx" --version | head -n 1)."
echo "Load before: $load_before"
echo "Load after:  $load_after"
echo
printf '| %s ' program 'input bytes' 'output bytes' 'program s' 'floor s' 'program / floor' \
  'median of the rounds' 'instructions / command' 'mispredicted branches / command' \
  'write calls' "floor's write calls"
echo '|'
echo "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"
for program in "${programs[@]}"; do
  session=$(session_of "$program")
  output=$(output_of "$program")
  read -r ir mispredicted <<<"$(per_command "$bin/$program" "$session")"
  counts[$program]="$ir $mispredicted"
  printf '| %s | %s | %s | %.4f | %.4f | %s | %s | %s | %s | %s | %s |\n' "$program" \
    "$(wc -c <"$work/$session")" "$(wc -c <"$output")" \
    "$(best "$work/$program.time")" "$(best "$work/$program.floor")" \
    "$(ratio "$(best "$work/$program.time")" "$(best "$work/$program.floor")")" \
    "$(median "$work/$program.ratios")" "$ir" "$mispredicted" \
    "$(write_calls "$work/$session" "$bin/$program")" \
    "$(write_calls "$work/$session" "$bin/session_baseline" "$output")"
done
echo
echo "program / floor: the best time of each; median of the rounds: of the ratio within each round."
echo "Per command: callgrind's counts (--branch-sim=yes) for a session of $callgrind_commands commands,"
echo "less its counts for a session of q alone (the start and end of the program), divided by"
echo "$callgrind_commands."
echo
printf 'trabble6 / trabble9, best CPU time of each: %s\n' \
  "$(ratio "$(best "$work/trabble6.time")" "$(best "$work/trabble9.time")")"

echo
echo "The programs a user would write instead, on the $int_session session: each one's CPU time"
echo "over the floor's, trabble6's and trabble9's, the medians of the ratios within a round."
echo
printf '| %s ' peer 'peer s' 'peer / floor' 'peer / trabble6' 'peer / trabble9' \
  'instructions / command' 'mispredicted branches / command' 'write calls / command'
echo '|'
echo "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"
for peer in "${peers[@]}"; do
  read -r ir mispredicted <<<"$(per_command "$bin/$peer" "$int_session")"
  # On the shorter session: strace slows a write call a thousandfold.
  writes=$(write_calls "$work/$int_session.small" "$bin/$peer")
  printf '| %s | %.4f | %s | %s | %s | %s | %s | %s |\n' "$peer" "$(best "$work/$peer.time")" \
    "$(median "$work/$peer.ratios")" "$(median "$work/$peer.over_trabble6")" \
    "$(median "$work/$peer.over_trabble9")" "$ir" "$mispredicted" \
    "$(awk -v w="$writes" -v n="$callgrind_commands" 'BEGIN { if (w == "-") print w; else printf "%.2f", w / n }')"
done

if [ -n "$ref" ]; then
  echo
  echo "Each program now over the same program at $ref (${ref_commit:0:12}), built the same way:"
  echo "CPU time as the median of the $runs paired ratios (now / then, each pair run side by side,"
  echo "in turns which goes first) and their range; callgrind's counts per command, now (then)."
  echo
  printf '| %s ' program 'now / then, median' 'range of the pairs' 'best now / best then' \
    'instructions / command' 'mispredicted branches / command'
  echo '|'
  echo "| --- | ---: | ---: | ---: | ---: | ---: |"
  for program in "${programs[@]}"; do
    read -r ir mispredicted <<<"${counts[$program]}"
    read -r ref_ir ref_mispredicted <<<"$(per_command "$ref_bin/$program" "$(session_of "$program")")"
    printf '| %s | %s | %s | %s | %s (%s) | %s (%s) |\n' "$program" \
      "$(median3 "$work/$program.over_then")" "$(spread "$work/$program.over_then")" \
      "$(ratio "$(best "$work/$program.time")" "$(best "$work/$program.then")")" \
      "$ir" "$ref_ir" "$mispredicted" "$ref_mispredicted"
  done
fi

echo
echo "Holding $commands integers ($commands push_backs, then q); peak resident memory, least of"
echo "3 runs."
echo
echo "| program | peak KiB |$([ -n "$ref" ] && echo " at $ref |")"
echo "| --- | ---: |$([ -n "$ref" ] && echo " ---: |")"
# The least peak resident memory of three runs of a program on the fill session.
peak() {
  : >"$work/peak.all"
  for _ in 1 2 3; do
    "$gnu_time" -f %M -o "$work/peak" "$1" <"$work/fill" >/dev/null
    cat "$work/peak" >>"$work/peak.all"
  done
  best "$work/peak.all"
}
declare -A held
for program in trabble6 trabble9; do
  held[$program]=$(peak "$bin/$program")
  if [ -n "$ref" ]; then
    printf '| %s | %s | %s |\n' "$program" "${held[$program]}" "$(peak "$ref_bin/$program")"
  else
    printf '| %s | %s |\n' "$program" "${held[$program]}"
  fi
done
echo
printf 'trabble6 / trabble9 peak: %s\n' "$(ratio "${held[trabble6]}" "${held[trabble9]}")"
