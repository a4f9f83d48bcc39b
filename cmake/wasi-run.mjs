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
const module = new WebAssembly.Module(readFileSync(modulePath));
const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi.wasiImport });
try {
  process.exitCode = wasi.start(instance);
} catch (error) {
  if (!(error instanceof WebAssembly.RuntimeError)) throw error;
  writeSync(2, `${modulePath}: ${error.message}\n`);
  process.exitCode = 134;
}
