// The Container view's reading of memory (web/container_memory.js): looks decoded from raw bytes,
// and what changed between two looks, from addresses and values alone.
import assert from "node:assert/strict";
import { test } from "node:test";
import { commandOf, compare, decode, runs, shownRanges } from "../../web/container_memory.js";

// A look at an array container of ints in a block at block: its elements front to back.
function intLook(block, capacity, elements) {
  const bytes = shownRanges(elements.length).map(([first, end]) => {
    const part = new Uint8Array(4 * (end - first));
    const view = new DataView(part.buffer);
    for (let i = first; i < end; ++i) view.setInt32(4 * (i - first), elements[i], true);
    return part;
  });
  return decode({ shape: "int", block, capacity, count: elements.length, bytes });
}

// A look at a deque of ints, given as [address, value] pairs, all of them shown.
function dequeLook(pairs, blocks) {
  return decode({
    shape: "deque",
    count: pairs.length,
    blocks,
    addresses: Uint32Array.from(pairs, ([address]) => address),
    values: Int32Array.from(pairs, ([, value]) => value),
  });
}

const B = 0x10000;
const OTHER = 0x20000;
const ten = Array.from({ length: 10 }, (_, i) => i);

test("what one command changes in an array container", () => {
  const cases = [
    // [what, before, after, command, moved, grown, new block]
    // Memory cannot tell a push_front into an empty container from a push_back.
    ["the first push", intLook(0, 0, []), intLook(B, 10, [7]), "push", 0, true, true],
    ["push_back", intLook(B, 10, [1, 2]), intLook(B, 10, [1, 2, 3]), "push_back", 0, false, false],
    [
      "push_front",
      intLook(B, 10, [1, 2]),
      intLook(B, 10, [0, 1, 2]),
      "push_front",
      2,
      false,
      false,
    ],
    ["pop_front", intLook(B, 10, [1, 2, 3]), intLook(B, 10, [2, 3]), "pop_front", 2, false, false],
    ["pop_back", intLook(B, 10, [1, 2, 3]), intLook(B, 10, [1, 2]), "pop_back", 0, false, false],
    [
      "growth in place",
      intLook(B, 10, ten),
      intLook(B, 20, [...ten, 10]),
      "push_back",
      0,
      true,
      false,
    ],
    [
      "growth elsewhere",
      intLook(B, 10, ten),
      intLook(OTHER, 20, [...ten, 10]),
      "push_back",
      10,
      true,
      true,
    ],
    [
      "push_front elsewhere",
      intLook(B, 10, ten),
      intLook(OTHER, 20, [-1, ...ten]),
      "push_front",
      10,
      true,
      true,
    ],
    ["nothing", intLook(B, 10, [4]), intLook(B, 10, [4]), null, 0, false, false],
    [
      "a push into an empty block",
      intLook(B, 10, []),
      intLook(B, 10, [7]),
      "push",
      0,
      false,
      false,
    ],
    ["a pop of the one element", intLook(B, 10, [7]), intLook(B, 10, []), "pop", 0, false, false],
  ];
  for (const [what, before, after, command, moved, grown, newBlock] of cases) {
    const change = compare(before, after);
    assert.equal(commandOf(change), command, what);
    assert.equal(change.moved, moved, what);
    assert.equal(change.grown, grown, what);
    assert.equal(change.newBlock, newBlock, what);
  }
});

test("the moved slots are those whose element changed address", () => {
  const change = compare(intLook(B, 10, [5, 6]), intLook(B, 10, [4, 5, 6]));
  assert.deepEqual(change.movedIndexes, [1, 2]);
  assert.equal(change.shift, 1);
});

test("equal values take the smaller shift, as memory cannot tell them apart", () => {
  const change = compare(intLook(B, 10, [5, 5]), intLook(B, 10, [5, 5, 5]));
  assert.equal(change.shift, 0);
  assert.equal(change.moved, 0);
});

test("a large container counts the elements it does not show", () => {
  const many = Array.from({ length: 1000 }, (_, i) => i);
  const after = intLook(B, 1010, [-1, ...many]);
  assert.equal(after.slots.length, 200);
  assert.deepEqual(
    [after.slots[99].index, after.slots[100].index],
    [99, 901],
    "the first 100 and the last 100",
  );
  const change = compare(intLook(B, 1000, many), after);
  assert.equal(commandOf(change), "push_front");
  assert.equal(change.moved, 1000);
});

test("a deque's push_front moves nothing, and its blocks are runs of addresses", () => {
  const before = dequeLook(
    [
      [B, 1],
      [B + 4, 2],
    ],
    1,
  );
  const after = dequeLook(
    [
      [OTHER + 4092, 0],
      [B, 1],
      [B + 4, 2],
    ],
    2,
  );
  const change = compare(before, after);
  assert.equal(commandOf(change), "push_front");
  assert.equal(change.moved, 0);
  assert.deepEqual(runs(after.slots), [
    [0, 1],
    [1, 3],
  ]);
});

test("the elements left out between the halves split the runs", () => {
  // Element 100, not shown, lies elsewhere: the addresses of 99 and 101 touch, but their indexes
  // do not.
  const pairs = Array.from({ length: 201 }, (_, i) => [i <= 100 ? B + 4 * i : B + 4 * (i - 1), i]);
  const look = decode({
    shape: "deque",
    count: 201,
    blocks: 1,
    addresses: Uint32Array.from(pairs.filter((_, i) => i !== 100).map(([a]) => a)),
    values: Int32Array.from(pairs.filter((_, i) => i !== 100).map(([, v]) => v)),
  });
  assert.deepEqual(runs(look.slots), [
    [0, 100],
    [100, 200],
  ]);
});

test("a book's fields end at their zero byte and read as ISO-8859-1", () => {
  const bytes = new Uint8Array(80);
  bytes.set([0x4d, 0xe4, 0x72, 0x7a, 0, 0x58], 0);
  bytes.set([0x41, 0x6e, 0x6e, 0x61], 40);
  const look = decode({ shape: "book", block: B, capacity: 10, count: 1, bytes: [bytes] });
  assert.deepEqual(look.slots[0].value, { title: "M\u00e4rz", author: "Anna" });
  assert.equal(look.slots[0].address, B);
});
