// The page: a terminal, and one program at a time running in a Worker behind it. The page only
// carries bytes: keys through the line discipline to the program, its output to the terminal.
import { Terminal } from "./xterm/xterm.mjs";
import { FitAddon } from "./xterm/addon-fit.mjs";
import { ContainerView } from "./container_view.js";
import { answerInput, newInputMemory } from "./waiting.js";
import { explain } from "./explain.js";
import { LineDiscipline } from "./line_discipline.js";
import { Screen } from "./screen.js";
import { SourceView } from "./source_view.js";
import { flashOnBell, inErrorColour, takePageKeys, THEME } from "./terminal_aids.js";
import { reportedLine } from "./report_line.js";
import { latin1, Transcript } from "./transcript.js";
import { TypedInput } from "./typed_input.js";

const chooser = document.querySelector("#program");
const startButton = document.querySelector("#start");
const endButton = document.querySelector("#end-of-input");
const status = document.querySelector("#status");
const how = document.querySelector("#how");
const notice = document.querySelector("#notice");
const copyButton = document.querySelector("#copy-transcript");
const screenReader = document.querySelector("#screen-reader");
const workspace = document.querySelector("#workspace");
const containerView = new ContainerView(document.querySelector("#container"), () => fitWidth());
const reportButton = document.querySelector("#open-report-line");
const containerSwitch = document.querySelector("#container-switch");
const explanations = JSON.parse(document.querySelector("#explanations").textContent);
const programs = [...chooser.options].map((option) => option.value);

// How a read of standard input waits (worker.js): through JavaScript Promise Integration where
// the browser has it, else on shared memory, which only a cross-origin isolated page gets.
const hasJspi =
  typeof WebAssembly.Suspending === "function" && typeof WebAssembly.promising === "function";
const hasSharedMemory = typeof SharedArrayBuffer === "function" && crossOriginIsolated;
const way = hasJspi ? "jspi" : hasSharedMemory ? "shared memory" : null;

// The single-file page carries the modules in the page itself, as base64.
const embedded = (program) => document.querySelector(`script[data-program="${program}"]`);

// The terminal is as wide as the page lets it be, up to this, and as tall as this.
const MAX_COLUMNS = 100;
const ROWS = 24;
const narrow = matchMedia("(max-width: 40rem)");
const fontSize = () => (narrow.matches ? 13 : 15);

// The program's line ends are plain line feeds, which the terminal takes as at a console.
const terminal = new Terminal({
  cols: MAX_COLUMNS,
  rows: ROWS,
  convertEol: true,
  scrollback: 10000,
  fontSize: fontSize(),
  theme: THEME,
});
const fit = new FitAddon();
terminal.loadAddon(fit);
const terminalElement = document.querySelector("#terminal");
terminal.open(terminalElement);

function fitWidth() {
  terminal.options.fontSize = fontSize();
  containerView.place(workspace, terminalElement, fontSize(), terminal.options.fontFamily);
  const proposed = fit.proposeDimensions();
  if (proposed && Number.isFinite(proposed.cols)) {
    terminal.resize(Math.max(2, Math.min(MAX_COLUMNS, proposed.cols)), ROWS);
  }
}
fitWidth();
addEventListener("resize", fitWidth);

// Reverse wraparound: Backspace at the start of a row goes back to the end of the row before.
const REVERSE_WRAPAROUND = "\x1b[?45h";
terminal.write(REVERSE_WRAPAROUND);
const screen = new Screen(terminal, () => terminal.write(REVERSE_WRAPAROUND));

// The program running, or the one that ran last.
let run = null;

const BELL = "\x07";

const line = new LineDiscipline(
  (text) => {
    run.transcript.echo(text);
    screen.write(run.screen, text);
  },
  (bytes) => {
    run.typed.add(bytes);
    answer(run);
  },
  (character) => {
    screen.write(run.screen, BELL);
    say(`${character} cannot be typed: the programs read ISO-8859-1`);
  },
);
terminal.onData((data) => {
  if (run && !run.ended) line.type(data);
});

