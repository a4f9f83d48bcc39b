// The page: a terminal, and one program at a time running in a Worker behind it. The page only
// carries bytes: keys through the line discipline to the program, its output to the terminal.
import { Terminal } from "./xterm/xterm.mjs";
import { FitAddon } from "./xterm/addon-fit.mjs";
import { ContainerView } from "./container_view.js";
import { explain } from "./explain.js";
import { keepSessions } from "./keep.js";
import { foldOnTouch, keepAboveKeyboard, Layout, SIZES } from "./layout.js";
import { LineDiscipline } from "./line_discipline.js";
import { latin1 } from "./latin1.js";
import { moduleLoader, Run } from "./run.js";
import { Screen } from "./screen.js";
import { inputOfAddress, LINK_LIMIT, linkTo, SessionInput } from "./session.js";
import { SourceView } from "./source_view.js";
import { storedValue, storeValue } from "./stored.js";
import { flashOnBell, inErrorColour, takePageKeys, THEME } from "./terminal_aids.js";
import { language, languageOf, LANGUAGES, text, useLanguage } from "./texts.js";
import { reportedLine } from "./report_line.js";
import { Transcript } from "./transcript.js";
import { availableWay, JSPI } from "./waiting.js";

// The page's language (texts.js), before any text is shown; the address's ?lang= wins over the
// one chosen on an earlier visit, which wins over the browser's first language.
const LANGUAGE_KEPT = "conex-language";
useLanguage(languageOf(location.search, storedValue(LANGUAGE_KEPT), navigator.languages?.[0]));

// The page's own texts, which index.html carries in English, each element marked with the key of
// its text (data-text) or of its label (data-label).
function showTexts() {
  document.documentElement.lang = language();
  for (const marked of document.querySelectorAll("[data-text]")) {
    marked.textContent = text(marked.dataset.text);
  }
  for (const marked of document.querySelectorAll("[data-label]")) {
    marked.setAttribute("aria-label", text(marked.dataset.label));
  }
  // The switch leads to the page in the other language, and keeps that choice for the next visit.
  // The address is taken at the click, when it names the program chosen since.
  const other = LANGUAGES.find((name) => name !== language());
  const switcher = document.querySelector("#language");
  const addressIn = () => {
    const address = new URL(location.href);
    address.searchParams.set("lang", other);
    return address.href;
  };
  switcher.href = addressIn();
  switcher.hreflang = switcher.lang = other;
  switcher.addEventListener("click", () => {
    switcher.href = addressIn();
    storeValue(LANGUAGE_KEPT, other); // where nothing is kept, the address still says it
  });
}
showTexts();

const chooser = document.querySelector("#program");
const startButton = document.querySelector("#start");
const endButton = document.querySelector("#end-of-input");
const status = document.querySelector("#status");
const how = document.querySelector("#how");
const notice = document.querySelector("#notice");
const copyButton = document.querySelector("#copy-transcript");
const downloadButton = document.querySelector("#download-transcript");
const againButton = document.querySelector("#run-again");
const nextButton = document.querySelector("#next-line");
const linkButton = document.querySelector("#copy-link");
const screenReader = document.querySelector("#screen-reader");
const workspace = document.querySelector("#workspace");
const containerView = new ContainerView(document.querySelector("#container"), () => layout.refit());
const reportButton = document.querySelector("#open-report-line");
const containerSwitch = document.querySelector("#container-switch");
const programs = [...chooser.options].map((option) => option.value);

// How a read of standard input waits (waiting.js), null where the browser has neither way.
const way = availableWay();

// The page in one file, which the build marks, carries the modules in the page itself.
const singleFile = document.documentElement.hasAttribute("data-single-file");
const moduleBytes = moduleLoader(singleFile);

// The page's own text about each program (programs.json): a file of the site, which the page in
// one file carries in a script element, as JSON that cannot end it.
async function loadExplanations() {
  if (singleFile) return JSON.parse(document.querySelector("#explanations").textContent);
  const response = await fetch("programs.json");
  if (!response.ok) throw new Error(`programs.json gave ${response.status}`);
  return response.json();
}
const explanations = loadExplanations();

// The terminal is as wide as the page lets it be, up to 100 columns, and as tall as this.
const ROWS = 24;

