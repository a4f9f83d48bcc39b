// The page's server (web/serve.mjs) as ./run web starts it: a process of its own on 127.0.0.1,
// at a free port, on a folder made for each test and removed after it.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { fileURLToPath } from "node:url";

const SERVER = fileURLToPath(new URL("../../web/serve.mjs", import.meta.url));

const folders = [];
after(() => folders.forEach((folder) => rmSync(folder, { recursive: true, force: true })));

// A new folder holding files, a map from a name to its content.
function folderOf(files) {
  const folder = mkdtempSync(join(tmpdir(), "serve-test-"));
  folders.push(folder);
  for (const [name, content] of Object.entries(files)) writeFileSync(join(folder, name), content);
  return folder;
}

// Starts the server with words; resolves to its base URL and the process once it says where it
// listens. The process is killed after the test.
function start(t, words) {
  const server = spawn(process.execPath, [SERVER, ...words], { stdio: ["ignore", "pipe", "pipe"] });
  t.after(() => server.kill());
  return new Promise((resolve, reject) => {
    let said = "";
    server.stdout.on("data", (data) => {
      said += data;
      const port = said.match(/http:\/\/127\.0\.0\.1:(\d+)\//)?.[1];
      if (port) resolve({ base: `http://127.0.0.1:${port}`, server });
    });
    server.on("exit", (status) => reject(new Error(`the server ended with status ${status}`)));
  });
}

const ISOLATION = ["cross-origin-opener-policy", "cross-origin-embedder-policy"];

test("the two isolation headers are sent unless --no-isolation is given", async (t) => {
  const folder = folderOf({ "index.html": "<p>page</p>" });
  for (const [words, sent] of [
    [[folder, "0"], true],
    [[folder], true],
    [["--no-isolation", folder, "0"], false],
  ]) {
    const { base } = await start(t, words);
    const response = await fetch(`${base}/`);
    assert.equal(response.status, 200, words.join(" "));
    assert.equal(await response.text(), "<p>page</p>");
    for (const header of ISOLATION) assert.equal(response.headers.has(header), sent, header);
  }
});
