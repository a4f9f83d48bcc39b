// The page's server (web/serve.mjs) as ./run web starts it: a process of its own on 127.0.0.1,
// at a free port, on a folder made for each test and removed after it.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import {
  appendFileSync,
  mkdirSync,
  mkdtempSync,
  rmSync,
  symlinkSync,
  truncateSync,
  utimesSync,
  writeFileSync,
} from "node:fs";
import { request as httpRequest } from "node:http";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { fileURLToPath } from "node:url";
import { gunzipSync } from "node:zlib";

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
  for (const [path, method, status, body] of [
    ["/missing", "GET", 404, "not found\n"],
    ["/", "POST", 405, ""],
    ["/index%00.html", "GET", 400, "bad request\n"],
    ["/%00", "GET", 400, "bad request\n"],
    ["/%zz", "GET", 400, "bad request\n"],
    ["/../../../../etc/passwd", "GET", 404, "not found\n"],
    ["/%2e%2e/%2e%2e/%2e%2e/etc/passwd", "GET", 404, "not found\n"],
    ["/..%2f..%2f..%2f..%2fetc%2fpasswd", "GET", 404, "not found\n"],
  ]) {
    const response = await fetch(`${base}${path}`, { method });
    assert.equal(response.status, status, `${method} ${path}`);
    assert.equal(await response.text(), body, `${method} ${path}`);
    assert.equal(response.headers.get("x-content-type-options"), "nosniff", `${method} ${path}`);
  }
});

test("a link is followed only to a file inside the folder, and typed by that file's name", async (t) => {
  const outside = folderOf({ secret: "secret\n" });
  const folder = folderOf({ "page.html": "page\n", "page.css": "p {}\n" });
  mkdirSync(join(folder, "sub"));
  writeFileSync(join(folder, "sub", "inner.txt"), "inner\n");
  symlinkSync(outside, join(folder, "outlink"));
  symlinkSync(join(outside, "secret"), join(folder, "secret"));
  symlinkSync(join(folder, "sub"), join(folder, "sublink"));
  symlinkSync("page.html", join(folder, "samelink.html"));
  symlinkSync("page.css", join(folder, "fake.html"));
  symlinkSync("page.html", join(folder, "page"));
  const { base } = await start(t, [folder, "0"]);
  const [html, css, text] = ["text/html", "text/css", "text/plain"].map(
    (type) => `${type}; charset=utf-8`,
  );
  for (const [path, status, body, type] of [
    ["/outlink/secret", 404, "not found\n", text],
    ["/secret", 404, "not found\n", text],
    ["/sublink/inner.txt", 200, "inner\n", text],
    ["/samelink.html", 200, "page\n", html],
    ["/sub/inner.txt", 200, "inner\n", text],
    ["/fake.html", 200, "p {}\n", css],
    ["/page", 200, "page\n", html],
  ]) {
    const response = await fetch(`${base}${path}`);
    assert.equal(response.status, status, path);
    assert.equal(response.headers.get("content-type"), type, path);
    assert.equal(await response.text(), body, path);
  }
});

// Until it is killed: makes race.txt in folder a file and a link to outside/secret by turns, and
// sub a folder and a link to outside/sub, each swap as quick as the file system allows.
const SWAPPER = `
const { mkdirSync, renameSync, rmSync, symlinkSync, writeFileSync } = require("node:fs");
const { join } = require("node:path");
const [folder, outside] = process.argv.slice(1);
const name = join(folder, "race.txt"), spare = join(folder, "spare");
const sub = join(folder, "sub"), kept = join(folder, "kept");
for (;;) {
  symlinkSync(join(outside, "secret"), spare);
  renameSync(spare, name);
  writeFileSync(spare, "inside\\n");
  renameSync(spare, name);
  renameSync(sub, kept);
  symlinkSync(join(outside, "sub"), sub);
  rmSync(sub);
  renameSync(kept, sub);
}`;

test("a link swapped in while a request is served never sends a file outside the folder", async (t) => {
  const outside = folderOf({ secret: "secret\n" });
  mkdirSync(join(outside, "sub"));
  writeFileSync(join(outside, "sub", "race.txt"), "secret\n");
  const folder = folderOf({ "race.txt": "inside\n" });
  mkdirSync(join(folder, "sub"));
  writeFileSync(join(folder, "sub", "race.txt"), "inside\n");
  const { base } = await start(t, [folder, "0"]);
  const swapper = spawn(process.execPath, ["-e", SWAPPER, folder, outside], { stdio: "ignore" });
  t.after(() => swapper.kill());
  const bodies = new Map();
  const end = Date.now() + 2000;
  const client = async (path) => {
    while (Date.now() < end) {
      const body = await (await fetch(`${base}${path}`)).text();
      bodies.set(body, (bodies.get(body) ?? 0) + 1);
    }
  };
  await Promise.all(["/race.txt", "/sub/race.txt"].flatMap((path) => [client(path), client(path)]));
  assert.equal(bodies.get("secret\n"), undefined, JSON.stringify([...bodies]));
  assert.ok(bodies.get("inside\n") > 0, JSON.stringify([...bodies]));
});