// The program's line ends are plain line feeds, which the terminal takes as at a console.
const terminal = new Terminal({
  cols: 100,
  rows: ROWS,
  convertEol: true,
  scrollback: 10000,
  theme: THEME,
});
const fit = new FitAddon();
terminal.loadAddon(fit);
const terminalElement = document.querySelector("#terminal");
terminal.open(terminalElement);
// Tab reaches the terminal only while a program runs, so that from load it goes to the controls.
function takeTab(takes) {
  terminal.textarea.tabIndex = takes ? 0 : -1;
}
takeTab(false);

const sizeShown = document.querySelector("#text-size-shown");
const smaller = document.querySelector("#smaller-text");
const larger = document.querySelector("#larger-text");
const layout = new Layout(
  terminal,
  fit,
  ROWS,
  (size, largest) => {
    sizeShown.textContent = `${size} px`;
    smaller.disabled = size === SIZES[0];
    larger.disabled = size >= largest;
  },
  (size) => containerView.place(workspace, terminalElement, size, terminal.options.fontFamily),
);
layout.refit();
foldOnTouch(document.querySelector("#keys-details"));
keepAboveKeyboard(endButton);
smaller.addEventListener("click", () => layout.step(-1));
larger.addEventListener("click", () => layout.step(1));
// Alt and minus or plus, inside the terminal too: the line editing ignores a key with Alt.
addEventListener(
  "keydown",
  (event) => {
    if (!event.altKey || event.ctrlKey || event.metaKey) return;
    const direction = { Minus: -1, NumpadSubtract: -1, Equal: 1, NumpadAdd: 1 }[event.code];
    if (direction === undefined) return;
    event.preventDefault();
    event.stopPropagation();
    layout.step(direction);
  },
  { capture: true },
);

// Reverse wraparound: Backspace at the start of a row goes back to the end of the row before.
const REVERSE_WRAPAROUND = "\x1b[?45h";
terminal.write(REVERSE_WRAPAROUND);
const screen = new Screen(terminal, () => terminal.write(REVERSE_WRAPAROUND));

// The program running, or the one that ran last: { program, run, screen, transcript }, its Run,
// its screen's number and its transcript.
let current = null;

// The input at hand, from a link or from the last run's typing; true while a piece of it is typed.
const sessionInput = new SessionInput(
  document.querySelector("#session-input"),
  document.querySelector("#session-input ol"),
  document.querySelector("#session-input p"),
);
let feeding = false;

// A piece handed over, kept as the session's input: one without a line end came by a Ctrl-D.
function handedPiece(piece) {
  current.pieces.push(piece);
  if (!feeding) current.byHand = true;
}

const BELL = "\x07";
const ERASE = "\b \b";
const LINE_END = "\r\n";

// What the line editing reports, on the terminal and in the transcript.
const line = new LineDiscipline({
  typed(character) {
    current.transcript.typed(character);
    screen.write(current.screen, character);
  },
  erased() {
    current.transcript.erased();
    screen.write(current.screen, ERASE);
  },
  handedOver(bytes, lineEnd) {
    if (lineEnd) {
      current.transcript.lineEnd();
      screen.write(current.screen, LINE_END);
    }
    handedPiece(lineEnd ? latin1(bytes) : `${latin1(bytes)}\x04`);
    current.run.hand(bytes);
  },
  ended() {
    handedPiece("\x04");
    current.run.hand(new Uint8Array(0));
  },
  refused(character) {
    screen.write(current.screen, BELL);
    say(text("refused", { character }));
  },
});
terminal.onData((data) => {
  if (current && !current.run.over) line.type(data);
});

// A name from the address as the page shows it: a long one cut, so that its line stays short.
const NAME_SHOWN = 24;
const cut = (name) =>
  [...name].length > NAME_SHOWN ? `${[...name].slice(0, NAME_SHOWN).join("")}…` : name;

function show(shown, state) {
  status.textContent = shown;
  status.dataset.state = state;
}

// One line in the status area, below the program's state.
function say(said) {
  notice.textContent = said;
}

// Copies text through a selected textarea, the way that browsers still offer where the page has
// no clipboard; says whether the browser copied it.
function copyThroughSelection(written) {
  const focused = document.activeElement;
  const area = Object.assign(document.createElement("textarea"), {
    value: written,
    readOnly: true,
  });
  // Out of sight, and where it cannot scroll the page.
  area.style.cssText = "position: fixed; top: 0; left: 0; opacity: 0";
  document.body.append(area);
  area.select();
  let copied = false;
  try {
    copied = document.execCommand("copy");
  } catch {
    copied = false;
  }
  area.remove();
  focused?.focus({ preventScroll: true });
  return copied;
}

