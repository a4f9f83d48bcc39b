// The terminal's output, one write at a time, each written once the one before it is drawn.
// Each write belongs to a run; a new run drops what earlier runs still have waiting, and resets
// the terminal once the write being drawn is done. The terminal keeps all data passed to its
// write until it has drawn it, and a reset does not drop that data, so this queue is the one
// place where a run's output can still be dropped.

// Output is handed to the terminal in pieces of at most this many characters, so that a new run
// waits for at most one piece of the old run's output.
const PIECE = 16 * 1024;

export class Screen {
  #terminal;
  #onReset;
  #queue = [];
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
    this.#queue = [{ run: this.#run, reset: true }];
    this.#next();
    return this.#run;
  }

  write(run, text) {
    for (let i = 0; i < text.length; i += PIECE) {
      this.#queue.push({ run, text: text.slice(i, i + PIECE) });
    }
    this.#next();
  }

  // Calls done once everything the run wrote so far is drawn; never for a run that is over.
  whenDrawn(run, done) {
    this.#queue.push({ run, text: "", done });
    this.#next();
  }

  #next() {
    while (!this.#drawing && this.#queue.length > 0) {
      const entry = this.#queue.shift();
      if (entry.run !== this.#run) continue;
      if (entry.reset) {
        this.#terminal.reset();
        this.#onReset();
        continue;
      }
      this.#drawing = true;
      this.#terminal.write(entry.text, () => {
        this.#drawing = false;
        if (entry.run === this.#run) entry.done?.();
        this.#next();
      });
    }
  }
}
