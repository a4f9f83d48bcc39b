// The page's server (web/serve.mjs) as ./run web starts it: a process of its own on 127.0.0.1,
// at a free port, on a folder made for each test and removed after it.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, truncateSync, writeFileSync } from "node:fs";
import { connect } from "node:net";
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

// Starts the server with words, with at most limit descriptors if given; resolves to its base URL
// and the process once it says where it listens. The process is killed after the test.
function start(t, words, limit) {
  const command = [process.execPath, SERVER, ...words];
  const server = limit
    ? spawn("sh", ["-c", `ulimit -n ${limit} && exec "$0" "$@"`, ...command], {
        stdio: ["ignore", "pipe", "pipe"],
      })
    : spawn(command[0], command.slice(1), { stdio: ["ignore", "pipe", "pipe"] });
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

test("the two isolation headers are sent unless --no-isolation is given, in any place", async (t) => {
  const folder = folderOf({ "index.html": "<p>page</p>" });
  for (const [words, sent] of [
    [[folder, "0"], true],
    [[folder], true],
    [["--no-isolation", folder, "0"], false],
    [[folder, "--no-isolation", "0"], false],
    [[folder, "0", "--no-isolation"], false],
    [[folder, "--no-isolation"], false],
  ]) {
    const { base } = await start(t, words);
    const response = await fetch(`${base}/`);
    assert.equal(response.status, 200, words.join(" "));
    assert.equal(await response.text(), "<p>page</p>");
    for (const header of ISOLATION) assert.equal(response.headers.has(header), sent, header);
  }
});

test("each file goes out with the type of its extension, and text/plain without a known one", async (t) => {
  const types = {
    "index.html": "text/html; charset=utf-8",
    "page.js": "text/javascript; charset=utf-8",
    "serve.mjs": "text/javascript; charset=utf-8",
    "page.css": "text/css; charset=utf-8",
    "trabble6.wasm": "application/wasm",
    "icon.png": "image/png",
    "icon.svg": "image/svg+xml",
    "favicon.ico": "image/x-icon",
    "data.json": "application/json",
    "site.webmanifest": "application/manifest+json",
    LICENSE: "text/plain; charset=utf-8",
    "notes.unknown": "text/plain; charset=utf-8",
  };
  const folder = folderOf(Object.fromEntries(Object.keys(types).map((name) => [name, name])));
  const { base } = await start(t, [folder, "0"]);
  for (const [name, type] of Object.entries(types)) {
    const response = await fetch(`${base}/${name}`);
    assert.equal(response.status, 200, name);
    assert.equal(response.headers.get("content-type"), type, name);
    assert.equal(response.headers.get("x-content-type-options"), "nosniff", name);
    assert.equal(await response.text(), name);
  }
  for (const [path, method, status] of [
    ["/missing", "GET", 404],
    ["/", "POST", 405],
  ]) {
    const response = await fetch(`${base}${path}`, { method });
    assert.equal(response.status, status, `${method} ${path}`);
    assert.equal(response.headers.get("x-content-type-options"), "nosniff", `${method} ${path}`);
  }
});

test("a link is followed only to a file inside the folder", async (t) => {
  const outside = folderOf({ secret: "secret\n" });
  const folder = folderOf({ "page.html": "page\n" });
  mkdirSync(join(folder, "sub"));
  writeFileSync(join(folder, "sub", "inner.txt"), "inner\n");
  symlinkSync(outside, join(folder, "outlink"));
  symlinkSync(join(outside, "secret"), join(folder, "secret"));
  symlinkSync(join(folder, "sub"), join(folder, "sublink"));
  symlinkSync("page.html", join(folder, "samelink.html"));
  const { base } = await start(t, [folder, "0"]);
  for (const [path, status, body] of [
    ["/outlink/secret", 404, "not found\n"],
    ["/secret", 404, "not found\n"],
    ["/sublink/inner.txt", 200, "inner\n"],
    ["/samelink.html", 200, "page\n"],
    ["/sub/inner.txt", 200, "inner\n"],
  ]) {
    const response = await fetch(`${base}${path}`);
    assert.equal(response.status, status, path);
    assert.equal(await response.text(), body, path);
  }
});

test("a wrong folder, port or word is refused in one line, with status 2", async () => {
  const folder = folderOf({ file: "file\n" });
  const file = join(folder, "file");
  const missing = join(folder, "missing");
  const port = (word) => `serve.mjs: the port is a decimal number from 0 to 65535, not "${word}"\n`;
  const unknown = (word) =>
    `serve.mjs: unknown word "${word}"; usage: node serve.mjs [--no-isolation] FOLDER [PORT]\n`;
  for (const [words, error] of [
    [[missing, "0"], `serve.mjs: there is no folder ${missing}\n`],
    [[file, "0"], `serve.mjs: ${file} is not a folder\n`],
    [["--no-isolation", file], `serve.mjs: ${file} is not a folder\n`],
    ...["abc", "0x4650", "", "65536", "-1", "1e3", "+80", " 80", "80 ", "8000.0"].map((word) => [
      [folder, word],
      port(word),
    ]),
    [[], "usage: node serve.mjs [--no-isolation] FOLDER [PORT]\n"],
    [["--no-isolation"], "usage: node serve.mjs [--no-isolation] FOLDER [PORT]\n"],
    ...[
      [["--verbose", folder, "0"], "--verbose"],
      [[folder, "0", "--isolation"], "--isolation"],
      [[folder, "0", "extra"], "extra"],
      [[folder, "--", "0"], "--"],
    ].map(([words, word]) => [words, unknown(word)]),
  ]) {
    const server = spawn(process.execPath, [SERVER, ...words], {
      stdio: ["ignore", "pipe", "pipe"],
    });
    let output = "";
    let errors = "";
    server.stdout.on("data", (data) => (output += data));
    server.stderr.on("data", (data) => (errors += data));
    // A server that runs on has taken the words.
    const timer = setTimeout(() => server.kill(), 5000);
    const status = await new Promise((resolve) => server.on("close", resolve));
    clearTimeout(timer);
    assert.deepEqual(
      { output, errors, status },
      { output: "", errors: error, status: 2 },
      JSON.stringify(words),
    );
  }
});

// What one request for path answers under a limit of descriptors: whether the server started,
// the status if one came, and whether the server still runs a moment after.
async function answerUnderLimit(t, folder, path, limit) {
  let started;
  try {
    started = await start(t, [folder, "0"], limit);
  } catch {
    return { started: false };
  }
  const status = await fetch(`${started.base}${path}`)
    .then(async (response) => (await response.arrayBuffer(), response.status))
    .catch(() => undefined);
  await new Promise((resolve) => setTimeout(resolve, 200));
  const { server } = started;
  return {
    ...started,
    started: true,
    status,
    running: server.exitCode === null && server.signalCode === null,
  };
}

test("a file that cannot be opened is answered with 500, and the server goes on", async (t) => {
  const folder = folderOf({ "page.html": "page\n" });
  // The lowest limit at which the server starts and takes a connection leaves it no descriptor
  // to open the file with.
  for (let limit = 8; limit <= 64; ++limit) {
    const answer = await answerUnderLimit(t, folder, "/page.html", limit);
    if (!answer.started || (answer.status === undefined && answer.running)) {
      answer.server?.kill();
      continue;
    }
    assert.ok(answer.running, `the server ended under a limit of ${limit} descriptors`);
    assert.equal(answer.status, 500, `under a limit of ${limit} descriptors`);
    const missing = await fetch(`${answer.base}/missing`);
    assert.equal(missing.status, 404);
    return;
  }
  assert.fail("no limit of descriptors up to 64 let the server answer");
});

// Requests path over a connection of its own and closes it on the first byte that comes back.
function cutAfterOneByte(base, path) {
  return new Promise((resolve, reject) => {
    const socket = connect(new URL(base).port, "127.0.0.1");
    socket.on("connect", () => socket.write(`GET ${path} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n`));
    socket.once("data", () => socket.destroy());
    socket.on("close", resolve);
    socket.on("error", reject);
  });
}

test("downloads cut short leave no descriptor open", async (t) => {
  const folder = folderOf({ "page.html": "page\n" });
  // Far more than the sockets between the two ends hold, so that each download is cut mid-file;
  // sparse, so that it takes no room on disk.
  const big = join(folder, "big.wasm");
  writeFileSync(big, "");
  truncateSync(big, 64 << 20);
  const { base, server } = await start(t, [folder, "0"], 60);
  for (let i = 0; i < 100; ++i) await cutAfterOneByte(base, "/big.wasm");
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.equal(server.exitCode, null);
  const response = await fetch(`${base}/page.html`);
  assert.equal(response.status, 200);
  assert.equal(await response.text(), "page\n");
});
