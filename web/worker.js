// Runs one program: starts its module with the WASI calls of wasi.js, and tells the page what it
// writes, when it reads standard input, and how it ended. A read waits in the way the page chose
// (waiting.js). The messages to the page: output (fd, bytes), read (size, container), exit
// (status, container), and failure (message, started: false when the module could not even be
// instantiated).
import { containerReader } from "./container_memory.js";
import { workerEnd } from "./waiting.js";
import { ProcessExit, wasiImports } from "./wasi.js";

let input = null;
// A look at the menu program's container (container_memory.js), taken at each read of standard
// input, while the program waits there; null for a program without one.
let lookAtContainer = () => null;
let reads = 0;

async function run({ way, bytes, inputMemory, looking }) {
  input = workerEnd(way, inputMemory, (size) => {
    reads += 1;
    postMessage({ kind: "read", size, container: lookAtContainer() });
  });
  let instance;
  const io = {
    // Standard output and standard error share the terminal, as at a console; the page draws
    // standard error in a colour of its own.
    write: (fd, output) => postMessage({ kind: "output", fd, bytes: output }, [output.buffer]),
    read: input.read,
  };
  const imports = input.imports(wasiImports(() => instance.exports.memory, io));
  try {
    ({ instance } = await WebAssembly.instantiate(bytes, { wasi_snapshot_preview1: imports }));
  } catch (error) {
    postMessage({ kind: "failure", started: false, message: String(error) });
    return;
  }
  if (looking) lookAtContainer = containerReader(instance) ?? lookAtContainer;
  try {
    await input.start(instance);
    postMessage({ kind: "exit", status: 0 });
  } catch (error) {
    // A program that stops before its first read is looked at in its stop; after a read the
    // container may be gone.
    if (error instanceof ProcessExit) {
      const container = reads === 0 ? lookAtContainer() : null;
      postMessage({ kind: "exit", status: error.status, container });
    } else postMessage({ kind: "failure", started: true, message: String(error) });
  }
}

onmessage = ({ data }) => {
  if (data.kind === "start") run(data);
  else input?.receive(data);
};
