// A session's input at hand: the pieces that a run is handed, each what one Enter (a line with its
// line end) or one Ctrl-D (what was typed without a line end, or the end of the input) hands over.
// It comes from a link (?program=NAME#input=TEXT) or from the last run's typing, is shown as text
// in the page, and goes to a program as typed keys, through the line discipline: all of it, a
// piece each time the program waits ("Run again"), or one piece at a press of "Next line".

import { text } from "./texts.js";

// The text of a link's input: the pieces one after the other, "\x04" for a Ctrl-D; percent-encoded
// in the address's fragment, which no server sees, up to this length.
export const LINK_LIMIT = 16 * 1024;
const CTRL_D = "\x04";
const ENTER = "\r";

// The pieces of an input's text: each line with its line end, then what follows the last one,
// ended by a Ctrl-D each where the text has one.
export function piecesOf(text) {
  return text.match(/[^\n\x04]*[\n\x04]|[^\n\x04]+$/g) ?? [];
}

// The keys that type a piece at the terminal.
export const keysOf = (piece) => (piece.endsWith("\n") ? `${piece.slice(0, -1)}${ENTER}` : piece);

// What the address's fragment says of an input: { text } when it holds one, { tooLong: length }
// when it holds more than a link may carry, or null.
export function inputOfAddress(hash) {
  const found = /^#input=(.*)$/s.exec(hash);
  if (!found) return null;
  if (found[1].length > LINK_LIMIT) return { tooLong: found[1].length };
  try {
    return { text: decodeURIComponent(found[1]) };
  } catch {
    return { text: "" };
  }
}

// The address of page address with program and the input's text, or null when the encoded input
// is longer than a link may carry.
export function linkTo(address, program, text) {
  const url = new URL(address);
  url.searchParams.set("program", program);
  const encoded = encodeURIComponent(text);
  if (encoded.length > LINK_LIMIT) return null;
  url.hash = text === "" ? "" : `input=${encoded}`;
  return url.href;
}

// The pieces shown as a list, the next one to hand over marked.
function shownPiece(piece) {
  if (piece === CTRL_D) return "(Ctrl-D: the end of the input)";
  if (piece.endsWith(CTRL_D)) return `${piece.slice(0, -1)} (Ctrl-D)`;
  return piece.endsWith("\n") ? piece.slice(0, -1) : piece;
}

// How many pieces the list shows before the next one, and from it on.
const SHOWN_BEFORE = 3;
const SHOWN_AFTER = 12;

export class SessionInput {
  #pieces = [];
  #next = 0;
  #list;
  #more;
  #section;

  // section: the element that shows the input, hidden while there is none; list: the ol in it;
  // more: where the length of an input longer than the list is said.
  constructor(section, list, more) {
    this.#section = section;
    this.#list = list;
    this.#more = more;
    this.#draw();
  }

  get text() {
    return this.#pieces.join("");
  }

  get left() {
    return this.#pieces.length - this.#next;
  }

  // Takes the input's text, to hand over from its first piece.
  set(text) {
    this.#pieces = piecesOf(text);
    this.rewind();
  }

  rewind() {
    this.#next = 0;
    this.#draw();
  }

  // The keys of the next piece, marked as handed over; null when none is left.
  take() {
    if (this.left === 0) return null;
    const piece = this.#pieces[this.#next++];
    this.#draw();
    return keysOf(piece);
  }

  // Only the pieces around the next one are drawn, numbered as in the whole input, so that a
  // long paste's input costs the page no more than a short one's.
  #draw() {
    this.#section.hidden = this.#pieces.length === 0;
    const first = Math.max(0, this.#next - SHOWN_BEFORE);
    const last = Math.min(this.#pieces.length, this.#next + SHOWN_AFTER);
    const items = this.#pieces.slice(first, last).map((piece, offset) => {
      const i = first + offset;
      const item = Object.assign(document.createElement("li"), {
        textContent: shownPiece(piece),
        value: i + 1,
      });
      if (i < this.#next) item.className = "handed";
      if (i === this.#next) item.setAttribute("aria-current", "step");
      return item;
    });
    this.#list.replaceChildren(...items);
    const hidden = this.#pieces.length - (last - first);
    this.#more.textContent = hidden > 0 ? text("inputLines", { count: this.#pieces.length }) : "";
  }
}
