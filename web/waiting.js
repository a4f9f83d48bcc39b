// How a read of standard input waits in the program's Worker until the page hands over typed
// bytes: both ways, each with the page's end and the worker's end.
// - JSPI: the module's fd_read import suspends it (WebAssembly.Suspending) until the page's
//   answer arrives as a message; this needs nothing of the page.
// - SHARED_MEMORY: fd_read blocks the worker's thread with Atomics.wait on memory shared with the
//   page, which writes the bytes and wakes it; only a cross-origin isolated page has such memory.

export const JSPI = "JavaScript Promise Integration";
export const SHARED_MEMORY = "shared memory";

// The message that carries an answer in the JSPI way.
const INPUT = "input";

// The first way this browser has, or null.
export function availableWay() {
  if (typeof WebAssembly.Suspending === "function" && typeof WebAssembly.promising === "function") {
    return JSPI;
  }
  if (typeof SharedArrayBuffer === "function" && globalThis.crossOriginIsolated) {
    return SHARED_MEMORY;
  }
  return null;
}

// The shared memory: a state word, a length word, then room for the bytes of one answer.
const IDLE = 0;
const WAITING = 1;
const ANSWERED = 2;
const HEADER = 8;
export const CAPACITY = 64 * 1024;

// The page's end of the way: memory to pass to the worker with its start (null in the JSPI way),
// and answer(worker, bytes), which gives the waiting read these bytes (none: the end of the
// input).
export function pageEnd(way) {
  if (way !== SHARED_MEMORY) {
    return { memory: null, answer: (worker, bytes) => worker.postMessage({ kind: INPUT, bytes }) };
  }
  const memory = new SharedArrayBuffer(HEADER + CAPACITY);
  const words = new Int32Array(memory, 0, 2);
  return {
    memory,
    answer(worker, bytes) {
      new Uint8Array(memory, HEADER, bytes.length).set(bytes);
      Atomics.store(words, 1, bytes.length);
      Atomics.store(words, 0, ANSWERED);
      Atomics.notify(words, 0);
    },
  };
}

// The worker's end of the way, given the memory that the page's end made. ask(size) tells the
// page that the program reads at most size bytes. It gives:
// - read(size): the bytes of the page's answer, or in the JSPI way a promise of them;
// - receive(message): takes the page's answer in the JSPI way, and says whether it was one;
// - imports(wasi) and start(instance): the module's imports and its _start, wrapped so that the
//   module can be suspended where the way needs it.
export function workerEnd(way, memory, ask) {
  if (way === SHARED_MEMORY) {
    const words = new Int32Array(memory, 0, 2);
    return {
      read(size) {
        Atomics.store(words, 0, WAITING);
        ask(Math.min(size, CAPACITY));
        Atomics.wait(words, 0, WAITING);
        const got = new Uint8Array(memory, HEADER, Atomics.load(words, 1)).slice();
        Atomics.store(words, 0, IDLE);
        return got;
      },
      receive: () => false,
      imports: (wasi) => wasi,
      start: (instance) => instance.exports._start(),
    };
  }
  let answer = null;
  return {
    read: (size) =>
      new Promise((resolve) => {
        answer = resolve;
        ask(size);
      }),
    receive(message) {
      if (message.kind !== INPUT) return false;
      answer(message.bytes);
      return true;
    },
    imports: (wasi) => ({ ...wasi, fd_read: new WebAssembly.Suspending(wasi.fd_read) }),
    start: (instance) => WebAssembly.promising(instance.exports._start)(),
  };
}
