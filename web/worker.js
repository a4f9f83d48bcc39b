// Runs one program: starts its module with the WASI calls of wasi.js, and tells the page what it
// writes, when it waits for input, and how it ended. A read of standard input waits in one of two
// ways, whichever the page chose:
// - "jspi": fd_read is an import that suspends the module (WebAssembly.Suspending) until the
//   page's answer arrives as a message, which needs nothing of the page;
// - "shared memory": fd_read blocks this thread with Atomics.wait on memory shared with the page,
//   which needs a cross-origin isolated page.
import { containerReader } from "./container_memory.js";
import { waitForInput } from "./waiting.js";
import { ProcessExit, wasiImports } from "./wasi.js";

// The answer to the read under way, in the "jspi" way.
let answerRead = null;
// A look at the menu program's container (container_memory.js), taken at each read of standard
// input, while the program waits there; null for a program without one.
let lookAtContainer = () => null;
let reads = 0;

function readers(way, inputMemory) {
  const ask = (size) => {
    reads += 1;
    postMessage({ kind: "read", size, container: lookAtContainer() });
  };
  if (way === "shared memory") return (size) => waitForInput(inputMemory, size, ask);
  return (size) =>
    new Promise((resolve) => {
      answerRead = resolve;
      ask(size);
    });
}

async function run({ way, bytes, inputMemory, looking }) {
  let instance;
  const io = {
    // Standard output and standard error share the terminal, as at a console; the page draws
    // standard error in a colour of its own.
    write: (fd, output) => postMessage({ kind: "output", fd, bytes: output }, [output.buffer]),
    read: readers(way, inputMemory),
  };
  const imports = wasiImports(() => instance.exports.memory, io);
  if (way === "jspi") imports.fd_read = new WebAssembly.Suspending(imports.fd_read);
  try {
    ({ instance } = await WebAssembly.instantiate(bytes, { wasi_snapshot_preview1: imports }));
    if (looking) lookAtContainer = containerReader(instance) ?? lookAtContainer;
    const start = instance.exports._start;
    await (way === "jspi" ? WebAssembly.promising(start)() : start());
    postMessage({ kind: "exit", status: 0 });
  } catch (error) {
    // A program that stops before its first read is looked at in its stop; after a read the
    // container may be gone.
    if (error instanceof ProcessExit) {
      const container = reads === 0 ? lookAtContainer() : null;
      postMessage({ kind: "exit", status: error.status, container });
    } else postMessage({ kind: "failure", message: String(error) });
  }
}

onmessage = ({ data }) => {
  if (data.kind === "start") run(data);
  else if (data.kind === "input") answerRead(data.bytes);
};
