// The page: a terminal, and one program at a time running in a Worker behind it. The page only
// carries bytes: keys through the line discipline to the program, its output to the terminal.
import { Terminal } from "./xterm/xterm.mjs";
import { answerInput, newInputMemory } from "./input_channel.js";
import { LineDiscipline } from "./line_discipline.js";
import { TypedInput } from "./typed_input.js";

const chooser = document.querySelector("#program");
const startButton = document.querySelector("#start");
const status = document.querySelector("#status");

// The program's line ends are plain line feeds, which the terminal takes as at a console.
const terminal = new Terminal({ cols: 100, rows: 24, convertEol: true, scrollback: 10000 });
terminal.open(document.querySelector("#terminal"));
// For the browser test, and for the console of the browser's developer tools.
window.terminal = terminal;

// Reverse wraparound: Backspace at the start of a row goes back to the end of the row before.
const REVERSE_WRAPAROUND = "\x1b[?45h";
terminal.write(REVERSE_WRAPAROUND);

// Each byte is shown as the character of ISO-8859-1 with its number.
function latin1(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  }
  return text;
}

// The program running, or the one that ran last.
let run = null;

const line = new LineDiscipline(
  (text) => terminal.write(text),
  (bytes) => {
    run.typed.add(bytes);
    answer(run);
  },
);
terminal.onData((data) => {
  if (run && !run.ended) line.type(data);
});

function show(text, state) {
  status.textContent = text;
  status.dataset.state = state;
}

// Gives the program what it waits for, when something has been handed over.
function answer(current) {
  if (current.asked === 0) return;
  const piece = current.typed.take(current.asked);
  if (piece === null) return;
  current.asked = 0;
  show(`${current.program} is running`, "running");
  answerInput(current.memory, piece);
}

function waitForUser(current, size) {
  current.asked = size;
  const ticket = ++current.reads;
  answer(current);
  // Said once the terminal shows all output so far.
  terminal.write("", () => {
    if (current === run && current.asked !== 0 && current.reads === ticket) {
      show(`${current.program} is waiting for input`, "reading");
    }
  });
}

// The cursor hides once no program reads the terminal; a reset shows it again.
const HIDE_CURSOR = "\x1b[?25l";

function finish(current, text) {
  current.ended = true;
  current.worker.terminate();
  terminal.write(HIDE_CURSOR, () => {
    if (current === run) show(`${text}. Start runs a program again.`, "ended");
  });
}

function receive(current, message) {
  if (current.ended) return;
  if (message.kind === "output") terminal.write(latin1(message.bytes));
  else if (message.kind === "read") waitForUser(current, message.size);
  else if (message.kind === "exit") {
    finish(current, `${current.program} ended with exit status ${message.status}`);
  } else finish(current, `${current.program} stopped: ${message.message}`);
}

function start() {
  if (run && !run.ended) {
    run.ended = true;
    run.worker.terminate();
  }
  terminal.reset();
  terminal.write(REVERSE_WRAPAROUND);
  line.clear();
  const program = chooser.value;
  const current = {
    program,
    worker: new Worker("worker.js", { type: "module" }),
    memory: newInputMemory(),
    typed: new TypedInput(),
    asked: 0,
    reads: 0,
    ended: false,
  };
  run = current;
  current.worker.onmessage = ({ data }) => receive(current, data);
  current.worker.onerror = (event) => {
    finish(current, `${program} could not start: ${event.message}`);
  };
  current.worker.postMessage({ program, inputMemory: current.memory });
  show(`${program} is running`, "running");
  terminal.focus();
}

if (crossOriginIsolated) {
  startButton.addEventListener("click", start);
  show("Choose a program and press Start.", "idle");
} else {
  startButton.disabled = true;
  show(
    "The programs need a cross-origin isolated page: serve this folder with the headers " +
      "Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp.",
    "unavailable",
  );
}
