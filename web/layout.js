// The terminal's text size and width, and where the source stands. The programs' menu line is 79
// characters, so on a desktop (a screen 64rem, 1024 pixels, wide or more) the terminal keeps at
// least 80 columns at every text size: the source stands beside it only where 80 columns still
// fit beside it, and below it otherwise; the sizes offered stop at the largest that gives 80
// columns below. A narrower screen shows the terminal or the source, one at a time.
import { storedValue, storeValue } from "./stored.js";

// The text sizes offered, in CSS pixels; the terminal's size, of which the source takes 13/15.
export const SIZES = [13, 15, 17, 20, 24, 28, 32, 40];
const MENU_COLUMNS = 80;
const MAX_COLUMNS = 100;
const STORED = "conex-text-size";

// The choice kept for the next visit (stored.js).
function storedSize() {
  const size = Number(storedValue(STORED));
  return SIZES.includes(size) ? size : null;
}
function store(size) {
  storeValue(STORED, String(size));
}

export class Layout {
  #terminal;
  #fit;
  #rows;
  #root = document.documentElement;
  #desktop = matchMedia("(min-width: 64rem)");
  #narrow = matchMedia("(max-width: 40rem)");
  #chosen = storedSize();
  #largest = SIZES.at(-1);
  #changed;
  #arrange;

  // terminal: xterm.js's Terminal, fitted by fit (its fit add-on) at rows rows; changed(size,
  // largest) is told of the size shown and the largest one offered, after each fitting;
  // arrange(size) places what else may stand beside the terminal, once the layout is set and
  // before the terminal's columns are measured.
  constructor(terminal, fit, rows, changed, arrange = () => {}) {
    this.#terminal = terminal;
    this.#fit = fit;
    this.#rows = rows;
    this.#changed = changed;
    this.#arrange = arrange;
    addEventListener("resize", () => this.refit());
  }

  // The size shown: the one chosen, or 13 on a narrow screen and 15 elsewhere, never above the
  // largest offered.
  get size() {
    const wanted = this.#chosen ?? (this.#narrow.matches ? 13 : 15);
    return Math.min(wanted, this.#largest);
  }

  get largest() {
    return this.#largest;
  }

  // One step smaller (-1) or larger (+1), kept for the next visit.
  step(direction) {
    const at = SIZES.indexOf(this.size) + direction;
    if (at < 0 || at >= SIZES.length || SIZES[at] > this.#largest) return;
    this.#chosen = SIZES[at];
    store(this.#chosen);
    this.refit();
  }

  refit() {
    this.#largest = this.#desktop.matches ? this.#largestFitting() : SIZES.at(-1);
    const size = this.size;
    const cols = this.#place(size);
    this.#terminal.resize(Math.max(2, Math.min(MAX_COLUMNS, cols)), this.#rows);
    this.#changed(size, this.#largest);
  }

  // Sets the size and the layout, and gives the columns that the terminal then has room for.
  #place(size) {
    this.#terminal.options.fontSize = size;
    this.#root.style.setProperty("--text-size", `${size}px`);
    if (!this.#desktop.matches) return this.#columns("turns");
    const beside = this.#columns("beside");
    return beside >= MENU_COLUMNS ? beside : this.#columns("below");
  }

  #columns(layout) {
    this.#root.dataset.layout = layout;
    this.#arrange(this.#terminal.options.fontSize);
    const proposed = this.#fit.proposeDimensions();
    return proposed && Number.isFinite(proposed.cols) ? proposed.cols : MAX_COLUMNS;
  }

  // The largest size whose 80 columns fit with the source below; the smallest when none does.
  #largestFitting() {
    let largest = SIZES[0];
    for (const size of SIZES) {
      this.#terminal.options.fontSize = size;
      if (this.#columns("below") >= MENU_COLUMNS) largest = size;
      else break;
    }
    return largest;
  }
}

// The paragraph about a keyboard's keys, folded away on a touch screen, where it would take the
// top of the screen; one tap on its summary opens it.
export function foldOnTouch(details) {
  if (matchMedia("(pointer: coarse)").matches) details.open = false;
}

// On a narrow screen, the button that ends the input stays in sight above an open keyboard,
// which leaves the visual viewport shorter than the layout's: it then stands fixed at the
// viewport's bottom edge.
export function keepAboveKeyboard(button) {
  const viewport = globalThis.visualViewport;
  if (!viewport) return;
  const narrow = matchMedia("(max-width: 40rem)");
  const place = () => {
    const covered = Math.max(0, innerHeight - viewport.height - viewport.offsetTop);
    button.style.setProperty("--covered", `${covered}px`);
    button.classList.toggle("above-keyboard", narrow.matches && covered > 0);
  };
  viewport.addEventListener("resize", place);
  viewport.addEventListener("scroll", place);
  place();
}
