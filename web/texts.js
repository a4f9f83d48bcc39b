// The page's own words, in English and in German side by side: every key has both, which
// texts_test.mjs checks, and a text asked for under a key or in a language that the table lacks
// throws rather than falls back to the other language. {name} marks a value filled in at use.
// The programs' own bytes are not here: they stay as the programs write them.
export const LANGUAGES = ["en", "de"];

export const TEXTS = {
  // The page as it loads (index.html.in carries the English, marked with data-text).
  title: { en: "The nine console programs", de: "Die neun Konsolenprogramme" },
  intro: {
    en:
      "The programs themselves, compiled to WebAssembly, at a terminal in line mode: Enter hands a " +
      "line to the program, Backspace takes back a character, Ctrl-D on an empty line ends the " +
      "input. The page also says what each program shows, and shows the source it is built from.",
    de:
      "Die Programme selbst, nach WebAssembly übersetzt, an einem Terminal im Zeilenmodus: Enter " +
      "übergibt dem Programm eine Zeile, die Rücktaste nimmt ein Zeichen zurück, Strg-D in einer " +
      "leeren Zeile beendet die Eingabe. Die Seite sagt auch, was jedes Programm zeigt, und zeigt " +
      "den Quelltext, aus dem es gebaut ist.",
  },
  keysSummary: { en: "Keys", de: "Tasten" },
  keys: {
    en:
      "Inside the terminal every key is the terminal's, Tab included. Escape leaves it, and Tab " +
      "then goes on to the controls and the source. Ctrl-Shift-C (Cmd-C on a Mac) or the context " +
      "menu copies a selection; Ctrl-C is a key that the programs never see. Alt and minus or " +
      "plus make the text smaller or larger.",
    de:
      "Im Terminal gehört jede Taste dem Terminal, auch Tab. Escape verlässt es, und Tab geht dann " +
      "weiter zu den Bedienelementen und zum Quelltext. Strg-Umschalt-C (Cmd-C auf dem Mac) oder " +
      "das Kontextmenü kopiert eine Auswahl; Strg-C ist eine Taste, die die Programme nie sehen. " +
      "Alt und Minus oder Plus machen die Schrift kleiner oder größer.",
  },
  language: { en: "Deutsch", de: "English" },
  views: { en: "Show", de: "Zeigen" },
  terminalView: { en: "Terminal", de: "Terminal" },
  sourceView: { en: "Source", de: "Quelltext" },
  aboutView: { en: "About", de: "Erklärung" },
  terminal: { en: "Terminal", de: "Terminal" },
  controls: { en: "Program", de: "Programm" },
  program: { en: "Program", de: "Programm" },
  start: { en: "Start", de: "Start" },
  runAgain: { en: "Run again", de: "Noch einmal" },
  nextLine: { en: "Next line", de: "Nächste Zeile" },
  copyLink: { en: "Copy link to this session", de: "Link zu dieser Sitzung kopieren" },
  endOfInput: { en: "End of input (Ctrl-D)", de: "Ende der Eingabe (Strg-D)" },
  copyTranscript: { en: "Copy transcript", de: "Protokoll kopieren" },
  downloadTranscript: { en: "Download transcript", de: "Protokoll herunterladen" },
  textSize: { en: "Text size", de: "Schriftgröße" },
  smallerText: { en: "Smaller text", de: "Kleinere Schrift" },
  largerText: { en: "Larger text", de: "Größere Schrift" },
  screenReader: { en: "Screen reader", de: "Bildschirmleser" },
  containerSwitch: { en: "Container view", de: "Container-Ansicht" },
  loading: { en: "Loading ...", de: "Wird geladen ..." },
  inputAtHand: { en: "The input at hand", de: "Die vorliegende Eingabe" },
  container: { en: "Container", de: "Container" },
  about: { en: "About the program", de: "Über das Programm" },
  source: { en: "The source", de: "Der Quelltext" },
  sourceFile: { en: "File", de: "Datei" },
  oneFile: {
    en:
      "Served over https or from this machine, the page works offline once visited. It also " +
      "comes as one file that runs with no server:",
    de:
      "Über https oder von diesem Rechner geladen, geht die Seite nach einem Besuch auch offline. " +
      "Es gibt sie auch als eine Datei, die ohne Server läuft:",
  },

  // Status lines and notices.
  choose: { en: "Choose a program and press Start.", de: "Wähle ein Programm und drücke Start." },
  noProgram: {
    en: 'There is no program "{name}": choose one of the nine and press Start.',
    de: "Es gibt kein Programm „{name}“: wähle eines der neun und drücke Start.",
  },
  running: { en: "{program} is running", de: "{program} läuft" },
  waiting: { en: "{program} is waiting for input", de: "{program} wartet auf Eingabe" },
  stillRunning: { en: "{program} was still running", de: "{program} lief noch" },
  ended: {
    en: "{program} ended with exit status {status}",
    de: "{program} endete mit dem Exit-Status {status}",
  },
  stopped: { en: "{program} stopped: {reason}", de: "{program} brach ab: {reason}" },
  notStarted: {
    en: "{program} could not start: {reason}",
    de: "{program} konnte nicht starten: {reason}",
  },
  finished: {
    en: "{end}. Start runs a program again.",
    de: "{end}. Start startet wieder ein Programm.",
  },
  refused: {
    en: "{character} cannot be typed: the programs read ISO-8859-1",
    de: "{character} lässt sich nicht tippen: die Programme lesen ISO-8859-1",
  },
  notCopied: {
    en: "The browser did not let the page copy: copying needs https or 127.0.0.1.",
    de: "Der Browser ließ die Seite nicht kopieren: Kopieren braucht https oder 127.0.0.1.",
  },
  copied: { en: "Copied {what}.", de: "Kopiert: {what}." },
  theSelection: { en: "the selection", de: "die Auswahl" },
  theTranscript: {
    en: "the transcript of {program}, {lines} lines",
    de: "das Protokoll von {program}, {lines} Zeilen",
  },
  theLink: {
    en: "the link to {program} with its input",
    de: "der Link zu {program} mit seiner Eingabe",
  },
  containerNext: {
    en: "The Container view shows from the next Start.",
    de: "Die Container-Ansicht erscheint ab dem nächsten Start.",
  },
  reportLine: { en: "Show line {line} of {path}", de: "Zeile {line} von {path} zeigen" },
  notLoaded: {
    en: "The page could not load what it says of the programs: {message}",
    de: "Die Seite konnte ihre Texte über die Programme nicht laden: {message}",
  },
  runsOn: {
    en: "{running} runs on, and the page shows it: Start stops it and runs {chosen}.",
    de: "{running} läuft weiter, und die Seite zeigt es: Start beendet es und startet {chosen}.",
  },
  linkTooLong: {
    en: "The input at hand is longer than the {limit} characters a link may carry.",
    de: "Die vorliegende Eingabe ist länger als die {limit} Zeichen, die ein Link tragen darf.",
  },
  linkedTooLong: {
    en:
      "The link's input is {length} characters long, more than the {limit} that a link may " +
      "carry: it is left out.",
    de:
      "Die Eingabe des Links ist {length} Zeichen lang, mehr als die {limit}, die ein Link tragen " +
      "darf: sie bleibt weg.",
  },
  linked: {
    en:
      "Run again runs {program} with the input below, a line each time it asks; Start, and then " +
      "Next line, hands it one line at a press.",
    de:
      "Noch einmal startet {program} mit der Eingabe unten, eine Zeile bei jeder Frage; Start und " +
      "dann Nächste Zeile übergibt ihm eine Zeile pro Druck.",
  },
  unavailable: {
    en:
      "This browser cannot run the programs: it has no WebAssembly JavaScript Promise " +
      "Integration (JSPI), and without it the page would have to be cross-origin isolated; " +
      "Chromium 137 or later, which the tests use, has JSPI.",
    de:
      "Dieser Browser kann die Programme nicht ausführen: er hat keine WebAssembly JavaScript " +
      "Promise Integration (JSPI), und ohne sie müsste die Seite cross-origin-isoliert sein; " +
      "Chromium ab 137, mit dem getestet wird, hat JSPI.",
  },
  waysJspi: {
    en: "A read of standard input waits through JavaScript Promise Integration (JSPI).",
    de: "Ein Lesen der Standardeingabe wartet über JavaScript Promise Integration (JSPI).",
  },
  waysShared: {
    en:
      "A read of standard input waits on memory shared with the page: this browser has no " +
      "JavaScript Promise Integration (JSPI), and the page is cross-origin isolated.",
    de:
      "Ein Lesen der Standardeingabe wartet auf Speicher, den es mit der Seite teilt: dieser " +
      "Browser hat keine JavaScript Promise Integration (JSPI), und die Seite ist " +
      "cross-origin-isoliert.",
  },
  inputLines: { en: "The input has {count} lines.", de: "Die Eingabe hat {count} Zeilen." },
  session: { en: "The session of {program}", de: "Die Sitzung von {program}" },
  sourceIntro: {
    en:
      "The {count} files {program} is built from, as they are in the source tree: its entry " +
      "file first, then the library's headers and sources that its build used.",
    de:
      "Die {count} Dateien, aus denen {program} gebaut ist, wie sie im Quellbaum stehen: zuerst " +
      "seine Einstiegsdatei, dann die Header und Quellen der Bibliothek, die sein Build benutzt.",
  },
  sourceOf: { en: "The source of {path}", de: "Der Quelltext von {path}" },

  // The explanation of a program (its own words are in programs.json).
  glossaryCaption: {
    en: "The words on the screen, in English",
    de: "Die Wörter auf dem Bildschirm, auf Deutsch erklärt",
  },
  onScreen: { en: "On the screen", de: "Auf dem Bildschirm" },
  meaning: { en: "Meaning", de: "Bedeutung" },
  firstSession: { en: "A first session", de: "Eine erste Sitzung" },
  exitStatuses: { en: "Exit statuses", de: "Exit-Status" },

  // The Container view.
  noContainer: {
    en: "{program} stopped before it named its container to the page.",
    de: "{program} brach ab, bevor es der Seite seinen Container nannte.",
  },
  dequeSummary: {
    en: "{elements} in {blocks} of std::deque, found from their addresses.",
    de: "{elements} in std::deque, {blocks}, aus ihren Adressen gefunden.",
  },
  noBlock: { en: "No block yet: no element.", de: "Noch kein Block: kein Element." },
  arraySummary: {
    en: "{elements} in {slots}; the block at {address}.",
    de: "{elements}, {slots}; der Block liegt bei {address}.",
  },
  lastCommands: { en: "The last commands", de: "Die letzten Befehle" },
  moved: { en: "{what} moved {elements}.", de: "{what} verschob {elements}." },
  firstBlock: { en: "A first block of {slots}.", de: "Ein erster Block: {slots}." },
  newBlock: {
    en: "It grew into a new block of {slots}.",
    de: "Er wuchs in einen neuen Block: {slots}.",
  },
  grewInPlace: {
    en: "The block grew in place to {slots}.",
    de: "Der Block wuchs an Ort und Stelle: {slots}.",
  },
  emptySlot: { en: "empty", de: "leer" },
  notShown: { en: "… {what} not shown …", de: "… {what} nicht gezeigt …" },
  slotsLabel: { en: "The slots, front to back", de: "Die Plätze, von vorn nach hinten" },
  blockAt: { en: "A block at {address}: {elements}", de: "Ein Block bei {address}: {elements}" },
  blockAtShown: {
    en: "A block at {address}: {elements} shown",
    de: "Ein Block bei {address}: {elements} gezeigt",
  },
};