function show(text, state) {
  status.textContent = text;
  status.dataset.state = state;
}

// One line in the status area, below the program's state.
function say(text) {
  notice.textContent = text;
}

function copy(text, what) {
  navigator.clipboard.writeText(text).then(
    () => say(`Copied ${what}.`),
    () => say("The browser did not let the page copy: its clipboard needs https or 127.0.0.1."),
  );
}

flashOnBell(terminal, terminalElement);
takePageKeys(
  terminal,
  () => document.querySelector("#controls").focus(),
  (text) => copy(text, "the selection"),
);
copyButton.addEventListener("click", () => {
  const text = run.transcript.text();
  copy(text, `the transcript of ${run.program}, ${text.split("\n").length} lines`);
});
screenReader.addEventListener("change", () => {
  terminal.options.screenReaderMode = screenReader.checked;
});
// The worker looks at the container only for a run started with the view on.
containerSwitch.addEventListener("change", () => {
  containerView.enable(containerSwitch.checked);
  if (containerSwitch.checked && run && !run.ended)
    say("The Container view shows from the next Start.");
});

const sourceView = new SourceView(
  document.querySelector("#source-file"),
  document.querySelector("#source-intro"),
  document.querySelector("#source-text"),
);
// A report that names a source file and a line gets a button under the terminal that opens that
// file at that line, with the line marked. Standard error may come in pieces.
async function offerReportLine(current, text) {
  current.errors = (current.errors ?? "") + text;
  const named = reportedLine(current.errors);
  const path = named && (await sourceView.pathOf(current.program, named.file));
  if (!path || run !== current) return;
  reportButton.textContent = `Show line ${named.line} of ${path}`;
  reportButton.onclick = () => {
    showView("source");
    sourceView.showLine(path, named.line);
  };
  reportButton.hidden = false;
}

function showProgram() {
  explain(document.querySelector("#about"), explanations, chooser.value);
  sourceView.showProgram(chooser.value);
}
chooser.addEventListener("change", showProgram);

// On a narrow screen the terminal and the source take turns.
const viewButtons = { terminal: "#show-terminal", source: "#show-source" };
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

// Gives the program what it waits for, when something has been handed over.
function answer(current) {
  if (current.asked === 0) return;
  const piece = current.typed.take(current.asked);
  if (piece === null) return;
  current.asked = 0;
  show(`${current.program} is running`, "running");
  if (current.memory) answerInput(current.memory, piece);
  else current.worker.postMessage({ kind: "input", bytes: piece });
}

function waitForUser(current, size) {
  current.asked = size;
  const ticket = ++current.reads;
  answer(current);
  // Said once the terminal shows all output so far.
  screen.whenDrawn(current.screen, () => {
    if (current.asked !== 0 && current.reads === ticket) {
      containerView.draw();
      show(`${current.program} is waiting for input`, "reading");
    }
  });
}

// The cursor hides once no program reads the terminal; a reset shows it again.
const HIDE_CURSOR = "\x1b[?25l";

function stop(current) {
  current.ended = true;
  current.worker?.terminate();
  endButton.disabled = true;
}

function finish(current, text) {
  stop(current);
  screen.write(current.screen, HIDE_CURSOR);
  screen.whenDrawn(current.screen, () => show(`${text}. Start runs a program again.`, "ended"));
}

function receive(current, message) {
  if (current.ended) return;
  if (message.kind === "output") {
    current.transcript.output(message.bytes);
    const text = latin1(message.bytes);
    screen.write(current.screen, message.fd === 2 ? inErrorColour(text) : text);
    if (message.fd === 2) offerReportLine(current, text);
  } else if (message.kind === "read") {
    containerView.look(message.container);
    waitForUser(current, message.size);
  } else if (message.kind === "exit") {
    containerView.look(message.container);
    screen.whenDrawn(current.screen, () => containerView.draw());
    finish(current, `${current.program} ended with exit status ${message.status}`);
  } else finish(current, `${current.program} stopped: ${message.message}`);
}

