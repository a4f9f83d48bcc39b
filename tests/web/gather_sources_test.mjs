// How the page's build reads the compiler's dependency files and the linker's list of the archive
// members it took, and in which order it lists a program's files.
import assert from "node:assert/strict";
import { test } from "node:test";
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
