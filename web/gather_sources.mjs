// Copies into the site the source files that each program is built from, as the build made it:
// the objects of its link (its own, and those the linker took from the libraries, which it names
// in its --why-extract file), and for each object the files that the compiler's dependency file
// lists inside the source tree. The files are copied byte for byte under their paths in the tree,
// and sources.json lists each program's files, its entry files first. Ninja reads each dependency
// file into its log and deletes it; its `-t deps` tool gives the same list from the log.
//   node gather_sources.mjs LINKS SITE
// LINKS: the JSON that web/sources.cmake writes: { root, build, ninja (Ninja's program, or ""),
// archives: { FILE: [OBJECT] }, programs: { NAME: { objects: [OBJECT], extracted: FILE } } }.
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { basename, dirname, extname, isAbsolute, join, relative, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

// The files a dependency file (make's syntax) names after its target.
export function dependencies(text) {
  const body = text.replace(/\\\r?\n/g, " ");
  const colon = body.search(/:(\s|$)/);
  const words = body.slice(colon + 1).match(/(?:\\.|[^\s\\])+/g) ?? [];
  return words.map((word) => word.replace(/\\(.)/g, "$1"));
}

// The files that Ninja's `-t deps` tool lists for one target: the indented lines under it.
export function ninjaDependencies(text) {
  return text
    .split(/\r?\n/)
    .filter((line) => /^\s+\S/.test(line))
    .map((line) => line.trim());
}

// The archive members a --why-extract file names as extracted: [archive's name, member].
export function extractedMembers(text) {
  const members = [];
  for (const line of text.split("\n").slice(1)) {
    const extracted = line.split("\t")[1];
    const member = extracted && /^(.*)\((.*)\)$/.exec(extracted);
    if (member) members.push([basename(member[1]), member[2]]);
  }
  return members;
}

// The headers of a folder before its sources, each group by name, the folders by path.
export function treeOrder(a, b) {
  const key = (path) => [dirname(path), extname(path) === ".h" ? 0 : 1, basename(path)];
  const [x, y] = [key(a), key(b)];
  for (let i = 0; i < x.length; ++i) {
    if (x[i] !== y[i]) return x[i] < y[i] ? -1 : 1;
  }
  return 0;
}

// The object of this build that an archive member is, none for a member of the system's
// libraries.
function objectsFor(archives, [archive, member]) {
  const ours = Object.entries(archives).filter(([file]) => basename(file) === archive);
  if (ours.length === 0) return [];
  const candidates = ours.flatMap(([, objects]) =>
    objects.filter((object) => basename(object) === member),
  );
  if (candidates.length !== 1) {
    throw new Error(`gather_sources: ${archive}(${member}) names ${candidates.length} objects`);
  }
  return candidates;
}

function main([linksFile, site]) {
  const links = JSON.parse(readFileSync(linksFile, "utf8"));
  const inTree = (file) => {
    const path = relative(links.root, file);
    const inside = path !== "" && !path.startsWith("..") && !isAbsolute(path);
    return inside && !`${file}${sep}`.startsWith(`${links.build}${sep}`) ? path : null;
  };
  // The source files of an object: the compiled one first, then the headers it included.
  const listed = (object) => {
    const depfile = `${object}.d`;
    if (existsSync(depfile)) return dependencies(readFileSync(depfile, "utf8"));
    if (!links.ninja) {
      throw new Error(`gather_sources: ${depfile} is missing; the build keeps no dependency files`);
    }
    const target = relative(links.build, object);
    const log = execFileSync(links.ninja, ["-C", links.build, "-t", "deps", target]);
    const files = ninjaDependencies(log.toString("utf8"));
    if (files.length === 0) {
      throw new Error(`gather_sources: Ninja has no dependencies of ${target}`);
    }
    return files;
  };
  const filesOf = (object) => {
    const files = listed(object).map((file) => resolve(links.build, file));
    return files.map(inTree).filter((path) => path !== null);
  };

  const folder = join(site, "source");
  rmSync(folder, { recursive: true, force: true });
  const lists = {};
  for (const [program, link] of Object.entries(links.programs)) {
    const members = extractedMembers(readFileSync(link.extracted, "utf8"));
    const objects = [
      ...link.objects,
      ...members.flatMap((member) => objectsFor(links.archives, member)),
    ];
    const entries = link.objects.map((object) => filesOf(object)[0]);
    const rest = new Set(objects.flatMap(filesOf));
    for (const entry of entries) rest.delete(entry);
    lists[program] = [...entries, ...[...rest].sort(treeOrder)];
  }
  for (const path of new Set(Object.values(lists).flat())) {
    mkdirSync(dirname(join(folder, path)), { recursive: true });
    copyFileSync(join(links.root, path), join(folder, path));
  }
  writeFileSync(join(site, "sources.json"), `${JSON.stringify(lists, null, 2)}\n`);
}

// Run as a script, not imported by the tests: the URL's path is percent-encoded, a file's is not.
if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2));
}