// The clipboard is there only in a secure context (https, or this machine); elsewhere the text
// is copied through a selection, or the line under the terminal says why it was not.
function copy(written, what) {
  if (!navigator.clipboard) {
    say(copyThroughSelection(written) ? text("copied", { what }) : text("notCopied"));
    return;
  }
  navigator.clipboard.writeText(written).then(
    () => say(text("copied", { what })),
    () => say(text("notCopied")),
  );
}

flashOnBell(terminal, terminalElement);
takePageKeys(
  terminal,
  () => document.querySelector("#controls").focus(),
  (selected) => copy(selected, text("theSelection")),
);
copyButton.addEventListener("click", () => {
  const transcript = current.transcript.text();
  const lines = transcript.split("\n").length;
  copy(transcript, text("theTranscript", { program: current.program, lines }));
});
keepSessions(downloadButton, document.querySelector("#printout"), () =>
  current ? { program: current.program, text: current.transcript.text(), end: current.end } : null,
);
screenReader.addEventListener("change", () => {
  terminal.options.screenReaderMode = screenReader.checked;
});
// The worker looks at the container only for a run started with the view on.
containerSwitch.addEventListener("change", () => {
  containerView.enable(containerSwitch.checked);
  if (containerSwitch.checked && current && !current.run.over) say(text("containerNext"));
});

const sourceView = new SourceView(
  document.querySelector("#source-file"),
  document.querySelector("#source-intro"),
  document.querySelector("#source-text"),
);
// A report that names a source file and a line gets a button under the terminal that opens that
// file at that line, with the line marked. Standard error may come in pieces.
async function offerReportLine(session, written) {
  session.errors = (session.errors ?? "") + written;
  const named = reportedLine(session.errors);
  const path = named && (await sourceView.pathOf(session.program, named.file));
  if (!path || current !== session) return;
  reportButton.textContent = text("reportLine", { line: named.line, path });
  reportButton.onclick = () => {
    showView("source");
    sourceView.showLine(path, named.line);
  };
  reportButton.hidden = false;
}

// The explanation, the source and the address (so that it can be linked) are of one program; the
// address names it once it is chosen or started.
let shown = null;
function showProgram(program, named = true) {
  if (program !== shown) {
    shown = program;
    explanations.then(
      (loaded) => shown === program && explain(document.querySelector("#about"), loaded, program),
      (error) => say(text("notLoaded", { message: error.message })),
    );
    sourceView.showProgram(program);
  }
  const address = new URL(location.href);
  if (!named || address.searchParams.get("program") === program) return;
  address.searchParams.set("program", program);
  history.replaceState(null, "", address);
}
// A program that runs keeps its explanation, source and address until Start stops it.
chooser.addEventListener("change", () => {
  if (current && !current.run.over && chooser.value !== current.program) {
    say(text("runsOn", { running: current.program, chosen: chooser.value }));
  } else {
    say("");
    showProgram(chooser.value);
  }
});

// On a narrow screen the terminal, the source and the explanation take turns.
const viewButtons = { terminal: "#show-terminal", source: "#show-source", about: "#show-about" };
function showView(view) {
  workspace.dataset.view = view;
  for (const [name, button] of Object.entries(viewButtons)) {
    document.querySelector(button).setAttribute("aria-pressed", String(name === view));
  }
}
for (const [name, button] of Object.entries(viewButtons)) {
  document.querySelector(button).addEventListener("click", () => showView(name));
}
showView("terminal");
// A program started shows its terminal.
startButton.addEventListener("click", () => showView("terminal"));

// The cursor hides once no program reads the terminal; a reset shows it again.
const HIDE_CURSOR = "\x1b[?25l";

// The next piece of the session's input, typed at the terminal for the program.
function handNextPiece(session) {
  const keys = sessionInput.take();
  if (keys !== null && !session.run.over) {
    feeding = true;
    line.type(keys);
    feeding = false;
  }
  sessionButtons();
}

// A run typed by hand leaves its input at hand, for Run again, Next line and a link.
function keepInput(session) {
  if (!session.byHand) return;
  session.byHand = false;
  sessionInput.set(session.pieces.join(""));
}

function sessionButtons() {
  againButton.disabled = sessionInput.text === "";
  nextButton.disabled = !current || current.run.over || sessionInput.left === 0;
}

// The run has ended or stopped: text says how, once the terminal shows all it wrote.
function finish(session, end) {
  session.end = end;
  keepInput(session);
  sessionButtons();
  endButton.disabled = true;
  takeTab(false);
  screen.write(session.screen, HIDE_CURSOR);
  screen.whenDrawn(session.screen, () => show(text("finished", { end }), "ended"));
}