// Each program's module, fetched (or taken from the page) once.
const modules = new Map();

function moduleBytes(program) {
  if (!modules.has(program)) {
    const inPage = embedded(program);
    const url = inPage
      ? `data:application/wasm;base64,${inPage.textContent.trim()}`
      : `programs/${program}.wasm`;
    const bytes = fetch(url).then((response) => {
      if (!response.ok) throw new Error(`${url} gave ${response.status}`);
      return response.arrayBuffer();
    });
    bytes.catch(() => modules.delete(program));
    modules.set(program, bytes);
  }
  return modules.get(program);
}

async function start() {
  if (run && !run.ended) stop(run);
  const program = chooser.value;
  const current = {
    program,
    screen: screen.newRun(),
    worker: null,
    memory: way === "shared memory" ? newInputMemory() : null,
    typed: new TypedInput(),
    transcript: new Transcript(),
    asked: 0,
    reads: 0,
    ended: false,
  };
  run = current;
  containerView.start(program);
  reportButton.hidden = true;
  line.clear();
  endButton.disabled = false;
  copyButton.disabled = false;
  say("");
  show(`${program} is running`, "running");
  terminal.focus();
  let bytes;
  try {
    bytes = await moduleBytes(program);
  } catch (error) {
    if (!current.ended) finish(current, `${program} could not start: ${error.message}`);
    return;
  }
  if (current.ended) return;
  // The service worker keeps the rest of the site once a program runs (a page from a file has
  // none, and may not even ask).
  if (location.protocol.startsWith("http")) {
    navigator.serviceWorker?.ready.then((registration) =>
      registration.active?.postMessage("running"),
    );
  }
  current.worker = new Worker(new URL("./worker.js", import.meta.url), { type: "module" });
  current.worker.onmessage = ({ data }) => receive(current, data);
  current.worker.onerror = (event) => {
    finish(current, `${program} could not start: ${event.message}`);
  };
  current.worker.postMessage({
    kind: "start",
    way,
    bytes,
    inputMemory: current.memory,
    looking: containerSwitch.checked,
  });
}

// Ctrl-D, for a screen without a keyboard that has it.
endButton.addEventListener("click", () => {
  if (run && !run.ended) line.type("\x04");
  terminal.focus();
});

// The address names the program chosen, so that it can be linked.
chooser.addEventListener("change", () => {
  const address = new URL(location.href);
  address.searchParams.set("program", chooser.value);
  history.replaceState(null, "", address);
});

if (way === null) {
  startButton.disabled = true;
  show(
    "This browser cannot run the programs: it has no WebAssembly JavaScript Promise " +
      "Integration (JSPI), and without it the page would have to be cross-origin isolated; " +
      "Chromium 137 or later, which the tests use, has JSPI.",
    "unavailable",
  );
} else {
  how.textContent =
    way === "jspi"
      ? "A read of standard input waits through JavaScript Promise Integration (JSPI)."
      : "A read of standard input waits on memory shared with the page: this browser has " +
        "no JavaScript Promise Integration (JSPI), and the page is cross-origin isolated.";
  startButton.addEventListener("click", start);
  const asked = new URLSearchParams(location.search).get("program");
  if (asked !== null && programs.includes(asked)) {
    chooser.value = asked;
    start();
  } else if (asked !== null) {
    show(`There is no program "${asked}": choose one of the nine and press Start.`, "idle");
  } else show("Choose a program and press Start.", "idle");
}
showProgram();

// Offline use after one visit, where the browser allows a service worker (https or 127.0.0.1).
if (!embedded(programs[0]) && location.protocol.startsWith("http") && navigator.serviceWorker) {
  navigator.serviceWorker.register("sw.js").catch(() => {});
}