test("a named pipe or a socket is refused without being opened, and later requests are answered", async (t) => {
  const folder = folderOf({ "page.html": "page\n" });
  execFileSync("mkfifo", [join(folder, "pipe")]);
  const socket = createServer().listen(join(folder, "socket"));
  t.after(() => socket.close());
  const { base } = await start(t, [folder, "0"]);
  const status = (path) =>
    fetch(`${base}${path}`, { signal: AbortSignal.timeout(2000) }).then(
      async (response) => (await response.arrayBuffer(), response.status),
      (error) => error.name,
    );
  // Each blocked open of the pipe would hold one of the four threads that open files.
  const pipes = await Promise.all(Array.from({ length: 4 }, () => status("/pipe")));
  assert.deepEqual(pipes, [404, 404, 404, 404]);
  assert.equal(await status("/socket"), 404);
  assert.equal(await status("/page.html"), 200);
});

// Requests path over a connection of its own with headers; once the answer begins, calls
// begun(), and resolves to the answer's head and body as they came before the connection closed.
function rawRequest(base, path, headers = {}, begun = () => {}) {
  return new Promise((resolve, reject) => {
    const socket = connect(new URL(base).port, "127.0.0.1");
    const lines = Object.entries({ Host: "127.0.0.1", ...headers }).map(([k, v]) => `${k}: ${v}`);
    socket.on("connect", () =>
      socket.write(`GET ${path} HTTP/1.1\r\n${lines.join("\r\n")}\r\n\r\n`),
    );
    const chunks = [];
    socket.once("data", () => begun(socket));
    socket.on("data", (chunk) => chunks.push(chunk));
    socket.on("close", () => {
      const all = Buffer.concat(chunks);
      const end = all.indexOf("\r\n\r\n");
      resolve({ head: all.subarray(0, end).toString(), body: all.subarray(end + 4) });
    });
    socket.on("error", reject);
  });
}

const contentLength = (head) => Number(head.match(/^content-length: (\d+)$/im)?.[1]);

test("a file that grows while it is sent goes out as long as it was when opened", async (t) => {
  const folder = folderOf({});
  // Far more than the sockets between the two ends hold, so that the file grows mid-answer;
  // sparse, so that it takes no room on disk.
  const file = join(folder, "grows.wasm");
  writeFileSync(file, "");
  truncateSync(file, 16 << 20);
  const { base } = await start(t, [folder, "0"]);
  const { head, body } = await rawRequest(
    base,
    "/grows.wasm",
    { Connection: "close" },
    (socket) => {
      socket.pause();
      appendFileSync(file, Buffer.alloc(1 << 20, "x"));
      setTimeout(() => socket.resume(), 100);
    },
  );
  assert.equal(contentLength(head), 16 << 20);
  assert.equal(body.length, 16 << 20);
  assert.equal(body.indexOf("x"), -1);
});

test("a file that shrinks while it is sent ends its connection, as the answer is cut short", async (t) => {
  const folder = folderOf({});
  const file = join(folder, "shrinks.wasm");
  writeFileSync(file, "");
  truncateSync(file, 16 << 20);
  const { base } = await start(t, [folder, "0"]);
  let cut;
  // Without an end of its own, the connection would stay open for the next request, and the
  // client would wait for the rest of the answer until the server's idle timeout of 5 s.
  const { head, body } = await rawRequest(base, "/shrinks.wasm", {}, (socket) => {
    socket.pause();
    truncateSync(file, 1 << 20);
    cut = Date.now();
    setTimeout(() => socket.resume(), 100);
  });
  assert.equal(contentLength(head), 16 << 20);
  assert.ok(body.length < 16 << 20);
  assert.ok(Date.now() - cut < 2500, `the connection ended ${Date.now() - cut} ms after the cut`);
});

