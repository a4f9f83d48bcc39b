// A run's life: one program's module started in a Worker of its own (worker.js), the typed input
// it has not read yet, its output, and its end, by itself or stopped by the page. The page holds
// one Run at a time and tells it what is typed; the Run tells the page through its events.
import { latin1 } from "./latin1.js";
import { pageEnd } from "./waiting.js";
import { TypedInput } from "./typed_input.js";

// Gives a promise of a program's module, fetched (or taken from the page) once: the page in one
// file carries each module in a script element of its own, as base64; the site has them as files.
export function moduleLoader(singleFile) {
  const modules = new Map();
  return (program) => {
    if (!modules.has(program)) {
      const url = singleFile
        ? "data:application/wasm;base64," +
          document.querySelector(`script[data-program="${program}"]`).textContent.trim()
        : `programs/${program}.wasm`;
      const bytes = fetch(url).then((response) => {
        if (!response.ok) throw new Error(`${url} gave ${response.status}`);
        return response.arrayBuffer();
      });
      bytes.catch(() => modules.delete(program));
      modules.set(program, bytes);
    }
    return modules.get(program);
  };
}

const NO_EVENTS = {
  started() {},
  output() {},
  reading() {},
  waiting() {},
  running() {},
  ended() {},
  failed() {},
};

export class Run {
  #way;
  #events;
  #worker = null;
  #input;
  #typed = new TypedInput();
  #asked = 0;
  #over = false;

  // program: the program's name; way: how its reads wait (waiting.js). events, each optional:
  // - started(): the module's bytes are there, and its Worker starts;
  // - output(text, fd): the program wrote text (its bytes as ISO-8859-1 characters) to fd 1 or 2;
  // - reading(container): it reads standard input, where the worker looked at its container
  //   (container_memory.js; null without a look), whether or not the read waits;
  // - waiting(): it reads standard input, and nothing handed over is left for it;
  // - running(): what was handed over answered the read it waited in;
  // - ended(status, container): it ended with this exit status, and a look at its container if
  //   it stopped before its first read;
  // - failed(reason, started): it could not start (started false), or stopped, for this reason.
  // No event comes once the run is over.
  constructor(program, way, events) {
    this.program = program;
    this.#way = way;
    this.#events = { ...NO_EVENTS, ...events };
    this.#input = pageEnd(way);
  }

  // Starts the module of the bytes that the promise moduleBytes gives; looking asks the worker to
  // look at the program's container at each read.
  async start(moduleBytes, { looking = false } = {}) {
    let bytes;
    try {
      bytes = await moduleBytes;
    } catch (error) {
      this.#fail(error.message, false);
      return;
    }
    if (this.#over) return;
    this.#events.started();
    this.#worker = new Worker(new URL("./worker.js", import.meta.url), { type: "module" });
    this.#worker.onmessage = ({ data }) => this.#receive(data);
    this.#worker.onerror = (event) => this.#fail(event.message, false);
    this.#worker.postMessage({
      kind: "start",
      way: this.#way,
      bytes,
      inputMemory: this.#input.memory,
      looking,
    });
  }

  // Hands over typed bytes, for the program's reads in order: a line, or none for the end of the
  // input.
  hand(bytes) {
    if (this.#over) return;
    const waited = this.waiting;
    this.#typed.add(bytes);
    if (this.#answer() && waited) this.#events.running();
  }

  // Ends the run at once; what it wrote and the page has not taken is dropped.
  stop() {
    this.#over = true;
    this.#worker?.terminate();
  }

  get over() {
    return this.#over;
  }

  // Whether the program waits for input that has not been handed over yet.
  get waiting() {
    return this.#asked !== 0 && !this.#over;
  }

  #answer() {
    if (this.#asked === 0) return false;
    const piece = this.#typed.take(this.#asked);
    if (piece === null) return false;
    this.#asked = 0;
    this.#input.answer(this.#worker, piece);
    return true;
  }

  #receive(message) {
    if (this.#over) return;
    if (message.kind === "output") {
      this.#events.output(latin1(message.bytes), message.fd);
    } else if (message.kind === "read") {
      this.#asked = message.size;
      this.#events.reading(message.container ?? null);
      if (!this.#answer()) this.#events.waiting();
    } else if (message.kind === "exit") {
      this.stop();
      this.#events.ended(message.status, message.container ?? null);
    } else this.#fail(message.message, message.started);
  }

  #fail(reason, started) {
    if (this.#over) return;
    this.stop();
    this.#events.failed(reason, started);
  }
}
