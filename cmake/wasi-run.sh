#!/bin/sh
# Starts a WASI module under cmake/wasi-run.mjs with the given Node.js, as the wasm preset's
# programs start (the build's emulator, which ./run and the tests use):
#   cmake/wasi-run.sh NODE MODULE [ARGS...]
# Node puts /dev/null on any of the standard descriptors 0, 1 and 2 that is closed, before a
# script of its runs; so they are found here, before Node starts, and the runner is told.
# Copying a closed descriptor fails (copied to 3: dash takes a copy onto itself for done);
# standard error's own test says nothing, as a message to a closed standard error goes nowhere.
node=$1
shift
closed=
true 2>/dev/null 3<&0 || closed=0
true 2>/dev/null 3>&1 || closed=${closed:+$closed,}1
true 3>&2 || closed=${closed:+$closed,}2
exec "$node" "${0%/*}/wasi-run.mjs" ${closed:+"--closed=$closed"} "$@"
