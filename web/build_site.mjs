// Finishes the page's folder once every other file is in it:
//   node build_site.mjs SITE SERVICE_WORKER
// - SITE/sw.js: the service worker (SERVICE_WORKER) with the list of the site's files, a hash
//   of them, the name of its cache, and each file's SHA-256;
// - SITE/conex-web.html: the whole page in one file that runs from file:// with no server. Its
//   scripts become data: URLs, imported by one another in place of their files; its styles are
//   inlined; the modules are base64 in scripts that do not run (the page takes them from there),
//   and so are the programs' sources, with their list, and the page's text about the programs
//   (programs.json), as JSON that cannot end its element; the favicon is a data: URL; the
//   licences of the site (its files named LICENSE*) come first, in a comment.
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join, posix } from "node:path";
import { filesOf } from "./site_files.mjs";

const [site, serviceWorker] = process.argv.slice(2);
if (!serviceWorker) {
  console.error("usage: node build_site.mjs SITE SERVICE_WORKER");
  process.exit(2);
}
const WORKER = "sw.js";
const SINGLE = "conex-web.html";

// The site's files, sorted; the two written here left out.
const files = filesOf(site).filter((file) => file !== WORKER && file !== SINGLE);
const read = (file) => readFileSync(join(site, file));

// Each file read once, for the site's hash and for its own digest.
const hash = createHash("sha256");
const digestOf = {};
for (const file of files) {
  const bytes = read(file);
  hash.update(`${file}\0${bytes.length}\0`).update(bytes);
  digestOf[file] = createHash("sha256").update(bytes).digest("hex");
}
const siteHash = hash.digest("hex").slice(0, 16);
const listed = ["./", ...files];
const digests = { "./": digestOf["index.html"], ...digestOf };
writeFileSync(
  join(site, WORKER),
  `const SITE_HASH = "${siteHash}";\nconst SITE_FILES = ${JSON.stringify(listed)};\n` +
    `const SITE_DIGESTS = ${JSON.stringify(digests)};\n` +
    readFileSync(serviceWorker, "utf8"),
);

// A script as a data: URL, its own imports of the site's scripts made data: URLs first.
const inlined = new Map();
function scriptUrl(file) {
  if (!inlined.has(file)) {
    const text = withInlinedImports(read(file).toString("utf8"), posix.dirname(file));
    inlined.set(file, `data:text/javascript;base64,${Buffer.from(text).toString("base64")}`);
  }
  return inlined.get(file);
}

// A script's relative imports (from "./x.js"), and the worker it starts (new URL("./x.js",
// import.meta.url)), pointed at data: URLs; a source map is of no use without its file.
function withInlinedImports(text, folder) {
  return text
    .replace(/\n\/\/# sourceMappingURL=.*$/m, "")
    .replace(
      /(\bfrom\s*|\bnew URL\()"(\.\.?\/[^"]+)"/g,
      (_, before, path) => `${before}"${scriptUrl(posix.join(folder, path))}"`,
    );
}

const escapeComment = (text) => text.replaceAll("--", "- -");
const licences = files
  .filter((file) => posix.basename(file).startsWith("LICENSE"))
  .map((file) => `${file}:\n\n${escapeComment(read(file).toString("utf8").trim())}\n`);

let page = read("index.html").toString("utf8");
const replace = (pattern, replacement) => {
  if (!pattern.test(page)) throw new Error(`build_site.mjs: index.html has no ${pattern}`);
  page = page.replace(pattern, replacement);
};
replace(/<link rel="stylesheet" href="([^"]+)" \/>/g, (_, file) => {
  return `<style>\n${read(file).toString("utf8")}</style>`;
});
const programs = files
  .filter((file) => dirname(file) === "programs" && file.endsWith(".wasm"))
  .map((file) => {
    const name = posix.basename(file, ".wasm");
    const base64 = read(file).toString("base64");
    return `<script type="application/wasm;base64" data-program="${name}">${base64}</script>`;
  });
replace(/<link rel="icon" href="([^"]+)" type="([^"]+)" \/>/, (_, file, type) => {
  return `<link rel="icon" href="data:${type};base64,${read(file).toString("base64")}" />`;
});
// JSON that cannot end its script element early.
const scriptJson = (value) => JSON.stringify(value).replaceAll("<", "\\u003c");
const lists = JSON.parse(read("sources.json").toString("utf8"));
const sources = Object.fromEntries(
  [...new Set(Object.values(lists).flat())].map((path) => [
    path,
    read(`source/${path}`).toString("utf8"),
  ]),
);
const sourceScript =
  `<script type="application/json" id="sources">${scriptJson({ lists, files: sources })}</script>\n` +
  `    <script type="application/json" id="explanations">` +
  `${scriptJson(JSON.parse(read("programs.json").toString("utf8")))}</script>`;
replace(/<script type="module" src="([^"]+)"><\/script>/, (_, file) => {
  const text = withInlinedImports(read(file).toString("utf8"), posix.dirname(file));
  return `${sourceScript}\n    <script type="module">\n${text}</script>\n    ${programs.join("\n    ")}`;
});
// The one mark of the page in one file, which its scripts ask.
replace(/<html(?= )/, "<html data-single-file");
// The page that is already one file does not offer itself for download.
replace(/\s*<p id="one-file">[^]*?<\/p>/, "");
replace(/^<!doctype html>\n/i, (doctype) => {
  const heading = "The page of the nine console programs in one file. It carries these licences:";
  return `${doctype}<!--\n${heading}\n\n${licences.join("\n")}-->\n`;
});
writeFileSync(join(site, SINGLE), page);
