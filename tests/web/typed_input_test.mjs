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

// The time of handing over and reading count pieces, the best of three.
function timeOf(count) {
  const piece = Uint8Array.of(0x31, 0x0a);
  let best = Infinity;
  for (let round = 0; round < 3; ++round) {
    const input = new TypedInput();
    const began = performance.now();
    for (let i = 0; i < count; ++i) input.add(piece);
    for (let i = 0; i < count; ++i) input.take(64);
    best = Math.min(best, performance.now() - began);
  }
  return best;
}

// Ten times the pieces: about ten to twenty times as long, as the collector has more to do, where
// a queue that shifts its array took more than two hundred times.
test("ten times the pieces take far less than a hundred times as long", () => {
  timeOf(20000);
  const ratio = timeOf(200000) / timeOf(20000);
  assert.ok(ratio < 60, `200,000 pieces take ${ratio.toFixed(1)} times as long as 20,000`);
});
