// A session's input: its text cut into the pieces that one Enter or one Ctrl-D hands over, the
// keys that type them, and the link that carries it.
import assert from "node:assert/strict";
import { test } from "node:test";
import { inputOfAddress, keysOf, linkTo, piecesOf } from "../../web/session.js";

const PIECES = [
  { text: "", pieces: [] },
  { text: "1\n5\n", pieces: ["1\n", "5\n"] },
  { text: "1\n\n7", pieces: ["1\n", "\n", "7"] }, // an empty line; the last one typed, not handed
  { text: "2\n12\x047\n\x04", pieces: ["2\n", "12\x04", "7\n", "\x04"] },
  { text: "M\u00e4rz\n", pieces: ["M\u00e4rz\n"] },
];

for (const { text, pieces } of PIECES) {
  test(`the pieces of ${JSON.stringify(text)}`, () => {
    assert.deepEqual(piecesOf(text), pieces);
    assert.equal(piecesOf(text).join(""), text);
  });
}

test("a line is typed with Enter, the rest as it is", () => {
  assert.deepEqual(["1\n", "12\x04", "\x04", "7"].map(keysOf), ["1\r", "12\x04", "\x04", "7"]);
});

const PAGE = "http://127.0.0.1:8000/sub/index.html?program=trabble4#old";

test("a link carries the program and the input, percent-encoded in its fragment", () => {
  const link = linkTo(PAGE, "trabble6", "1\n-5\n\x04");
  assert.equal(link, "http://127.0.0.1:8000/sub/index.html?program=trabble6#input=1%0A-5%0A%04");
  assert.deepEqual(inputOfAddress(new URL(link).hash), { text: "1\n-5\n\x04" });
  assert.equal(
    linkTo(PAGE, "trabble6", ""),
    "http://127.0.0.1:8000/sub/index.html?program=trabble6",
  );
});

test("a link carries at most 16 KiB of encoded input", () => {
  assert.ok(linkTo(PAGE, "trabble6", "a".repeat(16384)));
  assert.equal(linkTo(PAGE, "trabble6", "a".repeat(16385)), null);
  // "\n" is three characters encoded.
  assert.equal(linkTo(PAGE, "trabble6", "\n".repeat(5462)), null);
  assert.deepEqual(inputOfAddress(`#input=${"a".repeat(16385)}`), { tooLong: 16385 });
  assert.deepEqual(inputOfAddress(`#input=${"a".repeat(16384)}`), { text: "a".repeat(16384) });
});

test("an address without an input, or with a broken one", () => {
  assert.equal(inputOfAddress(""), null);
  assert.equal(inputOfAddress("#other=1"), null);
  assert.deepEqual(inputOfAddress("#input=%E4%zz"), { text: "" });
});
