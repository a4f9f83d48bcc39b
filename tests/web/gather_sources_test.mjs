// How the page's build reads the compiler's dependency files and the linker's list of the archive
// members it took, and in which order it lists a program's files.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import {
  dependencies,
  extractedMembers,
  ninjaDependencies,
  treeOrder,
} from "../../web/gather_sources.mjs";

const DEPENDENCY_FILES = [
  {
    name: "one file a line, continued with a backslash",
    text: "obj/a.cpp.obj: \\\n  /src/a.cpp \\\n  /src/a.h\n",
    files: ["/src/a.cpp", "/src/a.h"],
  },
  {
    name: "several files on a line, and a line end of Windows",
    text: "a.o: /src/a.cpp /src/b.h \\\r\n /src/c.h\r\n",
    files: ["/src/a.cpp", "/src/b.h", "/src/c.h"],
  },
  {
    name: "a blank inside a name is escaped",
    text: "a.o: /my\\ src/a.cpp /src/b.h\n",
    files: ["/my src/a.cpp", "/src/b.h"],
  },
  {
    name: "a drive letter's colon is no end of the target",
    text: "C:/b/a.obj: C:/src/a.cpp\n",
    files: ["C:/src/a.cpp"],
  },
];

for (const { name, text, files } of DEPENDENCY_FILES) {
  test(`dependency file: ${name}`, () => assert.deepEqual(dependencies(text), files));
}

test("the files Ninja's log lists for an object, without the line that names it", () => {
  const text = [
    "obj/a.cpp.obj: #deps 2, deps mtime 1797846804051358502 (VALID)",
    "    /src/a.cpp",
    "    /src/my a.h",
    "",
  ].join("\n");
  assert.deepEqual(ninjaDependencies(text), ["/src/a.cpp", "/src/my a.h"]);
});

test("the members taken from archives, the system's included", () => {
  const text = [
    "reference\textracted\tsymbol",
    "a.cpp.obj\t../lib/libconex_console.a(console.cpp.obj)\tconex::f()",
    "../lib/libconex_console.a(console.cpp.obj)\t/usr/lib/libc.a(write.o)\twrite",
    "",
  ].join("\n");
  assert.deepEqual(extractedMembers(text), [
    ["libconex_console.a", "console.cpp.obj"],
    ["libc.a", "write.o"],
  ]);
});

test("a folder's headers come before its sources, and folders in the order of their paths", () => {
  const files = ["b/z.h", "a/y.cpp", "a/x.cpp", "a/z.h", "b/a.cpp", "a/sub/a.h"];
  assert.deepEqual(files.sort(treeOrder), [
    "a/z.h",
    "a/x.cpp",
    "a/y.cpp",
    "a/sub/a.h",
    "b/z.h",
    "b/a.cpp",
  ]);
});

// A tree, its build and the script itself in a folder whose name holds a space, as a clone under
// "a b/" has them: the script still runs as a script, and lists and copies the program's files.
test("a tree in a folder whose name holds a space", (t) => {
  const root = join(mkdtempSync(join(tmpdir(), "gather-sources-")), "a b");
  t.after(() => rmSync(dirname(root), { recursive: true, force: true }));
  const write = (path, text) => {
    mkdirSync(dirname(join(root, path)), { recursive: true });
    writeFileSync(join(root, path), text);
  };
  const script = join(root, "web", "gather_sources.mjs");
  mkdirSync(dirname(script), { recursive: true });
  copyFileSync(fileURLToPath(new URL("../../web/gather_sources.mjs", import.meta.url)), script);
  const escaped = (path) => join(root, path).replaceAll(" ", "\\ ");
  write("programs/p.cpp", "int main() {}\n");
  write("conex/x.h", "// x\n");
  write("conex/x.cpp", "// x's source\n");
  write("build/p.cpp.o.d", `p.cpp.o: ${escaped("programs/p.cpp")} ${escaped("conex/x.h")}\n`);
  write("build/x.cpp.o.d", `x.cpp.o: ${escaped("conex/x.cpp")} ${escaped("conex/x.h")}\n`);
  write("build/p.extracted", "reference\textracted\tsymbol\np.cpp.o\tlibx.a(x.cpp.o)\tx()\n");
  const build = join(root, "build");
  const links = {
    root,
    build,
    ninja: "",
    archives: { [join(build, "libx.a")]: [join(build, "x.cpp.o")] },
    programs: {
      p: { objects: [join(build, "p.cpp.o")], extracted: join(build, "p.extracted") },
    },
  };
  write("build/links.json", JSON.stringify(links));
  const site = join(build, "site");
  const result = spawnSync(process.execPath, [script, join(build, "links.json"), site]);
  assert.equal(result.status, 0, result.stderr.toString());
  const lists = JSON.parse(readFileSync(join(site, "sources.json"), "utf8"));
  assert.deepEqual(lists, { p: ["programs/p.cpp", "conex/x.h", "conex/x.cpp"] });
  for (const path of lists.p) {
    assert.equal(
      readFileSync(join(site, "source", path), "utf8"),
      readFileSync(join(root, path), "utf8"),
    );
  }
});
