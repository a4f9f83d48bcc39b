// The session of one run as the screen shows it, built from the run's events rather than read
// from the terminal, whose scrollback forgets old rows: the program's output and the characters
// typed, in the order in which the terminal shows them. The rows that a line end closed are kept
// apart from the unfinished last row, which alone an erasure can reach, as the terminal's cursor
// cannot go back above a line end.

export class Transcript {
  // The closed rows, each piece ending with its line end.
  #closed = [];
  // The last row, as pieces [text, end], of which the first end characters are shown; an
  // erasure shortens the last piece, so that it costs the same on any row.
  #row = [];

  // Text the program wrote, on either descriptor.
  output(text) {
    const lastLineEnd = text.lastIndexOf("\n");
    if (lastLineEnd === -1) {
      this.#add(text);
      return;
    }
    this.#add(text.slice(0, lastLineEnd + 1));
    this.#closeRow();
    this.#add(text.slice(lastLineEnd + 1));
  }

  // A character added to the line typed.
  typed(character) {
    this.#add(character);
  }

  // The last character of the row taken back, if the row has one.
  erased() {
    const last = this.#row.at(-1);
    if (last === undefined) return;
    last[1] -= 1;
    if (last[1] === 0) this.#row.pop();
  }

  // The line typed handed over with its line end.
  lineEnd() {
    this.#add("\n");
    this.#closeRow();
  }

  text() {
    return this.#closed.join("") + this.#rowText();
  }

  #add(text) {
    if (text !== "") this.#row.push([text, text.length]);
  }

  #rowText() {
    return this.#row.map(([text, end]) => text.slice(0, end)).join("");
  }

  #closeRow() {
    this.#closed.push(this.#rowText());
    this.#row = [];
  }
}
