// Runs one program: starts its module with the WASI calls of wasi.js, and tells the page what it
// writes, when it waits for input, and how it ended. A read of standard input waits in one of two
// ways, whichever the page chose:
// - "jspi": fd_read is an import that suspends the module (WebAssembly.Suspending) until the
//   page's answer arrives as a message, which needs nothing of the page;
// - "shared memory": fd_read blocks this thread with Atomics.wait on memory shared with the page,
//   which needs a cross-origin isolated page.
import { waitForInput } from "./input_channel.js";
import { ProcessExit, wasiImports } from "./wasi.js";

// The answer to the read under way, in the "jspi" way.
let answerRead = null;

function readers(way, inputMemory) {
  const ask = (size) => postMessage({ kind: "read", size });
  if (way === "shared memory") return (size) => waitForInput(inputMemory, size, ask);
  return (size) =>
    new Promise((resolve) => {
      answerRead = resolve;
      ask(size);
    });
}

async function run({ way, bytes, inputMemory }) {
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
    const start = instance.exports._start;
    await (way === "jspi" ? WebAssembly.promising(start)() : start());
    postMessage({ kind: "exit", status: 0 });
  } catch (error) {
    if (error instanceof ProcessExit) postMessage({ kind: "exit", status: error.status });
    else postMessage({ kind: "failure", message: String(error) });
  }
}

onmessage = ({ data }) => {
  if (data.kind === "start") run(data);
  else if (data.kind === "input") answerRead(data.bytes);
};
