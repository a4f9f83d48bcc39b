// The runner of the WASI modules on its own: which closed standard descriptors its shell script
// tells it of, the one line for a module that cannot run or stops, also on a full non-blocking
// standard error, and a module's path that is not UTF-8.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import {
  closeSync,
  constants,
  mkdirSync,
  mkdtempSync,
  openSync,
  readSync,
  rmSync,
  writeFileSync,
  writeSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { fileURLToPath } from "node:url";

const SCRIPT = fileURLToPath(new URL("../../cmake/wasi-run.sh", import.meta.url));
const RUNNER = fileURLToPath(new URL("../../cmake/wasi-run.mjs", import.meta.url));

const folder = mkdtempSync(join(tmpdir(), "wasi-runner-test-"));
after(() => rmSync(folder, { recursive: true, force: true }));

test("the script tells the runner which of the standard descriptors are closed", () => {
  // Stands in for Node: writes the words it is given to descriptor 3, which stays open.
  const words = join(folder, "words");
  writeFileSync(words, '#!/bin/sh\nprintf "%s\\n" "$@" >&3\n', { mode: 0o755 });
  for (const [closing, told] of [
    ["", []],
    ["<&-", ["--closed=0"]],
    [">&-", ["--closed=1"]],
    ["2>&-", ["--closed=2"]],
    ["<&- 2>&-", ["--closed=0,2"]],
    ["<&- >&- 2>&-", ["--closed=0,1,2"]],
  ]) {
    const run = spawnSync("sh", ["-c", `"${SCRIPT}" "${words}" m.wasm a b 3>&1 ${closing}`]);
    assert.equal(run.status, 0, closing);
    assert.equal(
      run.stdout.toString(),
      [RUNNER, ...told, "m.wasm", "a", "b", ""].join("\n"),
      closing,
    );
  }
});

