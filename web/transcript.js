// The session of one run as the screen shows it, built from the bytes rather than read from the
// terminal, whose scrollback forgets old rows: the program's output and the echo of the keys
// typed, in the order in which the terminal shows them.

const ERASE = "\b \b";

// Each byte as the character of ISO-8859-1 with its number.
export function latin1(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  }
  return text;
}

export class Transcript {
  #text = "";

  // Bytes the program wrote, on either descriptor.
  output(bytes) {
    this.#text += latin1(bytes);
  }

  // What the line editing echoed: a character, a line end ("\r\n"), or the erasure of the last
  // character, which a line end above stops, as the terminal's cursor does.
  echo(text) {
    if (text === ERASE) {
      if (this.#text !== "" && !this.#text.endsWith("\n")) this.#text = this.#text.slice(0, -1);
    } else {
      this.#text += text.replaceAll("\r\n", "\n");
    }
  }

  text() {
    return this.#text;
  }
}
