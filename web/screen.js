// The terminal's output, one write at a time, each written once the one before it is drawn.
// Each write belongs to a run; a new run drops what earlier runs still have waiting, and resets
// the terminal once the write being drawn is done. The terminal keeps all data passed to its
// write until it has drawn it, and a reset does not drop that data, so this queue is the one
// place where a run's output can still be dropped.

import { Queue } from "./queue.js";

// Output is handed to the terminal in pieces of at most this many characters, so that a new run
// waits for at most one piece of the old run's output.
const PIECE = 16 * 1024;

export class Screen {
  #terminal;
  #onReset;
  #queue = new Queue();
  #drawing = false;
  #run = 0;

  // terminal has xterm.js's write(data, callback) and reset(); onReset() follows each reset.
  constructor(terminal, onReset = () => {}) {
    this.#terminal = terminal;
    this.#onReset = onReset;
  }

  // Starts a new run on a clean screen; gives the run's number for write and whenDrawn.
  newRun() {
    this.#run += 1;
    this.#queue.clear();
    this.#queue.push({ run: this.#run, reset: true });
    this.#next();
    return this.#run;
  }

  // Text is added to the piece that waits last, up to PIECE characters, so that the terminal
  // gets whole pieces however short the writes (the echo of a paste is one character a write).
  write(run, text) {
    let at = 0;
    const last = this.#queue.last();
    if (last?.parts && last.run === run && last.length < PIECE) {
      const taken = text.slice(0, PIECE - last.length);
      last.parts.push(taken);
      last.length += taken.length;
      at = taken.length;
    }
    for (; at < text.length; at += PIECE) {
      const piece = text.slice(at, at + PIECE);
      this.#queue.push({ run, parts: [piece], length: piece.length });
    }
    this.#next();
  }

  // Calls done once everything the run wrote so far is drawn; never for a run that is over.
  whenDrawn(run, done) {
    this.#queue.push({ run, done });
    this.#next();
  }

  #next() {
    while (!this.#drawing) {
      const entry = this.#queue.take();
      if (entry === undefined) return;
      if (entry.run !== this.#run) continue;
      if (entry.reset) {
        this.#terminal.reset();
        this.#onReset();
        continue;
      }
      this.#drawing = true;
      this.#terminal.write(entry.parts?.join("") ?? "", () => {
        this.#drawing = false;
        if (entry.run === this.#run) entry.done?.();
        this.#next();
      });
    }
  }
}
