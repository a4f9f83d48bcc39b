// A run's session to keep: a text file to download, and the printout that the browser prints in
// place of the page. Both hold the whole transcript (transcript.js), not the terminal's rows, under
// or above the name of the program, with the way the run ended.
import { text } from "./texts.js";

// The file's text: each line of the session with its line end, the one the program left open
// (its last prompt) included, then an empty line and how the run ended. The bytes were decoded
// as ISO-8859-1 into the transcript; the file is saved as UTF-8.
export function transcriptFile(session, end) {
  const text = session === "" || session.endsWith("\n") ? session : `${session}\n`;
  return `${text}\n${end}.\n`;
}

// A file of text offered for download under name.
function download(name, text) {
  const url = URL.createObjectURL(new Blob([text], { type: "text/plain;charset=utf-8" }));
  const link = Object.assign(document.createElement("a"), { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  // Revoked once the browser has surely taken it: a download reads the URL after the click.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function heading(text) {
  return Object.assign(document.createElement("h1"), { textContent: text });
}

// button downloads the session of latest(), which gives { program, text, end } of the current
// run (or of the one that ran last), or null; printout holds the session only while the browser
// prints, so that the page holds no copy of the dialogue otherwise.
export function keepSessions(button, printout, latest) {
  button.addEventListener("click", () => {
    const run = latest();
    if (run) download(`${run.program}-transcript.txt`, transcriptFile(run.text, run.end));
  });
  addEventListener("beforeprint", () => {
    const run = latest();
    if (!run) return;
    const pre = Object.assign(document.createElement("pre"), {
      textContent: transcriptFile(run.text, run.end),
    });
    printout.replaceChildren(heading(text("session", { program: run.program })), pre);
    document.body.dataset.printing = "";
  });
  addEventListener("afterprint", () => {
    printout.replaceChildren();
    delete document.body.dataset.printing;
  });
}
