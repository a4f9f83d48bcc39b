#!/usr/bin/env bash
# The cost of one menu command against the size of the container, for trabble6 (the array
# container) beside trabble9 (std::deque), drawn as a PNG with gnuplot (Debian package
# gnuplot-nox).
#
#   tests/benchmarks/plot_cost_by_size.sh [PNG]      default PNG: BUILD_DIR/cost_per_command.png
#   tests/benchmarks/plot_cost_by_size.sh docs/cost_per_command.png   the one in docs/, anew
#
# A PNG named with a relative path is taken from the project's root folder; the script ends by
# saying where the picture went.
#
# For each size from 10^3 to 10^6 elements, a session fills the container with that many
# push_backs and then runs commands that keep it at that size: back-heavy, push_back and
# pop_back by turns; front-heavy, push_front and pop_front by turns. A command's cost is the CPU
# time of the whole session less that of the filling alone, divided by the number of commands,
# each the best of RUNS runs (cpu_time). All costs are given in units of trabble9's back-heavy
# command (the median over the sizes), measured in the same call, and are printed as a Markdown
# table too.
#
# Environment: RUNS (default 7), BUILD_DIR (default build/benchmarks). The sessions go to a
# folder under TMPDIR, removed at the end; no file may pass 64 MiB (ulimit -f).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/benchmarks/benchmark_tools.sh

png=${1:-$build/cost_per_command.png}
runs=${RUNS:-7}
sizes=(1000 2000 5000 10000 20000 50000 100000 200000 500000 1000000)

if ! [[ $runs =~ ^[0-9]+$ ]] || [ "$runs" -lt 1 ]; then
  echo "RUNS must be a whole number of at least 1" >&2
  exit 2
fi
if ! command -v gnuplot >/dev/null; then
  echo "gnuplot is needed: apt-get install gnuplot-nox" >&2
  exit 1
fi

build_tools trabble6 trabble9 session_generator cpu_time
ulimit -f $((64 * 1024))

# Commands measured for program $1 on side $2 at size $3: three million, but for the array at
# the front only as many as move about 5 * 10^8 elements in all, so that its largest sizes stay
# within a second.
commands_at() {
  local program=$1 side=$2 size=$3
  if [ "$program" = trabble9 ] || [ "$side" = back ]; then
    echo 3000000
  else
    local n=$((500000000 / size))
    [ "$n" -gt 1000000 ] && n=1000000
    echo "$n"
  fi
}

best_cpu() {
  for ((run = 0; run < runs; run++)); do "$bin/cpu_time" "$@"; done | sort -g | head -n 1
}

# CPU seconds per command of $1 on side $2 at size $3.
cost() {
  local program=$1 side=$2 size=$3 commands
  commands=$(commands_at "$program" "$side" "$size")
  "$bin/session_generator" "$side" "$size" 0 >"$work/filling"
  "$bin/session_generator" "$side" "$size" "$commands" >"$work/session"
  local filling whole
  filling=$(best_cpu "$work/filling" "$bin/$program")
  whole=$(best_cpu "$work/session" "$bin/$program")
  awk -v w="$whole" -v f="$filling" -v n="$commands" 'BEGIN { printf "%.6e\n", (w - f) / n }'
}

load_before=$(uptime)
for size in "${sizes[@]}"; do
  row=$size
  for side in back front; do
    for program in trabble6 trabble9; do row+=" $(cost "$program" "$side" "$size")"; done
  done
  echo "$row"
done >"$work/seconds"
load_after=$(uptime)

# The unit: trabble9's back-heavy command, the median over the sizes (it does not change with
# the size, and the median is steadier on a shared machine than any one measurement).
unit=$(awk '{ print $3 }' "$work/seconds" | sort -g |
  awk '{ v[NR] = $1 } END { print (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }')
{
  echo "# size trabble6_back trabble9_back trabble6_front trabble9_front"
  awk -v u="$unit" '{ printf "%s %.2f %.2f %.2f %.2f\n", $1, $2 / u, $3 / u, $4 / u, $5 / u }' \
    "$work/seconds"
} >"$work/costs"

# A line through trabble6's front-heavy cost at 10^5 elements that grows as the size does.
slope=$(awk '$1 == 100000 { print $4 / $1 }' "$work/costs")

gnuplot <<EOF
set terminal pngcairo size 900,600 font "sans,11"
set output "$png"
set title "Cost of one menu command against the size of the container"
set xlabel "elements held"
set ylabel "cost per command (1 = trabble9's back-heavy command)"
set logscale xy
set format x "10^{%T}"
set format y "10^{%T}"
set xrange [800:1250000]
set grid
set key top left
plot "$work/costs" using 1:4 with linespoints lw 2 pt 7 lc "dark-violet" \
       title "trabble6, front-heavy (array)", \
     "$work/costs" using 1:5 with linespoints lw 2 pt 5 lc "forest-green" \
       title "trabble9, front-heavy (std::deque)", \
     "$work/costs" using 1:2 with linespoints lw 2 pt 6 lc "dark-violet" \
       title "trabble6, back-heavy (array)", \
     "$work/costs" using 1:3 with linespoints lw 2 pt 4 lc "forest-green" \
       title "trabble9, back-heavy (std::deque)", \
     $slope * x with lines dt 2 lc "gray40" title "proportional to the size"
EOF

echo "Cost per command in units of trabble9's back-heavy command (median over the sizes);"
echo "best of $runs runs."
echo "Load before: $load_before"
echo "Load after:  $load_after"
echo
echo "| elements | trabble6 back | trabble9 back | trabble6 front | trabble9 front |"
echo "| ---: | ---: | ---: | ---: | ---: |"
awk '!/^#/ { printf "| %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5 }' "$work/costs"
echo
echo "The picture was written to $(cd "$(dirname "$png")" && pwd)/$(basename "$png")"