// Runs the chosen program, with the session's input from its start: all of it, a piece each time
// the program waits, when handsAll; else a piece at a press of Next line.
function start(handsAll) {
  current?.run.stop();
  if (current) keepInput(current);
  sessionInput.rewind();
  takeTab(true);
  const program = chooser.value;
  showProgram(program);
  // end: how the run ended, as the status line says it.
  const session = {
    program,
    screen: screen.newRun(),
    transcript: new Transcript(),
    end: text("stillRunning", { program }),
    handsAll,
    // The pieces handed over, and whether one of them was typed by hand.
    pieces: [],
    byHand: false,
  };
  // Counts the waits for input, so that the status says only of the latest one that it waits.
  let waits = 0;
  session.run = new Run(program, way, {
    output(text, fd) {
      session.transcript.output(text);
      screen.write(session.screen, fd === 2 ? inErrorColour(text) : text);
      if (fd === 2) offerReportLine(session, text);
    },
    reading: (container) => containerView.look(container),
    // Said once the terminal shows all output so far.
    waiting() {
      const wait = ++waits;
      screen.whenDrawn(session.screen, () => {
        if (session.run.waiting && wait === waits) {
          containerView.draw();
          show(text("waiting", { program }), "reading");
          if (session.handsAll) handNextPiece(session);
        }
      });
    },
    // The service worker keeps the rest of the site once a program runs (a page from a file has
    // none, and may not even ask).
    started() {
      if (!location.protocol.startsWith("http")) return;
      navigator.serviceWorker?.ready.then((registration) =>
        registration.active?.postMessage("running"),
      );
    },
    running: () => show(text("running", { program }), "running"),
    ended(exitStatus, container) {
      containerView.look(container);
      screen.whenDrawn(session.screen, () => containerView.draw());
      finish(session, text("ended", { program, status: exitStatus }));
    },
    failed: (reason, started) =>
      finish(session, text(started ? "stopped" : "notStarted", { program, reason })),
  });
  current = session;
  containerView.start(program);
  reportButton.hidden = true;
  line.clear();
  endButton.disabled = false;
  copyButton.disabled = false;
  downloadButton.disabled = false;
  sessionButtons();
  say("");
  show(text("running", { program }), "running");
  terminal.focus();
  session.run.start(moduleBytes(program), { looking: containerSwitch.checked });
}

nextButton.addEventListener("click", () => {
  if (current && !current.run.over) handNextPiece(current);
});
// A link to the chosen program (the running one's, while one runs) with the input at hand.
linkButton.addEventListener("click", () => {
  const program = current && !current.run.over ? current.program : chooser.value;
  const link = linkTo(location.href, program, sessionInput.text);
  if (link === null) {
    say(text("linkTooLong", { limit: LINK_LIMIT }));
  } else copy(link, text("theLink", { program }));
});

// Ctrl-D, for a screen without a keyboard that has it.
endButton.addEventListener("click", () => {
  if (current && !current.run.over) line.type("\x04");
  terminal.focus();
});

if (way === null) {
  startButton.disabled = true;
  show(text("unavailable"), "unavailable");
} else {
  how.textContent = text(way === JSPI ? "waysJspi" : "waysShared");
  startButton.addEventListener("click", () => start(false));
  againButton.addEventListener("click", () => start(true));
  const asked = new URLSearchParams(location.search).get("program");
  const linked = inputOfAddress(location.hash);
  if (linked?.tooLong) {
    say(text("linkedTooLong", { length: linked.tooLong, limit: LINK_LIMIT }));
  } else if (linked) sessionInput.set(linked.text);
  sessionButtons();
  if (asked !== null && programs.includes(asked)) {
    chooser.value = asked;
    // A link with an input shows it, and starts nothing unasked.
    if (linked === null) start(false);
    else {
      showProgram(asked);
      show(text("linked", { program: asked }), "idle");
    }
  } else if (asked !== null) {
    show(text("noProgram", { name: cut(asked) }), "idle");
  } else show(text("choose"), "idle");
}
if (shown === null) showProgram(chooser.value, false);

// Offline use after one visit, where the browser allows a service worker (https or 127.0.0.1).
if (!singleFile && location.protocol.startsWith("http") && navigator.serviceWorker) {
  navigator.serviceWorker.register("sw.js").catch(() => {});
}
