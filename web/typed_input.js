// The pieces handed over and not yet read, in order. A read takes at most one piece, as a read
// of a terminal takes at most one line, and at most the bytes it has room for; the rest of that
// piece stays for the next read. An empty piece is the end of the input.
export class TypedInput {
  #pieces = [];

  add(bytes) {
    this.#pieces.push(bytes);
  }

  // The bytes for a read with room for size bytes, or null when nothing is handed over.
  take(size) {
    if (this.#pieces.length === 0) return null;
    const first = this.#pieces[0];
    const piece = first.subarray(0, size);
    if (piece.length === first.length) this.#pieces.shift();
    else this.#pieces[0] = first.subarray(piece.length);
    return piece;
  }
}
