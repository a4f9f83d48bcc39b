// What each read of the program gets of the pieces handed over before it.
import assert from "node:assert/strict";
import { test } from "node:test";
import { TypedInput } from "../../web/typed_input.js";

// Pieces handed over, then the room of each read; what each read gets (null: nothing yet).
const CASES = [
  { name: "nothing handed over", pieces: [], reads: [8], got: [null] },
  {
    name: "a read takes one piece",
    pieces: ["ab\n", "cd\n"],
    reads: [8, 8, 8],
    got: ["ab\n", "cd\n", null],
  },
  {
    name: "a piece longer than the room is read in parts",
    pieces: ["abcde\n", "f\n"],
    reads: [4, 4, 4],
    got: ["abcd", "e\n", "f\n"],
  },
  {
    name: "the end of the input is a read of nothing",
    pieces: ["12", ""],
    reads: [8, 8, 8],
    got: ["12", "", null],
  },
];

for (const { name, pieces, reads, got } of CASES) {
  test(name, () => {
    const input = new TypedInput();
    for (const piece of pieces) input.add(Buffer.from(piece));
    const taken = reads.map((size) => input.take(size));
    assert.deepEqual(
      taken.map((bytes) => (bytes === null ? null : Buffer.from(bytes).toString())),
      got,
    );
  });
}
