// Runs a WebAssembly program built for WASI (preview 1) under Node's built-in node:wasi, as
// the wasm preset's programs run here:
//   node cmake/wasi-run.mjs [--closed=FDS] MODULE [ARGS...]
// The program gets this process's standard input, output and error (descriptors 0, 1 and 2),
// its arguments after the module's name without ".wasm", as a native program gets its own, and
// the environment; it sees no files. Its exit status is this process's. A program that traps
// (an instruction that cannot be carried out, such as abort's) ends with status 134, as an
// aborted native program shows in a shell, after a line on standard error. A module that cannot
// be read ends with status 127, and one that is not a WASI module with 126, after one line.
// FDS lists which of 0, 1 and 2 were closed when this process started, by commas: Node puts
// /dev/null on them before any script runs, so only the command that starts Node can tell
// (cmake/wasi-run.sh). The program's calls on them fail with EBADF, as on a closed descriptor.
// The global process, not node:process: importing that module reads every property of process,
// and reading process.stdout or process.stdin makes a pipe there non-blocking, for the program
// too. The messages below go out by plain writes for the same reason.
import { readFileSync, writeSync } from "node:fs";

// node:wasi warns on standard error that it is experimental, which would be mixed into the
// program's own; other warnings are still shown.
process.removeAllListeners("warning");
process.on("warning", (warning) => {
  if (warning.name !== "ExperimentalWarning") writeSync(2, `${warning}\n`);
});
const { WASI } = await import("node:wasi");

// WASI's numbers for the two errors that the runner answers itself.
const EAGAIN = 6;
const EBADF = 8;

function stop(line, status) {
  writeSync(2, `${line}\n`);
  process.exit(status);
}

const words = process.argv.slice(2);
const closedOption = words[0]?.match(/^--closed=([012](,[012])*)$/);
if (closedOption) words.shift();
const closed = new Set(closedOption ? closedOption[1].split(",").map(Number) : []);
const [modulePath, ...args] = words;
if (modulePath === undefined || modulePath.startsWith("--")) {
  stop("usage: node wasi-run.mjs [--closed=FDS] MODULE [ARGS...]", 2);
}

const wasi = new WASI({
  version: "preview1",
  args: [modulePath.replace(/\.wasm$/, ""), ...args],
  env: process.env,
  stdin: 0,
  stdout: 1,
  stderr: 2,
  returnOnExit: true,
});

// Sleeps for a number of milliseconds, without returning to the event loop.
const pause = (milliseconds) =>
  Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);

// Every import goes through a plain function of this file. Given node:wasi's own functions, the
// module calls them on V8's fast path for API calls, where a garbage collection that an
// allocation starts may destroy the WASI object while the call still runs: Node aborts, once the
// module's memory has grown past about 16 MiB.
const imports = {};
for (const name of Object.keys(wasi.wasiImport)) {
  imports[name] = (...args) => wasi.wasiImport[name](...args);
  // A call on a closed standard descriptor (the first argument of every fd_ call).
  if (name.startsWith("fd_") && closed.size > 0) {
    const call = imports[name];
    imports[name] = (fd, ...rest) => (closed.has(fd) ? EBADF : call(fd, ...rest));
  }
}
// A write to a descriptor left non-blocking waits until there is room and writes on, as a
// native program's standard output does, so that every module waits, whatever C library stream
// it writes through. node:wasi has no wait for a descriptor to become writable: short pauses,
// growing up to 16 ms.
const write = imports.fd_write;
imports.fd_write = (...args) => {
  for (let milliseconds = 0.125; ; milliseconds = Math.min(2 * milliseconds, 16)) {
    const error = write(...args);
    if (error !== EAGAIN) return error;
    pause(milliseconds);
  }
};

let module;
try {
  module = new WebAssembly.Module(readFileSync(modulePath));
} catch (error) {
  if (error instanceof WebAssembly.CompileError) {
    stop(`wasi-run.mjs: ${modulePath} is not a WebAssembly module: ${error.message}`, 126);
  }
  // The system's words alone, without Node's code, call and path around them.
  const reason = error.message.replace(/^[A-Z]+: /, "").replace(/, [a-z]+( '.*')?$/, "");
  stop(`wasi-run.mjs: cannot read ${modulePath}: ${reason}`, 127);
}
let instance;
try {
  instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: imports });
} catch (error) {
  stop(`wasi-run.mjs: ${modulePath} is not a WASI program: ${error.message}`, 126);
}
const { memory, _start: start } = instance.exports;
if (!(memory instanceof WebAssembly.Memory) || typeof start !== "function") {
  stop(`wasi-run.mjs: ${modulePath} is not a WASI program: it exports no memory or no _start`, 126);
}
try {
  process.exitCode = wasi.start(instance);
} catch (error) {
  if (!(error instanceof WebAssembly.RuntimeError)) throw error;
  writeSync(2, `${modulePath}: ${error.message}\n`);
  process.exitCode = 134;
}
