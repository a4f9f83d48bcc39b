// The container of a menu program as it lies in the module's linear memory, read through the
// window that the wasm build's container_view.cpp exports (conex_view), and what changed in it
// between two looks. The worker looks while the program waits in its read of standard input; the
// page decodes and compares only the looks it draws.
import { latin1 } from "./latin1.js";

// The window's shapes (container_view.cpp).
const SHAPES = { 1: "int", 2: "book", 3: "deque" };
export const SLOT_SIZE = { int: 4, book: 80 };
// At most this many slots are looked at, the first half and the last half, when there are more.
export const SHOWN = 200;
const BOOK_FIELD = 40;

// The slots of count that are looked at (or drawn), as [first, end) ranges.
export function shownRanges(count) {
  if (count <= SHOWN) return [[0, count]];
  return [
    [0, SHOWN / 2],
    [count - SHOWN / 2, count],
  ];
}

// A function that looks at the container of the instance now, or null for a module without the
// window (the programs without a container). A look is plain data that a message can carry: the
// raw bytes of the elements it shows, decoded by the page when it draws them.
export function containerReader(instance) {
  const view = instance.exports.conex_view;
  if (typeof view !== "function") return null;
  return () => {
    const buffer = instance.exports.memory.buffer;
    const words = new DataView(buffer);
    const at = view();
    const word = (i) => words.getUint32(at + 4 * i, true);
    const shape = SHAPES[word(0)];
    if (shape === undefined) return { shape: "none" };
    if (shape === "deque") {
      const shown = word(3);
      const addresses = new Uint32Array(shown);
      const values = new Int32Array(shown);
      for (let i = 0; i < shown; ++i) {
        addresses[i] = word(4 + i);
        values[i] = words.getInt32(addresses[i], true);
      }
      return { shape, count: word(1), blocks: word(2), addresses, values };
    }
    const block = words.getUint32(word(1), true);
    const capacity = words.getInt32(word(2), true);
    const count = words.getInt32(word(3), true);
    const size = SLOT_SIZE[shape];
    const bytes = shownRanges(count).map(([first, end]) =>
      new Uint8Array(buffer, block + first * size, (end - first) * size).slice(),
    );
    return { shape, block, capacity, count, bytes };
  };
}

// A field of a book, up to its zero byte, as ISO-8859-1.
function field(bytes) {
  const end = bytes.indexOf(0);
  return latin1(end === -1 ? bytes : bytes.subarray(0, end));
}

// A look decoded: { kind: "array" | "deque", element, count, capacity, block, blocks, slots },
// where slots are the elements looked at, front to back: { index, address, value, key }, key
// being a text that equal elements share.
export function decode(look) {
  if (look.shape === "deque") {
    const indexes = shownRanges(look.count).flatMap(([first, end]) =>
      Array.from({ length: end - first }, (_, i) => first + i),
    );
    const slots = indexes.map((index, i) => ({
      index,
      address: look.addresses[i],
      value: look.values[i],
      key: String(look.values[i]),
    }));
    return { kind: "deque", element: "int", count: look.count, blocks: look.blocks, slots };
  }
  const size = SLOT_SIZE[look.shape];
  const slots = [];
  shownRanges(look.count).forEach(([first, end], range) => {
    const bytes = look.bytes[range];
    for (let index = first; index < end; ++index) {
      const slot = bytes.subarray((index - first) * size, (index - first + 1) * size);
      const address = look.block + index * size;
      if (look.shape === "int") {
        const value = new DataView(slot.buffer, slot.byteOffset, 4).getInt32(0, true);
        slots.push({ index, address, value, key: String(value) });
      } else {
        const value = {
          title: field(slot.subarray(0, BOOK_FIELD)),
          author: field(slot.subarray(BOOK_FIELD)),
        };
        slots.push({ index, address, value, key: `${value.title}\0${value.author}` });
      }
    }
  });
  return {
    kind: "array",
    element: look.shape,
    count: look.count,
    capacity: look.capacity,
    block: look.block,
    slots,
  };
}

// The runs of consecutive addresses among the slots of a deque that were looked at: the blocks
// they lie in, as [first, end) ranges of the slots.
export function runs(slots, size = SLOT_SIZE.int) {
  const found = [];
  slots.forEach((slot, i) => {
    const before = slots[i - 1];
    const joined =
      before && slot.index === before.index + 1 && slot.address === before.address + size;
    if (joined) found[found.length - 1][1] = i + 1;
    else found.push([i, i + 1]);
  });
  return found;
}

// The shifts of the elements' positions tried between two looks: a command shifts them by one
// at most, a paste's commands by a few.
const SHIFTS = 8;

// What changed between two decoded looks of one container: the shift of the elements' positions
// that best explains the values (an element at index i before is at i + shift after), how many
// of the elements kept changed address (moved), the indexes after of those looked at, and for an
// array container whether its block has grown, and into a new block (another address) or in
// place. Found from addresses and values alone: equal values make two shifts explain a change
// alike, and then the smaller one is taken.
export function compare(before, after) {
  const earlier = new Map(before.slots.map((slot) => [slot.index, slot]));
  const candidates = new Set([after.count - before.count]);
  for (let shift = -SHIFTS; shift <= SHIFTS; ++shift) candidates.add(shift);
  let best = { shift: 0, matched: -1 };
  for (const shift of [...candidates].sort((a, b) => Math.abs(a) - Math.abs(b) || a - b)) {
    let matched = 0;
    for (const slot of after.slots) {
      if (earlier.get(slot.index - shift)?.key === slot.key) matched += 1;
    }
    if (matched > best.matched) best = { shift, matched };
  }
  const { shift } = best;
  // The elements kept: before's indexes i with i + shift among after's.
  const kept = Math.max(0, Math.min(before.count, after.count - shift) - Math.max(0, -shift));
  const movedIndexes = [];
  for (const slot of after.slots) {
    const was = earlier.get(slot.index - shift);
    if (was && was.key === slot.key && was.address !== slot.address) movedIndexes.push(slot.index);
  }
  const change = { shift, kept, countChange: after.count - before.count, movedIndexes };
  if (after.kind === "deque") return { ...change, moved: movedIndexes.length };
  const grown = after.capacity > before.capacity;
  const newBlock = after.block !== before.block && after.block !== 0;
  const moved = newBlock || shift !== 0 ? kept : 0;
  return { ...change, moved, grown, newBlock, firstBlock: before.block === 0 && newBlock };
}

// The command that a change looks like, from memory alone: one element more or less at the front
// or the back, or null when it is none of these (several commands, or none that changed it).
// With no element kept, memory cannot tell the front from the back: a push into an empty
// container, or a pop of its one element, is named only "push" or "pop".
export function commandOf({ countChange, shift, kept }) {
  if (kept === 0 && Math.abs(countChange) === 1) return countChange === 1 ? "push" : "pop";
  if (countChange === 1) return shift === 1 ? "push_front" : shift === 0 ? "push_back" : null;
  if (countChange === -1) return shift === -1 ? "pop_front" : shift === 0 ? "pop_back" : null;
  return null;
}
