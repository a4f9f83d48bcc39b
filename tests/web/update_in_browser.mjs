// A new build of the site replaces the old one in headless Chromium, served from a plain static
// host that makes the browser's HTTP cache a trap: each build's files have old modification
// times (the first's in 2020, the second's in 2021), and it sends no Cache-Control, so the
// browser holds them fresh for a long while by their age, asking the host nothing. The first visit runs a program; the
// host then serves a second build, which differs in the page, its style, two modules and a
// source. Once the old page is closed, the page shows the second build, every file of it, and
// runs it; no file went over the network twice, the second build's unchanged files not at all.
//   node update_in_browser.mjs --page DIR --native DIR --modules DIR --chromium FILE
//                              --artifacts DIR
// --page: the page's folder; --native: the native programs; --modules: the node_modules folder
// that holds playwright-core; --artifacts: where a failure leaves a picture of the page.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import {
  appendFileSync,
  cpSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  statSync,
  utimesSync,
  writeFileSync,
} from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { filesOf } from "../../web/site_files.mjs";
import { parseArgs } from "node:util";
import { copiedTranscript, trimmedRows } from "./page_checks.mjs";
import { waitForWholeCache, workerConstants } from "./site_cache.mjs";
import { expectedScreen } from "./terminal_model.mjs";

const { values: options } = parseArgs({
  options: Object.fromEntries(
    ["page", "native", "modules", "chromium", "artifacts"].map((name) => [
      name,
      { type: "string" },
    ]),
  ),
});
for (const name of ["page", "native", "modules", "chromium", "artifacts"]) {
  if (!options[name]) throw new Error(`update_in_browser.mjs: --${name} is missing`);
}
const { chromium } = createRequire(resolve(options.modules, "package.json"))("playwright-core");
const BUILD_SITE = fileURLToPath(new URL("../../web/build_site.mjs", import.meta.url));
const SERVICE_WORKER = fileURLToPath(new URL("../../web/service_worker.js", import.meta.url));
const WAIT_MS = 30000;
const TIMES = [new Date("2020-01-01T00:00:00Z"), new Date("2021-01-01T00:00:00Z")];
const TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".json": "application/json",
};

const work = mkdtempSync(join(tmpdir(), "update-in-browser-"));
const [first, second] = ["first", "second"].map((name) => join(work, name));

// The second build: the page, its style, two modules (a custom section at their end, which
// leaves what they do as it was) and a source, changed; its service worker written anew.
function makeSecondBuild() {
  const index = join(second, "index.html");
  const page = readFileSync(index, "utf8");
  writeFileSync(
    index,
    page.replace("<head>", '<head>\n    <meta name="build" content="second" />'),
  );
  appendFileSync(join(second, "page.css"), "/* the second build */\n");
  const section = Buffer.from([0, 12, 5, ...Buffer.from("build"), ...Buffer.from("second")]);
  for (const program of ["lumisk1", "trabble9"]) {
    appendFileSync(join(second, "programs", `${program}.wasm`), section);
  }
  appendFileSync(join(second, "source", "programs", "lumisk1.cpp"), "// the second build\n");
  const built = spawnSync(process.execPath, [BUILD_SITE, second, SERVICE_WORKER]);
  assert.equal(built.status, 0, built.stderr.toString());
}

// The plain static host: serves the folder that root() names; every answer of a file with the
// file's own (old) Last-Modified, 304 for a request whose If-Modified-Since is not earlier.
// Each answer with a body is logged as [folder, path].
function plainHost(root) {
  const sent = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://host").pathname);
    const file = normalize(join(root(), path.endsWith("/") ? `${path}index.html` : path));
    const found = file.startsWith(root() + sep) ? statSync(file, { throwIfNoEntry: false }) : null;
    if (!found?.isFile()) return response.writeHead(404).end();
    const since = Date.parse(request.headers["if-modified-since"] ?? "");
    if (since >= Math.floor(found.mtimeMs / 1000) * 1000) return response.writeHead(304).end();
    sent.push([root(), path]);
    response.writeHead(200, {
      "Content-Type": TYPES[extname(file)] ?? "text/plain",
      "Content-Length": found.size,
      "Last-Modified": found.mtime.toUTCString(),
    });
    response.end(readFileSync(file));
  });
  return { server, sent };
}

const waitForState = (page, state) =>
  page.waitForSelector(`#status[data-state="${state}"]`, { timeout: WAIT_MS });

