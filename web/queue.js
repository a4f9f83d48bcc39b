// A first-in, first-out queue that takes and gives its entries whole, each in constant time
// (amortized), however many wait: Array.prototype.shift moves every entry behind the first.
export class Queue {
  // The entries from head on wait.
  #entries = [];
  #head = 0;

  get length() {
    return this.#entries.length - this.#head;
  }

  push(entry) {
    this.#entries.push(entry);
  }

  // The entry that waits first, or undefined.
  first() {
    return this.#entries[this.#head];
  }

  // The entry that waits last, or undefined.
  last() {
    return this.length > 0 ? this.#entries.at(-1) : undefined;
  }

  // Puts entry in the place of the first one.
  replaceFirst(entry) {
    this.#entries[this.#head] = entry;
  }

  // The first entry, taken from the queue, or undefined.
  take() {
    if (this.length === 0) return undefined;
    const entry = this.#entries[this.#head];
    this.#entries[this.#head++] = undefined;
    // Cut once half of the array is taken: each cut copies no more entries than were taken
    // since the last one.
    if (this.#head * 2 >= this.#entries.length) {
      this.#entries = this.#entries.slice(this.#head);
      this.#head = 0;
    }
    return entry;
  }

  clear() {
    this.#entries = [];
    this.#head = 0;
  }
}
