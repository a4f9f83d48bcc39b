// Runs one program: fetches its module, starts it with the WASI calls of wasi.js, and tells the
// page what it writes, when it waits for input, and how it ended.
import { waitForInput } from "./input_channel.js";
import { ProcessExit, wasiImports } from "./wasi.js";

onmessage = async ({ data: { program, inputMemory } }) => {
  let instance;
  const io = {
    // Standard output and standard error share the terminal, as at a console.
    write: (_fd, bytes) => postMessage({ kind: "output", bytes }, [bytes.buffer]),
    read: (size) =>
      waitForInput(inputMemory, size, (asked) => postMessage({ kind: "read", size: asked })),
  };
  try {
    const module = await WebAssembly.compileStreaming(fetch(`programs/${program}.wasm`));
    instance = await WebAssembly.instantiate(module, {
      wasi_snapshot_preview1: wasiImports(() => instance.exports.memory, io),
    });
    instance.exports._start();
    postMessage({ kind: "exit", status: 0 });
  } catch (error) {
    if (error instanceof ProcessExit) postMessage({ kind: "exit", status: error.status });
    else postMessage({ kind: "failure", message: String(error) });
  }
};