// lumisk1, which reads nothing, run to its end: its screen as the native program's.
async function runLumisk1(page) {
  await page.selectOption("#program", "lumisk1");
  await page.click("#start");
  await waitForState(page, "ended");
  const expected = expectedScreen(join(options.native, "lumisk1"), []).screen;
  assert.deepEqual(trimmedRows(await copiedTranscript(page)), trimmedRows(expected));
}

// The SHA-256 of each file of the site as the page gets it.
const digestsInPage = (page, files) =>
  page.evaluate(async (files) => {
    const hex = (bytes) => Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
    const digests = {};
    for (const file of files) {
      const bytes = await (await fetch(file)).arrayBuffer();
      digests[file] = hex(new Uint8Array(await crypto.subtle.digest("SHA-256", bytes)));
    }
    return digests;
  }, files);

// Each path sent at most once from folder.
function sentOnce(sent, folder) {
  const paths = sent.filter(([root]) => root === folder).map(([, path]) => path);
  const twice = paths.filter((path, i) => paths.indexOf(path) !== i);
  assert.deepEqual(twice, [], `sent twice from ${folder}`);
  return paths;
}

async function update(browser, base, host, serveSecond) {
  const context = await browser.newContext();
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  let page = await context.newPage();
  page.setDefaultTimeout(WAIT_MS);
  try {
    await page.goto(base);
    await waitForState(page, "idle");
    await runLumisk1(page);
    await waitForWholeCache(page, first);
    // The page's files and the chosen program's first; the other programs' modules after them.
    const paths = sentOnce(host.sent, first);
    const module = (path) => /^\/programs\/\w+\.wasm$/.test(path);
    assert.equal(paths.filter(module)[0], "/programs/lumisk1.wasm", paths.join(" "));

    serveSecond();
    const installed = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing ?? registration.waiting;
      if (worker === null) return "no new worker";
      while (worker.state === "installing") {
        await new Promise((resolve) => worker.addEventListener("statechange", resolve));
      }
      return worker.state;
    });
    assert.equal(installed, "installed");
    // A page that is open stays on its build, also when it goes to the page again.
    await page.goto(base);
    await waitForState(page, "idle");
    assert.equal(await page.locator('meta[name="build"]').count(), 0, "the open page's build");
    await page.close();

    page = await context.newPage();
    page.setDefaultTimeout(WAIT_MS);
    await page.goto(base);
    await waitForState(page, "idle");
    const build = await page.evaluate(() => document.querySelector('meta[name="build"]')?.content);
    assert.equal(build, "second", "the page's build");
    const { hash, files, digests } = workerConstants(second);
    assert.deepEqual(await digestsInPage(page, files), digests);
    assert.deepEqual(
      await page.evaluate(() => caches.keys()),
      [`conex-web ${base} ${hash}`],
      "the caches after the update",
    );
    await runLumisk1(page);
    // The second build's files that differ from the first's, and its worker, alone.
    const changed = ["/", "/page.css", "/programs/lumisk1.wasm", "/programs/trabble9.wasm"];
    changed.push("/source/programs/lumisk1.cpp", "/sw.js");
    assert.deepEqual(sentOnce(host.sent, second).sort(), changed.sort());
    console.log("ok the page on the new build, whole, after an update on a plain static host");
  } catch (error) {
    mkdirSync(options.artifacts, { recursive: true });
    const picture = join(options.artifacts, "update.png");
    await page.screenshot({ path: picture, fullPage: true }).catch(() => {});
    console.log(`FAILED the update: ${error.stack}\n  the page as it was: ${picture}`);
    process.exitCode = 1;
  } finally {
    await context.close();
  }
}

try {
  cpSync(options.page, first, { recursive: true });
  cpSync(options.page, second, { recursive: true });
  makeSecondBuild();
  for (const [folder, time] of [
    [first, TIMES[0]],
    [second, TIMES[1]],
  ]) {
    for (const file of filesOf(folder)) utimesSync(join(folder, file), time, time);
  }
  let root = first;
  const host = plainHost(() => root);
  await new Promise((listening) => host.server.listen(0, "127.0.0.1", listening));
  const base = `http://127.0.0.1:${host.server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: options.chromium,
    args: ["--disable-gpu", "--no-first-run", "--disable-background-networking"],
  });
  try {
    await update(browser, base, host, () => (root = second));
  } finally {
    await browser.close();
    host.server.closeAllConnections();
    host.server.close();
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