test("an answer carries an ETag and Last-Modified, and a request with a fresh one gets 304", async (t) => {
  const folder = folderOf({ "page.js": "let page;\n" });
  const { base } = await start(t, [folder, "0"]);
  const get = (headers = {}) => fetch(`${base}/page.js`, { headers });
  const first = await get();
  const etag = first.headers.get("etag");
  const modified = first.headers.get("last-modified");
  assert.match(etag ?? "", /^"[^"]+"$/);
  assert.equal(new Date(modified).toUTCString(), modified);
  const earlier = new Date(Date.parse(modified) - 1000).toUTCString();
  for (const [headers, status] of [
    [{ "If-None-Match": etag }, 304],
    [{ "If-None-Match": `W/${etag}` }, 304],
    [{ "If-None-Match": `"other", ${etag}` }, 304],
    [{ "If-None-Match": "*" }, 304],
    [{ "If-None-Match": '"other"' }, 200],
    [{ "If-Modified-Since": modified }, 304],
    [{ "If-Modified-Since": earlier }, 200],
    [{ "If-Modified-Since": "not a date" }, 200],
    // An ETag that is asked about decides alone.
    [{ "If-None-Match": '"other"', "If-Modified-Since": modified }, 200],
  ]) {
    const response = await get(headers);
    const said = JSON.stringify(headers);
    assert.equal(response.status, status, said);
    assert.equal(await response.text(), status === 200 ? "let page;\n" : "", said);
    assert.equal(response.headers.get("etag"), etag, said);
    assert.equal(response.headers.get("cross-origin-opener-policy"), "same-origin", said);
  }
  // The same size, written again a moment later: another ETag.
  writeFileSync(join(folder, "page.js"), "let site;\n");
  utimesSync(join(folder, "page.js"), new Date(), new Date(Date.now() + 5000));
  const changed = await get({ "If-None-Match": etag, "If-Modified-Since": modified });
  assert.equal(changed.status, 200);
  assert.equal(await changed.text(), "let site;\n");
  assert.notEqual(changed.headers.get("etag"), etag);
});

// An answer as it comes, its body not decoded: status, headers and body.
function plainGet(base, path, method = "GET", headers = {}) {
  return new Promise((resolve, reject) => {
    const request = httpRequest(`${base}${path}`, { method, headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () =>
        resolve({
          status: response.statusCode,
          headers: response.headers,
          body: Buffer.concat(chunks),
        }),
      );
    });
    request.on("error", reject);
    request.end();
  });
}

test("text and modules are compressed with gzip for a client that asks", async (t) => {
  const script = "export const line = 'a line of the page';\n".repeat(200);
  const folder = folderOf({ "page.js": script, "icon.png": script, "trabble6.wasm": script });
  const { base } = await start(t, [folder, "0"]);
  for (const [path, method, accepted, gzip] of [
    ["/page.js", "GET", "gzip", true],
    ["/page.js", "GET", "deflate, gzip;q=0.5, br", true],
    ["/page.js", "GET", "*", true],
    ["/trabble6.wasm", "GET", "gzip", true],
    ["/page.js", "HEAD", "gzip", true],
    ["/page.js", "GET", "gzip;q=0", false],
    ["/page.js", "GET", "gzip;q=0, *", false],
    ["/page.js", "GET", "deflate, br", false],
    ["/page.js", "GET", undefined, false],
    ["/icon.png", "GET", "gzip", false],
  ]) {
    const headers = accepted === undefined ? {} : { "Accept-Encoding": accepted };
    const said = `${method} ${path} ${accepted}`;
    const answer = await plainGet(base, path, method, headers);
    assert.equal(answer.status, 200, said);
    assert.equal(answer.headers["content-encoding"], gzip ? "gzip" : undefined, said);
    assert.equal(answer.headers["content-length"], gzip ? undefined : String(script.length), said);
    if (method === "HEAD") assert.equal(answer.body.length, 0, said);
    else assert.equal((gzip ? gunzipSync(answer.body) : answer.body).toString(), script, said);
    if (path !== "/icon.png") assert.equal(answer.headers.vary, "Accept-Encoding", said);
    if (gzip) assert.ok(answer.body.length < script.length / 4 || method === "HEAD", said);
    // Each form of the file has an ETag of its own, which gets 304 when asked for in that form.
    const plain = await plainGet(base, path);
    assert.equal(answer.headers.etag !== plain.headers.etag, gzip, said);
    const again = await plainGet(base, path, method, {
      ...headers,
      "If-None-Match": answer.headers.etag,
    });
    assert.equal(again.status, 304, said);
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

test("downloads cut short, and empty files, leave no descriptor open", async (t) => {
  const folder = folderOf({ "page.html": "page\n" });
  // Far more than the sockets between the two ends hold, so that each download is cut mid-file;
  // sparse, so that it takes no room on disk.
  const big = join(folder, "big.wasm");
  writeFileSync(big, "");
  truncateSync(big, 64 << 20);
  const { base, server } = await start(t, [folder, "0"], 60);
  writeFileSync(join(folder, "empty.js"), "");
  for (let i = 0; i < 100; ++i) await cutAfterOneByte(base, "/big.wasm");
  // An empty file is answered with no copy at all, which closes it too.
  for (let i = 0; i < 100; ++i) assert.equal(await (await fetch(`${base}/empty.js`)).text(), "");
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.equal(server.exitCode, null);
  const response = await fetch(`${base}/page.html`);
  assert.equal(response.status, 200);
  assert.equal(await response.text(), "page\n");
});
