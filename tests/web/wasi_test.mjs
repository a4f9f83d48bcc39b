// The page's WASI calls, on a module's memory of their own.
import assert from "node:assert/strict";
import { test } from "node:test";
import { ProcessExit, wasiImports } from "../../web/wasi.js";

const EBADF = 8;
const ENOTSUP = 58;

// The calls over a fresh memory, with io's calls recorded; input gives what reads get.
function setUp(input = []) {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const written = [];
  const asked = [];
  const io = {
    write: (fd, bytes) => written.push([fd, Buffer.from(bytes).toString()]),
    read: (size) => {
      asked.push(size);
      return Buffer.from(input.shift() ?? "");
    },
  };
  const view = new DataView(memory.buffer);
  const bytes = new Uint8Array(memory.buffer);
  // iovecs at 0, a result word at 100.
  const iovecs = (...pieces) =>
    pieces.forEach(([address, length], i) => {
      view.setUint32(8 * i, address, true);
      view.setUint32(8 * i + 4, length, true);
    });
  return { wasi: wasiImports(() => memory, io), view, bytes, written, asked, iovecs };
}

test("fd_write hands each piece of output over, and counts the bytes", () => {
  const { wasi, view, bytes, written, iovecs } = setUp();
  bytes.set(Buffer.from("Hello, world"), 200);
  iovecs([200, 5], [205, 0], [207, 5]);
  assert.equal(wasi.fd_write(1, 0, 3, 100), 0);
  assert.deepEqual(written, [
    [1, "Hello"],
    [1, "world"],
  ]);
  assert.equal(view.getUint32(100, true), 10);
  assert.equal(wasi.fd_write(0, 0, 1, 100), EBADF);
});

test("fd_read asks for the room of every buffer and fills them in turn", () => {
  const { wasi, view, bytes, asked, iovecs } = setUp(["abcde"]);
  iovecs([200, 3], [300, 4]);
  assert.equal(wasi.fd_read(0, 0, 2, 100), 0);
  assert.deepEqual(asked, [7]);
  assert.equal(view.getUint32(100, true), 5);
  assert.equal(Buffer.from(bytes.subarray(200, 203)).toString(), "abc");
  assert.equal(Buffer.from(bytes.subarray(300, 302)).toString(), "de");
});

test("fd_read gives no bytes at the end of the input, and reads standard input alone", () => {
  const { wasi, view, iovecs } = setUp([""]);
  iovecs([200, 8]);
  view.setUint32(100, 99, true);
  assert.equal(wasi.fd_read(0, 0, 1, 100), 0);
  assert.equal(view.getUint32(100, true), 0);
  assert.equal(wasi.fd_read(1, 0, 1, 100), EBADF);
});

test("fd_read with input that comes later gives a promise, and fills the buffers then", async () => {
  const { view, bytes, iovecs } = setUp();
  const memory = { buffer: bytes.buffer };
  let answer;
  const later = wasiImports(() => memory, {
    write: () => {},
    read: () => new Promise((resolve) => (answer = resolve)),
  });
  iovecs([200, 2], [300, 4]);
  const result = later.fd_read(0, 0, 2, 100);
  assert.ok(result instanceof Promise);
  assert.equal(view.getUint32(100, true), 0);
  answer(Buffer.from("xyz"));
  assert.equal(await result, 0);
  assert.equal(view.getUint32(100, true), 3);
  assert.equal(Buffer.from(bytes.subarray(200, 202)).toString(), "xy");
  assert.equal(Buffer.from(bytes.subarray(300, 301)).toString(), "z");
});

test("poll_oneoff answers a descriptor at once, and refuses a clock", () => {
  const { wasi, view } = setUp();
  view.setBigUint64(0, 42n, true);
  view.setUint8(8, 1);
  view.setUint32(16, 0, true);
  assert.equal(wasi.poll_oneoff(0, 200, 1, 100), 0);
  assert.equal(view.getUint32(100, true), 1);
  assert.equal(view.getBigUint64(200, true), 42n);
  assert.equal(view.getUint16(208, true), 0);
  assert.equal(view.getUint8(210), 1);
  view.setUint8(8, 0);
  assert.equal(wasi.poll_oneoff(0, 200, 1, 100), ENOTSUP);
});

test("the standard descriptors are a terminal, which cannot seek", () => {
  const { wasi, view } = setUp();
  assert.equal(wasi.fd_fdstat_get(2, 200), 0);
  assert.equal(view.getUint8(200), 2);
  assert.equal(wasi.fd_fdstat_get(3, 200), EBADF);
  assert.notEqual(wasi.fd_seek(1), 0);
});

test("proc_exit ends the run with its status", () => {
  const { wasi } = setUp();
  assert.throws(
    () => wasi.proc_exit(3),
    (error) => error instanceof ProcessExit && error.status === 3,
  );
});
