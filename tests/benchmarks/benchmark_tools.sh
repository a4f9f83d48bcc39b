# Sourced by the benchmark scripts, from the project's root: a scratch folder `work` under
# TMPDIR, removed when the script ends, and `build_tools`, which builds the given targets in
# BUILD_DIR (default build/benchmarks) as the default preset builds the programs, showing the
# build's output only when it fails. The built programs are in `bin`.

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
