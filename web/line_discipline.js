// The line editing of a terminal in line mode, between the keys typed and a program's input:
// typed characters are echoed and gathered in a line, Backspace takes the last one back, Enter
// hands the line over with its line end, and Ctrl-D hands over what is typed so far without a
// line end; on an empty line that is nothing, which the program reads as the end of its input.
// A character is one byte, in ISO-8859-1; other characters and control keys are ignored.

const ENTER = "\r";
const CTRL_D = "\x04";
const BACKSPACE = ["\x7f", "\b"];
const ESCAPE = "\x1b";
const LINE_END = 0x0a;

// The byte of a printable character of ISO-8859-1, null for any other character.
function byteOf(character) {
  const code = character.codePointAt(0);
  const printable = (code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xff);
  return printable ? code : null;
}

export class LineDiscipline {
  #line = [];
  #echo;
  #handOver;

  // echo(text) shows text on the terminal; handOver(bytes) gives bytes to the program.
  constructor(echo, handOver) {
    this.#echo = echo;
    this.#handOver = handOver;
  }

  // Takes what the terminal sends for keys typed or text pasted.
  type(data) {
    // A key that sends an escape sequence (an arrow, a function key) has no place in the line.
    if (data.startsWith(ESCAPE)) return;
    for (const character of data) this.#take(character);
  }

  // Forgets a line typed but not handed over.
  clear() {
    this.#line = [];
  }

  #take(character) {
    if (character === ENTER) {
      this.#echo("\r\n");
      this.#handOverLine([...this.#line, LINE_END]);
    } else if (character === CTRL_D) {
      this.#handOverLine(this.#line);
    } else if (BACKSPACE.includes(character)) {
      if (this.#line.length === 0) return;
      this.#line.pop();
      this.#echo("\b \b");
    } else {
      const byte = byteOf(character);
      if (byte === null) return;
      this.#line.push(byte);
      this.#echo(character);
    }
  }

  #handOverLine(bytes) {
    this.#line = [];
    this.#handOver(Uint8Array.from(bytes));
  }
}
