// What the page adds to the terminal of xterm.js: its colours, with standard error in one of its
// own, the keys that are the page's rather than a program's, and the flash of its bell.

// Text keeps a contrast of at least 4.5:1 against the background, the scrollbar 3:1 (WCAG AA for
// text and for a control). Standard error is drawn in the palette's red.
export const THEME = {
  background: "#000000",
  foreground: "#ffffff",
  red: "#ff8a80",
  scrollbarSliderBackground: "#8c8c8c",
  scrollbarSliderHoverBackground: "#b3b3b3",
  scrollbarSliderActiveBackground: "#d9d9d9",
};

const RED = "\x1b[31m";
const DEFAULT_COLOUR = "\x1b[39m";

// Text of standard error, drawn in its colour; the characters stay the program's own.
export function inErrorColour(text) {
  return `${RED}${text}${DEFAULT_COLOUR}`;
}

// Escape leaves the terminal: Tab is a key that the programs may read, so it cannot. Ctrl-Shift-C,
// and Cmd-C on a Mac, copy the selection; Ctrl-C stays a key of the terminal, which the line
// editing ignores. leave() moves the focus out; copy(text) puts text on the clipboard.
export function takePageKeys(terminal, leave, copy) {
  terminal.attachCustomKeyEventHandler((event) => {
    if (event.type !== "keydown") return true;
    if (event.key === "Escape") {
      leave();
      return false;
    }
    const copyKey =
      event.code === "KeyC" &&
      ((event.ctrlKey && event.shiftKey && !event.metaKey) || (event.metaKey && !event.ctrlKey));
    if (!copyKey) return true;
    event.preventDefault();
    if (terminal.hasSelection()) copy(terminal.getSelection());
    return false;
  });
}

const FLASH_MS = 250;

// The terminal's bell, which xterm.js leaves to the page: a short flash of the frame around it.
export function flashOnBell(terminal, frame) {
  let timer = null;
  terminal.onBell(() => {
    frame.classList.add("flash");
    clearTimeout(timer);
    timer = setTimeout(() => frame.classList.remove("flash"), FLASH_MS);
  });
}