test("a module that cannot run is named in one line", () => {
  const text = join(folder, "text.wasm");
  writeFileSync(text, "not a module\n");
  // The smallest module: the header alone, with nothing to start.
  const empty = join(folder, "empty.wasm");
  writeFileSync(empty, Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  const missing = join(folder, "missing.wasm");
  // Each line whole, but for the module that is none, whose line ends in V8's own words.
  for (const [module, line, status] of [
    [missing, `wasi-run.mjs: cannot read ${missing}: no such file or directory\n`, 127],
    [folder, `wasi-run.mjs: cannot read ${folder}: illegal operation on a directory\n`, 127],
    [text, `wasi-run.mjs: ${text} is not a WebAssembly module: WebAssembly.Module(): `, 126],
    [
      empty,
      `wasi-run.mjs: ${empty} is not a WASI program: it exports no memory or no _start\n`,
      126,
    ],
  ]) {
    const run = spawnSync(process.execPath, [RUNNER, module]);
    const err = run.stderr.toString();
    const oneLine = err.indexOf("\n") === err.length - 1;
    assert.deepEqual(
      { out: run.stdout.toString(), oneLine, start: err.slice(0, line.length), status: run.status },
      { out: "", oneLine: true, start: line, status },
      module,
    );
  }
});

// A module of one function, the exported _start, whose body is given as code; it exports a
// memory of one page. WebAssembly's binary form, section by section.
function moduleWith(body) {
  const name = (text) => [text.length, ...Buffer.from(text)];
  const section = (id, content) => [id, content.length, ...content];
  const code = [body.length + 1, 0, ...body];
  return Buffer.from([
    ...[0, 0x61, 0x73, 0x6d, 1, 0, 0, 0],
    ...section(1, [1, 0x60, 0, 0]), // the type () -> ()
    ...section(3, [1, 0]), // one function of that type
    ...section(5, [1, 0, 1]), // one memory of at least one page
    ...section(7, [2, ...name("memory"), 2, 0, ...name("_start"), 0, 0]),
    ...section(10, [1, ...code]),
  ]);
}
const END = 0x0b;
const returns = join(folder, "returns.wasm");
writeFileSync(returns, moduleWith([END]));
const traps = join(folder, "traps.wasm");
writeFileSync(traps, moduleWith([0x00, END])); // unreachable
const recurses = join(folder, "recurses.wasm");
writeFileSync(recurses, moduleWith([0x10, 0, END])); // calls itself, without end

test("a trap and a stack overflow end with status 134 and one line", () => {
  for (const [module, line] of [
    [traps, `${traps}: unreachable\n`],
    [recurses, `${recurses}: Maximum call stack size exceeded\n`],
  ]) {
    const run = spawnSync(process.execPath, [RUNNER, module]);
    assert.deepEqual(
      { out: run.stdout.toString(), err: run.stderr.toString(), status: run.status },
      { out: "", err: line, status: 134 },
      module,
    );
  }
});

test("a memory that cannot be had at the start ends with status 1 and says so", (context) => {
  // V8 reserves several GiB of address space for a module's memory, which this limit refuses.
  const limit = `--as=${4 * 2 ** 30}`;
  if (spawnSync("prlimit", [limit, "true"]).status !== 0) {
    context.skip("prlimit from util-linux is needed");
    return;
  }
  const run = spawnSync("prlimit", [limit, process.execPath, RUNNER, returns]);
  const line = `wasi-run.mjs: there is no memory for ${returns}: `;
  const err = run.stderr.toString();
  assert.deepEqual(
    { start: err.slice(0, line.length), lines: err.split("\n").length, status: run.status },
    { start: line, lines: 2, status: 1 },
  );
});

test("a module under a path that is not UTF-8 is found and named as given", () => {
  // A folder whose name is the byte 0xff, which no UTF-8 text holds; the shell passes it on.
  const odd = Buffer.concat([Buffer.from(`${folder}/`), Buffer.from([0xff])]);
  mkdirSync(odd);
  const module = Buffer.concat([odd, Buffer.from("/traps.wasm")]);
  writeFileSync(module, moduleWith([0x00, END]));
  const run = spawnSync("sh", [
    "-c",
    `exec "$0" "$1" "$2/$(printf '\\377')/traps.wasm"`,
    process.execPath,
    RUNNER,
    folder,
  ]);
  assert.deepEqual(
    { err: run.stderr, status: run.status },
    { err: Buffer.concat([module, Buffer.from(": unreachable\n")]), status: 134 },
  );
});

// Runs the runner with a standard error that is a full non-blocking pipe, read only after a
// while: what the runner wrote there, and its status.
async function withFullStandardError(module) {
  const fifo = join(folder, "standard-error");
  assert.equal(spawnSync("mkfifo", [fifo]).status, 0);
  // Opened so, both ends are non-blocking; the write end is filled until it takes no more.
  const reader = openSync(fifo, constants.O_RDONLY | constants.O_NONBLOCK);
  const writer = openSync(fifo, constants.O_WRONLY | constants.O_NONBLOCK);
  rmSync(fifo);
  let filled = 0;
  const block = Buffer.alloc(4096, "f");
  for (;;) {
    try {
      filled += writeSync(writer, block);
    } catch (error) {
      if (error.code !== "EAGAIN") throw error;
      break;
    }
  }
  // Node makes a descriptor 0, 1 or 2 that it gives a child blocking again, but not 3; the shell
  // moves it to 2, where it stays non-blocking.
  const child = spawn("sh", ["-c", 'exec "$0" "$@" 2>&3 3>&-', process.execPath, RUNNER, module], {
    stdio: ["ignore", "ignore", "ignore", writer],
  });
  closeSync(writer);
  const status = new Promise((resolve) => child.on("exit", resolve));
  const later = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
  await later(300);
  const chunks = [];
  const buffer = Buffer.alloc(65536);
  for (;;) {
    let got;
    try {
      got = readSync(reader, buffer);
    } catch (error) {
      if (error.code !== "EAGAIN") throw error;
      await later(10);
      continue;
    }
    if (got === 0) break;
    chunks.push(Buffer.from(buffer.subarray(0, got)));
  }
  closeSync(reader);
  return { err: Buffer.concat(chunks).subarray(filled).toString(), status: await status };
}

test("the runner's own lines arrive whole on a full non-blocking standard error", async () => {
  const missing = join(folder, "missing.wasm");
  const text = join(folder, "text.wasm");
  writeFileSync(text, "not a module\n");
  const empty = join(folder, "empty.wasm");
  writeFileSync(empty, Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  for (const [module, start, status] of [
    [traps, `${traps}: unreachable\n`, 134],
    [recurses, `${recurses}: Maximum call stack size exceeded\n`, 134],
    [missing, `wasi-run.mjs: cannot read ${missing}: no such file or directory\n`, 127],
    [text, `wasi-run.mjs: ${text} is not a WebAssembly module: `, 126],
    [
      empty,
      `wasi-run.mjs: ${empty} is not a WASI program: it exports no memory or no _start\n`,
      126,
    ],
  ]) {
    const run = await withFullStandardError(module);
    assert.deepEqual(
      {
        start: run.err.slice(0, start.length),
        lines: run.err.split("\n").length,
        status: run.status,
      },
      { start, lines: 2, status },
      module,
    );
  }
});
