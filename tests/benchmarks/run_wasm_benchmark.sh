#!/usr/bin/env bash
# The menu programs as WebAssembly modules under Node's node:wasi (the wasm preset) against the same
# programs built natively, on the same session.
#
#   tests/benchmarks/run_wasm_benchmark.sh
#
# Builds the native programs and the benchmark tools in build/benchmarks, as
# run_session_benchmark.sh does, and the WASI modules in build/benchmarks-wasm with the wasm
# preset's toolchain (the same RelWithDebInfo), then generates a session of COMMANDS menu commands
# for the integer programs (trabble6, trabble9) and the same mix for the book programs (trabble4,
# trabble8). A session of CHECK_COMMANDS commands first checks that each module writes the native
# program's bytes and ends with status 0. Then, in each of RUNS rounds, every native program and its
# module run once in turn on the whole session, output to /dev/null, each timed in CPU seconds (user
# + system of the whole process, Node's threads included, from cpu_time) on one processor (taskset);
# the table gives the best of the rounds and their ratio, and the median of the ratios within a
# round, all from this one call. A module's time includes Node's start and the compilation of the
# module; the last column leaves them out, less the best time of a session of q alone. With REF (a
# hash or a tag), the modules of that commit are built the same way in a folder of their own under
# TMPDIR, from an archive of the commit, checked to write the same bytes, and run in each round
# beside the modules now, before or after them by turns; the last table gives each module now over
# the same module then, the median of the paired ratios.
#
# Environment: COMMANDS (default 3000000), RUNS (default 5), CHECK_COMMANDS (default 100000), REF
# (none by default), CPU (the processor to run on, default the last; none for any). Sessions and
# outputs go to a folder under TMPDIR, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/benchmarks/benchmark_tools.sh

commands=${COMMANDS:-3000000}
runs=${RUNS:-5}
check_commands=${CHECK_COMMANDS:-100000}
require_counts "COMMANDS, RUNS and CHECK_COMMANDS" "$commands" "$runs" "$check_commands"
command -v node >/dev/null || {
  echo "Node.js is needed to run the modules: apt-get install nodejs" >&2
  exit 1
}

programs=(trabble6 trabble9 trabble4 trabble8)
build_tools "${programs[@]}" session_generator cpu_time
# Builds the modules of the sources in $1 into the folder $2 with the wasm preset.
build_modules() {
  local folder
  folder=$(realpath -m "$2")
  if ! (
    cd "$1" &&
      cmake --preset wasm -B "$folder" -DBUILD_TESTING=OFF &&
      cmake --build "$folder" --parallel "$jobs" --target "${programs[@]}"
  ) >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
}
wasm_build=$build-wasm
build_modules . "$wasm_build"
if [ -n "$ref" ]; then
  unpack_ref
  build_modules "$work/ref/source" "$work/ref/build-wasm"
fi
runner=("$(command -v node)" cmake/wasi-run.mjs)

session_of() { case $1 in trabble4 | trabble8) echo books ;; *) echo ints ;; esac; }
# The sessions of 3 million commands are about 12 and 38 MB; the check's outputs some 10 MB each.
ulimit -f $((commands * 20 / 1024 + 65536))
for kind in ints books; do
  "$bin/session_generator" "$kind" "$commands" >"$work/$kind"
  "$bin/session_generator" "$kind" "$check_commands" >"$work/$kind.check"
done
echo q >"$work/quit"

for program in "${programs[@]}"; do
  input=$work/$(session_of "$program").check
  "$bin/$program" <"$input" >"$work/native.out"
  "${runner[@]}" "$wasm_build/bin/$program.wasm" <"$input" >"$work/wasm.out"
  if ! cmp -s "$work/native.out" "$work/wasm.out"; then
    echo "$program: the module writes other bytes than the native program" >&2
    exit 1
  fi
  if [ -n "$ref" ]; then
    "${runner[@]}" "$work/ref/build-wasm/bin/$program.wasm" <"$input" >"$work/wasm.out"
    if ! cmp -s "$work/native.out" "$work/wasm.out"; then
      echo "$program: the module of $ref writes other bytes than the native program" >&2
      exit 1
    fi
  fi
done
rm "$work/native.out" "$work/wasm.out"

load_before=$(uptime)
# One warm-up run of each, not counted, then the rounds.
for ((round = 0; round <= runs; round++)); do
  for program in "${programs[@]}"; do
    input=$work/$(session_of "$program")
    native=$(pinned "$bin/cpu_time" "$input" "$bin/$program")
    then_time=
    module_then=("${runner[@]}" "$work/ref/build-wasm/bin/$program.wasm")
    if [ -n "$ref" ] && ((round % 2 == 1)); then
      then_time=$(pinned "$bin/cpu_time" "$input" "${module_then[@]}")
    fi
    wasm=$(pinned "$bin/cpu_time" "$input" "${runner[@]}" "$wasm_build/bin/$program.wasm")
    if [ -n "$ref" ] && ((round % 2 == 0)); then
      then_time=$(pinned "$bin/cpu_time" "$input" "${module_then[@]}")
    fi
    start=$(pinned "$bin/cpu_time" "$work/quit" "${runner[@]}" "$wasm_build/bin/$program.wasm")
    if [ "$round" -gt 0 ]; then
      if [ -n "$ref" ]; then
        awk -v a="$wasm" -v b="$then_time" 'BEGIN { print a / b }' >>"$work/$program.over_then"
      fi
      echo "$start" >>"$work/$program.start"
      echo "$native" >>"$work/$program.native"
      echo "$wasm" >>"$work/$program.wasm"
      awk -v a="$wasm" -v b="$native" 'BEGIN { print a / b }' >>"$work/$program.ratios"
    fi
  done
done
load_after=$(uptime)

echo "Sessions of $commands menu commands; best of $runs rounds; CPU seconds (user + system)."
echo "$(node --version) (node:wasi); load before: $load_before"
echo "Load after:  $load_after"
echo
echo "| program | session | native s | wasm s | wasm / native | median of the rounds | without the start |"
echo "| --- | --- | ---: | ---: | ---: | ---: | ---: |"
for program in "${programs[@]}"; do
  native=$(best "$work/$program.native")
  wasm=$(best "$work/$program.wasm")
  start=$(best "$work/$program.start")
  printf '| %s | %s | %.3f | %.3f | %s | %s | %s |\n' "$program" "$(session_of "$program")" \
    "$native" "$wasm" "$(ratio "$wasm" "$native")" "$(median "$work/$program.ratios")" \
    "$(ratio "$(awk -v a="$wasm" -v s="$start" 'BEGIN { print a - s }')" "$native")"
done

if [ -n "$ref" ]; then
  echo
  echo "Each module now over the same module at $ref (${ref_commit:0:12}), built the same way: the"
  echo "median of the $runs paired ratios of CPU time and their range."
  echo
  echo "| program | now / then, median | range of the pairs |"
  echo "| --- | ---: | ---: |"
  for program in "${programs[@]}"; do
    printf '| %s | %s | %s |\n' "$program" "$(median3 "$work/$program.over_then")" \
      "$(spread "$work/$program.over_then")"
  done
fi
