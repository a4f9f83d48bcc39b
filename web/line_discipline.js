// The line editing of a terminal in line mode, between the keys typed and a program's input:
// typed characters are gathered in a line, Backspace takes the last one back, Enter hands the
// line over with its line end, and Ctrl-D hands over what is typed so far without a line end; on
// an empty line that ends the program's input. A character is one byte, in ISO-8859-1; control
// keys and the escape sequences of keys (arrows, function keys) are ignored, and what follows
// them is typed. A character outside ISO-8859-1 is refused: the line stays as it was. Each step
// is reported as an event, which the page shows on the terminal and keeps in the transcript.

const ENTER = "\r";
const CTRL_D = "\x04";
const BACKSPACE = ["\x7f", "\b"];
const ESCAPE = "\x1b";
const LINE_END = 0x0a;

const LAST_OF_LATIN1 = 0xff;

// The byte of a printable character of ISO-8859-1, null for any other character.
function byteOf(character) {
  const code = character.codePointAt(0);
  const printable = (code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= LAST_OF_LATIN1);
  return printable ? code : null;
}

const inRange = (character, low, high) => character >= low && character <= high;

// The length of the escape sequence at characters[start], an ESC: a control sequence (ESC [,
// parameters, a final character: arrows, function keys), ESC O and one character (keys of the
// application keypad), or ESC and one character (a key with Alt). A lone ESC is the Escape key.
function escapeLength(characters, start) {
  const next = characters[start + 1];
  if (next === "[") {
    let end = start + 2;
    while (end < characters.length && inRange(characters[end], "\x20", "\x3f")) ++end;
    if (end < characters.length && inRange(characters[end], "\x40", "\x7e")) ++end;
    return end - start;
  }
  if (next === "O") return Math.min(3, characters.length - start);
  return next === undefined ? 1 : 2;
}

const NO_EVENTS = {
  typed() {},
  erased() {},
  handedOver() {},
  ended() {},
  refused() {},
};

export class LineDiscipline {
  #line = [];
  #events;

  // events, each optional:
  // - typed(character): the character is added to the line;
  // - erased(): the line's last character is taken back;
  // - handedOver(bytes, lineEnd): the line is handed over as bytes, ending with its line end
  //   when lineEnd (Enter), without it after Ctrl-D;
  // - ended(): Ctrl-D on an empty line, the end of the input;
  // - refused(character): a character that has no byte in ISO-8859-1.
  constructor(events) {
    this.#events = { ...NO_EVENTS, ...events };
  }

  // Takes what the terminal sends for keys typed or text pasted.
  type(data) {
    const characters = [...data];
    for (let i = 0; i < characters.length; ++i) {
      if (characters[i] === ESCAPE) i += escapeLength(characters, i) - 1;
      else this.#take(characters[i]);
    }
  }

  // Forgets a line typed but not handed over.
  clear() {
    this.#line = [];
  }

  #take(character) {
    if (character === ENTER) {
      this.#line.push(LINE_END);
      this.#handOver(true);
    } else if (character === CTRL_D) {
      if (this.#line.length === 0) this.#events.ended();
      else this.#handOver(false);
    } else if (BACKSPACE.includes(character)) {
      if (this.#line.length === 0) return;
      this.#line.pop();
      this.#events.erased();
    } else {
      const byte = byteOf(character);
      if (byte === null && character.codePointAt(0) > LAST_OF_LATIN1) {
        this.#events.refused(character);
      }
      if (byte === null) return;
      this.#line.push(byte);
      this.#events.typed(character);
    }
  }

  #handOver(lineEnd) {
    const bytes = Uint8Array.from(this.#line);
    this.#line = [];
    this.#events.handedOver(bytes, lineEnd);
  }
}
