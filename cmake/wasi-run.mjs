// Runs a WebAssembly program built for WASI (preview 1) under Node's built-in node:wasi, as
// the wasm preset's programs run here:
//   node cmake/wasi-run.mjs MODULE [ARGS...]
// The program gets this process's standard input, output and error (descriptors 0, 1 and 2),
// its arguments after the module's name without ".wasm", as a native program gets its own, and
// the environment; it sees no files. Its exit status is this process's. A program that traps
// (an instruction that cannot be carried out, such as abort's) ends with status 134, as an
// aborted native program shows in a shell, after a line on standard error.
// The global process, not node:process: importing that module reads every property of process,
// and reading process.stdout or process.stdin makes a pipe there non-blocking, for the program
// too. The messages below go out by plain writes for the same reason.
import { readFileSync, writeSync } from 'node:fs';

// node:wasi warns on standard error that it is experimental, which would be mixed into the
// program's own; other warnings are still shown.
process.removeAllListeners('warning');
process.on('warning', (warning) => {
  if (warning.name !== 'ExperimentalWarning') writeSync(2, `${warning}\n`);
});
const { WASI } = await import('node:wasi');

// WASI's number for the error that the runner answers itself.
const EAGAIN = 6;

const [modulePath, ...args] = process.argv.slice(2);
if (modulePath === undefined) {
  writeSync(2, 'usage: node wasi-run.mjs MODULE [ARGS...]\n');
  process.exit(2);
}

const wasi = new WASI({
  version: 'preview1',
  args: [modulePath.replace(/\.wasm$/, ''), ...args],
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

const module = new WebAssembly.Module(readFileSync(modulePath));
const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: imports });
try {
  process.exitCode = wasi.start(instance);
} catch (error) {
  if (!(error instanceof WebAssembly.RuntimeError)) throw error;
  writeSync(2, `${modulePath}: ${error.message}\n`);
  process.exitCode = 134;
}
