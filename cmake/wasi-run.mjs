// Runs a WebAssembly program built for WASI (preview 1) under Node's built-in node:wasi, as
// the wasm preset's programs run here:
//   node cmake/wasi-run.mjs [--closed=FDS] MODULE [ARGS...]
// The program gets this process's standard input, output and error (descriptors 0, 1 and 2),
// its arguments after the module's name without ".wasm", as a native program gets its own, and
// the environment; it sees no files. Its exit status is this process's. A program that traps
// (an instruction that cannot be carried out, such as abort's) or overflows its stack ends with
// status 134, as an aborted native program shows in a shell, after a line on standard error. A
// module that cannot be read ends with status 127, one that is not a WASI module with 126, and
// one whose memory cannot be had with 1, as a program's own out-of-memory stop does, each after
// one line.
// FDS lists which of 0, 1 and 2 were closed when this process started, by commas: Node puts
// /dev/null on them before any script runs, so only the command that starts Node can tell
// (cmake/wasi-run.sh). The program's calls on them fail with EBADF, as on a closed descriptor.
// The global process, not node:process: importing that module reads every property of process,
// and reading process.stdout or process.stdin makes a pipe there non-blocking, for the program
// too. The messages below go out by plain writes for the same reason, waiting as the program's
// writes do (below) when standard error is a full non-blocking pipe.
import { readFileSync, writeSync } from "node:fs";

// Sleeps for a number of milliseconds, without returning to the event loop.
const pause = (milliseconds) =>
  Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);

// Calls attempt until it answers other than again, with short pauses between, growing up to
// 16 ms: node:wasi has no wait for a descriptor to become writable.
function retried(attempt, again) {
  for (let milliseconds = 0.125; ; milliseconds = Math.min(2 * milliseconds, 16)) {
    const answer = attempt();
    if (answer !== again) return answer;
    pause(milliseconds);
  }
}

// Writes the whole text (a string or bytes) to standard error. A failure other than EAGAIN
// drops the rest, as a message to a closed or broken standard error goes nowhere.
function say(text) {
  const bytes = Buffer.from(text);
  for (let offset = 0; offset < bytes.length;) {
    const written = retried(() => {
      try {
        return writeSync(2, bytes, offset);
      } catch (error) {
        return error.code === "EAGAIN" ? undefined : 0;
      }
    }, undefined);
    if (written === 0) return;
    offset += written;
  }
}

// node:wasi warns on standard error that it is experimental, which would be mixed into the
// program's own; other warnings are still shown.
process.removeAllListeners("warning");
process.on("warning", (warning) => {
  if (warning.name !== "ExperimentalWarning") say(`${warning}\n`);
});
const { WASI } = await import("node:wasi");

// WASI's numbers for the two errors that the runner answers itself.
const EAGAIN = 6;
const EBADF = 8;

// Ends with status after the line, given as a list of strings and bytes (a module's path).
function stop(line, status) {
  say(Buffer.concat([...line, "\n"].map((part) => Buffer.from(part))));
  process.exit(status);
}

const words = process.argv.slice(2);
const closedOption = words[0]?.match(/^--closed=([012](,[012])*)$/);
if (closedOption) words.shift();
const closed = new Set(closedOption ? closedOption[1].split(",").map(Number) : []);
const [modulePath, ...args] = words;
if (modulePath === undefined || modulePath.startsWith("--")) {
  stop(["usage: node wasi-run.mjs [--closed=FDS] MODULE [ARGS...]"], 2);
}
// The module's path as its bytes: process.argv holds each word decoded as UTF-8, where a byte
// that is none stands as U+FFFD, and a path so changed names another file. Linux keeps the
// words as given in /proc/self/cmdline, whose last ones are those after this script's name.
let moduleFile = modulePath;
try {
  const given = readFileSync("/proc/self/cmdline").toString("latin1").split("\0").slice(0, -1);
  const bytes = Buffer.from(given[given.length - words.length], "latin1");
  if (bytes.toString() === modulePath) moduleFile = bytes;
} catch {
  // Elsewhere the decoded path is all there is.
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
// it writes through.
const write = imports.fd_write;
imports.fd_write = (...args) => retried(() => write(...args), EAGAIN);

// V8 answers a memory it cannot reserve (under a limit of the address space, as prlimit --as
// sets) with a RangeError, at compiling or at instantiating.
const outOfMemory = (error) =>
  stop(["wasi-run.mjs: there is no memory for ", moduleFile, ": ", error.message], 1);
let module;
try {
  module = new WebAssembly.Module(readFileSync(moduleFile));
} catch (error) {
  if (error instanceof WebAssembly.CompileError) {
    stop(["wasi-run.mjs: ", moduleFile, " is not a WebAssembly module: ", error.message], 126);
  }
  if (error instanceof RangeError) outOfMemory(error);
  // The system's words alone, without Node's code, call and path around them.
  const reason = error.message.replace(/^[A-Z]+: /, "").replace(/, [a-z]+( '.*')?$/, "");
  stop(["wasi-run.mjs: cannot read ", moduleFile, ": ", reason], 127);
}
let instance;
try {
  instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: imports });
} catch (error) {
  if (error instanceof RangeError) outOfMemory(error);
  stop(["wasi-run.mjs: ", moduleFile, " is not a WASI program: ", error.message], 126);
}
const { memory, _start: start } = instance.exports;
if (!(memory instanceof WebAssembly.Memory) || typeof start !== "function") {
  stop(
    ["wasi-run.mjs: ", moduleFile, " is not a WASI program: it exports no memory or no _start"],
    126,
  );
}
// A trap is a RuntimeError; a stack overflow, V8's RangeError, which a native program meets as
// a fault of its own: both end as an abort does.
try {
  process.exitCode = wasi.start(instance);
} catch (error) {
  if (!(error instanceof WebAssembly.RuntimeError || error instanceof RangeError)) throw error;
  stop([moduleFile, ": ", error.message], 134);
}