// A counted noun in each language: none, one and many, {n} the number as the language writes it.
export const COUNTED = {
  element: {
    en: ["no element", "{n} element", "{n} elements"],
    de: ["kein Element", "{n} Element", "{n} Elemente"],
  },
  block: {
    en: ["no block", "{n} block", "{n} blocks"],
    de: ["kein Block", "ein Block", "{n} Blöcke"],
  },
  slot: {
    en: ["no slot", "{n} slot", "{n} slots"],
    de: ["kein Platz", "{n} Platz", "{n} Plätze"],
  },
};

let chosen = "en";

// The page's language: ?lang= in the address first, then the one chosen on an earlier visit
// (stored), then the browser's first language.
export function languageOf(search, stored, preferred) {
  const asked = new URLSearchParams(search).get("lang");
  if (LANGUAGES.includes(asked)) return asked;
  if (LANGUAGES.includes(stored)) return stored;
  return /^de\b/i.test(preferred ?? "") ? "de" : "en";
}

export function useLanguage(language) {
  if (!LANGUAGES.includes(language)) throw new Error(`the page has no language "${language}"`);
  chosen = language;
}

export const language = () => chosen;

// The text of key in the page's language, its {names} filled from values.
export function text(key, values = {}) {
  const written = TEXTS[key]?.[chosen];
  if (written === undefined) throw new Error(`the page has no text "${key}" in "${chosen}"`);
  return written.replace(/\{(\w+)\}/g, (_, name) => {
    if (!(name in values)) throw new Error(`the text "${key}" needs a value for {${name}}`);
    return String(values[name]);
  });
}

// n of a noun of COUNTED, with the number grouped as the language groups it.
export function counted(n, noun) {
  const forms = COUNTED[noun]?.[chosen];
  if (forms === undefined) throw new Error(`the page cannot count "${noun}" in "${chosen}"`);
  const form = forms[Math.min(n, 2)];
  return form.replace("{n}", n.toLocaleString(chosen));
}

// The word of an explanation from programs.json: english beside german, or an object of the two.
export function explained(entry, english = "english", german = "german") {
  const written = chosen === "de" ? entry[german] : entry[english];
  if (written === undefined) throw new Error(`an explanation lacks its ${chosen} text`);
  return written;
}
