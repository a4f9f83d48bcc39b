// The runner of the WASI modules on its own: which closed standard descriptors its shell script
// tells it of, and the one line for a module that cannot run.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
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
