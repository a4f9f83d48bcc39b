// The pieces handed over and not yet read, in order. A read takes at most one piece, as a read
// of a terminal takes at most one line, and at most the bytes it has room for; the rest of that
// piece stays for the next read. An empty piece is the end of the input.
import { Queue } from "./queue.js";

export class TypedInput {
  #pieces = new Queue();

  add(bytes) {
    this.#pieces.push(bytes);
  }

  // The bytes for a read with room for size bytes, or null when nothing is handed over.
  take(size) {
    const first = this.#pieces.first();
    if (first === undefined) return null;
    const piece = first.subarray(0, size);
    if (piece.length === first.length) this.#pieces.take();
    else this.#pieces.replaceFirst(first.subarray(piece.length));
    return piece;
  }
}
