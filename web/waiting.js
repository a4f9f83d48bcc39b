// Typed input handed from the page to a program in a Worker through shared memory: the worker
// asks for input and waits with Atomics.wait; the page writes the bytes and wakes it.
// The memory: a state word, a length word, then room for the bytes of one answer.

const IDLE = 0;
const WAITING = 1;
const ANSWERED = 2;
const HEADER = 8;
export const CAPACITY = 64 * 1024;

export function newInputMemory() {
  return new SharedArrayBuffer(HEADER + CAPACITY);
}

// The worker's end. ask(size) tells the page how many bytes the program asks for.
export function waitForInput(memory, size, ask) {
  const words = new Int32Array(memory, 0, 2);
  Atomics.store(words, 0, WAITING);
  ask(Math.min(size, CAPACITY));
  Atomics.wait(words, 0, WAITING);
  const got = new Uint8Array(memory, HEADER, Atomics.load(words, 1)).slice();
  Atomics.store(words, 0, IDLE);
  return got;
}

// The page's end: gives the waiting worker these bytes (none: the end of the input).
export function answerInput(memory, bytes) {
  const words = new Int32Array(memory, 0, 2);
  new Uint8Array(memory, HEADER, bytes.length).set(bytes);
  Atomics.store(words, 1, bytes.length);
  Atomics.store(words, 0, ANSWERED);
  Atomics.notify(words, 0);
}
