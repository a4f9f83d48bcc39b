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
// The C0 controls but ESC, which a terminal takes as themselves inside an escape sequence too.
const isControl = (character) => character < "\x20" && character !== ESCAPE;

// The characters after ESC that begin a control string: DCS, SOS, OSC, PM and APC.
const STRING_INTRODUCERS = ["P", "X", "]", "^", "_"];
const OSC = "]";
const BEL = "\x07";
// CAN and SUB cancel a control string; ESC \ (or the one character ST) ends it.
const CANCEL = ["\x18", "\x1a"];
const STRING_TERMINATOR = "\x9c";

// The length of the control string at characters[start], an ESC and its introducer: it runs to
// its terminator (or for OSC to BEL, as xterm's), to CAN or SUB, or to the ESC of the next
// escape sequence; characters inside it, controls included, are part of it.
function stringLength(characters, start) {
  const osc = characters[start + 1] === OSC;
  for (let end = start + 2; end < characters.length; ++end) {
    const character = characters[end];
    if (CANCEL.includes(character) || character === STRING_TERMINATOR) return end + 1 - start;
    if (osc && character === BEL) return end + 1 - start;
    if (character === ESCAPE) return characters[end + 1] === "\\" ? end + 2 - start : end - start;
  }
  return characters.length - start;
}

// The length of the escape sequence at characters[start], an ESC, ignored as a whole as a
// terminal would: a control sequence (ESC [, parameters, a final character: arrows, function
// keys), ESC O and one character (keys of the application keypad), a control string (a
// terminal's answers, OSC titles), a key's sequence after ESC (the key with Alt), or ESC and one
// character (a key with Alt, Alt-Escape too). A lone ESC is the Escape key: so is an ESC before
// a control character, which ends a sequence cut short and is taken as itself, so that a line
// end after them is kept.
function escapeLength(characters, start) {
  const next = characters[start + 1];
  if (next === undefined || isControl(next)) return 1;
  if (next === "[") {
    let end = start + 2;
    while (end < characters.length && inRange(characters[end], "\x20", "\x3f")) ++end;
    if (end < characters.length && inRange(characters[end], "\x40", "\x7e")) ++end;
    return end - start;
  }
  if (next === "O") {
    const key = characters[start + 2];
    return key === undefined || isControl(key) || key === ESCAPE ? 2 : 3;
  }
  if (STRING_INTRODUCERS.includes(next)) return stringLength(characters, start);
  if (next === ESCAPE) {
    const after = characters[start + 2];
    const keySequence = after === "[" || after === "O" || STRING_INTRODUCERS.includes(after);
    return keySequence ? 1 + escapeLength(characters, start + 1) : 2;
  }
  return 2;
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
