// The page's folder as the build leaves it: the size of its modules, the service worker's list
// and cache, the page in one file, and the zip of the folder.
//   node site_test.mjs SITE ZIP CMAKE
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { filesOf } from "../../web/site_files.mjs";

const [site, zip, cmake] = process.argv.slice(2);
const buildSite = fileURLToPath(new URL("../../web/build_site.mjs", import.meta.url));
const serviceWorker = fileURLToPath(new URL("../../web/service_worker.js", import.meta.url));
const MAX_MODULE = 400 * 1024;

// The constants build_site.mjs puts before the service worker.
function workerConstants(folder) {
  const text = readFileSync(join(folder, "sw.js"), "utf8");
  return {
    hash: text.match(/^const SITE_HASH = "(\w+)";$/m)[1],
    files: JSON.parse(text.match(/^const SITE_FILES = (.*);$/m)[1]),
  };
}

test("each module is at most 400 KiB", () => {
  const modules = readdirSync(join(site, "programs"));
  assert.equal(modules.length, 9);
  for (const module of modules) {
    const size = readFileSync(join(site, "programs", module)).length;
    assert.ok(size <= MAX_MODULE, `${module} has ${size} bytes`);
  }
});

test("the service worker keeps every file of the site but itself and the page in one file", () => {
  const expected = filesOf(site).filter((file) => file !== "sw.js" && file !== "conex-web.html");
  assert.deepEqual(workerConstants(site).files, ["./", ...expected]);
});

test("a change to any file of the site gives the service worker another cache", (t) => {
  const copy = mkdtempSync(join(tmpdir(), "site test-"));
  t.after(() => rmSync(copy, { recursive: true, force: true }));
  cpSync(site, copy, { recursive: true });
  const build = () => {
    const result = spawnSync(process.execPath, [buildSite, copy, serviceWorker]);
    assert.equal(result.status, 0, result.stderr.toString());
    return workerConstants(copy).hash;
  };
  const first = build();
  assert.equal(build(), first);
  const module = join(copy, "programs", "trabble7.wasm");
  const bytes = readFileSync(module);
  bytes[bytes.length - 1] ^= 1;
  writeFileSync(module, bytes);
  assert.notEqual(build(), first);
});

test("the page in one file carries every module, and the licences, and loads nothing", () => {
  const page = readFileSync(join(site, "conex-web.html"), "utf8");
  for (const module of readdirSync(join(site, "programs"))) {
    const base64 = readFileSync(join(site, "programs", module)).toString("base64");
    const name = basename(module, ".wasm");
    assert.ok(page.includes(`data-program="${name}">${base64}</script>`), module);
  }
  const licences = page.slice(0, page.indexOf("-->"));
  for (const file of filesOf(site).filter((path) => basename(path).startsWith("LICENSE"))) {
    const first = readFileSync(join(site, file), "utf8").trim().split("\n")[0];
    assert.ok(licences.includes(first.replaceAll("--", "- -")), file);
  }
  assert.ok(licences.includes("xterm/LICENSE:"));
  assert.match(page, /<html data-single-file lang="en">/);
  assert.doesNotMatch(
    readFileSync(join(site, "index.html"), "utf8"),
    /<html [^>]*data-single-file/,
  );
  assert.doesNotMatch(page, /\b(src|href)="(?!data:)[^"]*"/);
  assert.doesNotMatch(page, /\bfrom\s*"\.\.?\//);
});

test("the page's text about the programs reaches the page in one file whole, as text", (t) => {
  const copy = mkdtempSync(join(tmpdir(), "site test-"));
  t.after(() => rmSync(copy, { recursive: true, force: true }));
  cpSync(site, copy, { recursive: true });
  const explanations = JSON.parse(readFileSync(join(copy, "programs.json"), "utf8"));
  explanations.programs.trabble6.title += ' </script><img src="x" onerror="alert(1)"> <!--';
  writeFileSync(join(copy, "programs.json"), JSON.stringify(explanations));
  const result = spawnSync(process.execPath, [buildSite, copy, serviceWorker]);
  assert.equal(result.status, 0, result.stderr.toString());
  const page = readFileSync(join(copy, "conex-web.html"), "utf8");
  const carried = page.match(/<script type="application\/json" id="explanations">(.*?)<\/script>/s);
  assert.ok(carried, "the page in one file carries no explanations");
  assert.deepEqual(JSON.parse(carried[1]), explanations);
  assert.doesNotMatch(carried[1], /</);
});

test("the zip holds the folder, under the name and version", () => {
  const listed = spawnSync(cmake, ["-E", "tar", "tf", zip]);
  assert.equal(listed.status, 0, listed.stderr.toString());
  const folder = basename(zip, ".zip");
  assert.match(folder, /^conex-web-\d+\.\d+\.\d+$/);
  const entries = listed.stdout
    .toString()
    .split("\n")
    .filter((entry) => entry !== "" && !entry.endsWith("/"));
  assert.deepEqual(
    entries.sort(),
    filesOf(site).map((file) => `${folder}/${file}`),
  );
});
