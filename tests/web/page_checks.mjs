// What the browser test checks of the page beyond the programs' sessions: the sources it shows,
// the copies of a session, the colour of standard error, a character that cannot be typed, the
// keyboard's way through the page, and axe-core's accessibility rules.
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const TREE = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const WAIT_MS = 15000;

const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());
const setClipboard = (page, text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);

// What the clipboard holds once it holds something other than before.
async function clipboardOtherThan(page, before) {
  for (const end = Date.now() + WAIT_MS; Date.now() < end;) {
    const text = await clipboard(page);
    if (text !== before) return text;
    await page.waitForTimeout(20);
  }
  return fail(`the clipboard still holds ${JSON.stringify(before)}`);
}

// The session as the page's "Copy transcript" button puts it on the clipboard.
export async function copiedTranscript(page) {
  await setClipboard(page, "");
  await page.click("#copy-transcript");
  return clipboardOtherThan(page, "");
}

// Text as rows, with the blanks at their ends and the empty rows at the end left out.
export function trimmedRows(text) {
  const trimmed = text.split("\n").map((row) => row.trimEnd());
  while (trimmed.length > 0 && trimmed[trimmed.length - 1] === "") trimmed.pop();
  return trimmed;
}

export function fail(message) {
  throw new Error(message);
}

// Once the status line says the page is in state (reading, running, ended, ...).
export const waitForState = (page, state, timeout = WAIT_MS) =>
  page.waitForSelector(`#status[data-state="${state}"]`, { timeout });

// Types lines at the terminal (focused anew: a copy of the transcript moves the focus to its
// button), each once the program waits for input, then waits for the next read.
export async function typeLines(page, lines) {
  await page.focus(".xterm-helper-textarea");
  for (const line of lines) {
    await waitForState(page, "reading");
    await page.keyboard.type(line);
    await page.keyboard.press("Enter");
  }
  await waitForState(page, "reading");
}

// Each file the page shows for the program equals the file in the tree, byte for byte; the list
// begins with the entry file and holds every file of the tree that the entry file includes. The
// explanations beside them are the program's.
export async function checkSources(page, program) {
  const about = await page.textContent("#about-heading");
  if (!about.startsWith(`${program}: `)) fail(`the page explains "${about}" for ${program}`);
  await page.waitForFunction(
    (wanted) => document.querySelector("#source-intro").textContent.includes(` ${wanted} `),
    program,
    { timeout: WAIT_MS },
  );
  const paths = await page.$$eval("#source-file option", (options) => options.map((o) => o.value));
  if (!paths[0]?.startsWith("programs/")) {
    fail(`the source's first file is ${paths[0]}, not the entry file of ${program}`);
  }
  const entry = readFileSync(join(TREE, paths[0]), "latin1");
  for (const [, included] of entry.matchAll(/^#include "([^"]+)"/gm)) {
    if (!paths.includes(included)) fail(`${paths[0]} includes ${included}, which is not shown`);
  }
  for (const path of paths) {
    await page.selectOption("#source-file", path);
    await page.waitForSelector(`#source-text[data-path="${path}"]`, { timeout: WAIT_MS });
    const shown = await page.textContent("#source-text code");
    if (!Buffer.from(shown, "utf8").equals(readFileSync(join(TREE, path)))) {
      fail(`the page's copy of ${path} differs from the file in the tree`);
    }
  }
  return paths.length;
}

// A short session that fits the terminal, selected with the mouse and copied with
// Ctrl-Shift-C: the selection's copy is the screen's text, and the transcript's copy equals it.
// Cmd-C copies the same; Ctrl-C copies nothing.
export async function checkCopies(page) {
  await page.selectOption("#program", "trabble6");
  await page.click("#start");
  for (const key of ["1", "5", "7"]) {
    await page.waitForSelector('#status[data-state="reading"]', { timeout: WAIT_MS });
    await page.keyboard.type(key);
    await page.keyboard.press("Enter");
  }
  await page.waitForSelector('#status[data-state="reading"]', { timeout: WAIT_MS });
  const box = await page.locator("#terminal .xterm-screen").boundingBox();
  await page.mouse.move(box.x + 2, box.y + 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width - 2, box.y + box.height - 2, { steps: 5 });
  await page.mouse.up();
  await setClipboard(page, "nothing");
  await page.keyboard.press("Control+Shift+KeyC");
  const selection = trimmedRows(await clipboardOtherThan(page, "nothing"));
  await setClipboard(page, "nothing");
  await page.keyboard.press("Meta+KeyC");
  if (trimmedRows(await clipboardOtherThan(page, "nothing")).join("\n") !== selection.join("\n")) {
    fail("Cmd-C copies another text than Ctrl-Shift-C");
  }
  await setClipboard(page, "nothing");
  await page.keyboard.press("Control+KeyC");
  await page.waitForTimeout(200);
  if ((await clipboard(page)) !== "nothing") {
    fail("Ctrl-C copied the selection; it is a key of the terminal");
  }
  const transcript = trimmedRows(await copiedTranscript(page));
  if (selection.join("\n") !== transcript.join("\n")) {
    fail(
      `the transcript differs from the screen:\n${transcript.join("\n")}\n` +
        `the screen's text:\n${selection.join("\n")}`,
    );
  }
  if (transcript.length !== 6 || transcript[3] !== "show:" || transcript[4] !== "5") {
    fail(`the selection did not cover the session: ${JSON.stringify(transcript)}`);
  }
}

// The page on a host that is not a secure context (plain http, not this machine), where the
// browser gives it no clipboard: Copy transcript and Ctrl-Shift-C copy all the same, through a
// selection, and say so. The clipboard is read by a page of the secure origin secureBase.
export async function checkCopiesWithoutClipboard(page, insecureBase, secureBase) {
  await page.goto(`${insecureBase}?program=trabble6`);
  await page.waitForSelector('#status[data-state="reading"]', { timeout: WAIT_MS });
  if (await page.evaluate(() => isSecureContext || navigator.clipboard !== undefined)) {
    fail(`${insecureBase} is a secure context: the check needs one that is not`);
  }
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  const reader = await page.context().newPage();
  try {
    await reader.goto(secureBase);
    await setClipboard(reader, "nothing");
    await page.click("#copy-transcript");
    await page.waitForFunction(
      () => document.querySelector("#notice").textContent.startsWith("Copied the transcript"),
      null,
      { timeout: WAIT_MS },
    );
    const transcript = await clipboardOtherThan(reader, "nothing");
    if (!transcript.includes("1=push_front")) fail(`the transcript copied is ${transcript}`);
    await setClipboard(reader, "nothing");
    const box = await page.locator("#terminal .xterm-screen").boundingBox();
    await page.mouse.move(box.x + 2, box.y + 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width - 2, box.y + box.height - 2, { steps: 5 });
    await page.mouse.up();
    await page.keyboard.press("Control+Shift+KeyC");
    const selection = await clipboardOtherThan(reader, "nothing");
    if (trimmedRows(selection).join("\n") !== trimmedRows(transcript).join("\n")) {
      fail(`the selection copied is ${JSON.stringify(selection)}`);
    }
    await expectNotice(page, "Copied the selection.");
  } finally {
    await reader.close();
  }
  if (errors.length > 0) fail(`the page threw: ${errors.join("; ")}`);
}

async function expectNotice(page, text) {
  const notice = await page.textContent("#notice");
  if (notice !== text) fail(`the line under the terminal says "${notice}", not "${text}"`);
}

// The relative luminance of an rgb() colour, as WCAG defines it.
function luminance(colour) {
  const [r, g, b] = colour
    .match(/\d+(\.\d+)?/g)
    .slice(0, 3)
    .map((channel) => {
      const c = Number(channel) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

export function contrast(one, other) {
  const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// The colour of the characters of the first row that holds text, once the terminal draws it, and
// the terminal's background.
async function colours(page, text) {
  const found = await page.waitForFunction(
    (wanted) => {
      const rows = [...document.querySelectorAll("#terminal .xterm-rows > div")];
      const row = rows.find((candidate) => candidate.textContent.includes(wanted));
      const span = row && [...row.querySelectorAll("span")].find((s) => s.textContent.trim());
      const background = getComputedStyle(document.querySelector("#terminal .xterm-viewport"));
      return span && { text: getComputedStyle(span).color, background: background.backgroundColor };
    },
    text,
    { timeout: WAIT_MS },
  );
  return found.jsonValue();
}

// trabble7's report on standard error is drawn in a colour of its own, which keeps AA contrast
// (4.5:1) against the terminal's background; standard output is not. The scrollbar of a session
// longer than the terminal keeps 3:1, AA for a control.
export async function checkColours(page) {
  await page.selectOption("#program", "trabble7");
  await page.click("#start");
  await page.waitForSelector('#status[data-state="ended"]', { timeout: WAIT_MS });
  const report = await colours(page, "Assertion failed: count != 0");
  await page.selectOption("#program", "trabble6");
  await page.click("#start");
  await page.waitForSelector('#status[data-state="reading"]', { timeout: WAIT_MS });
  const menu = await colours(page, "1=push_front");
  if (report.text === menu.text) {
    fail(`standard error shows in the colour of standard output, ${menu.text}`);
  }
  for (const [what, { text, background }] of [
    ["standard error", report],
    ["standard output", menu],
  ]) {
    const ratio = contrast(text, background);
    if (ratio < 4.5)
      fail(`${what}, ${text} on ${background}, has a contrast of ${ratio.toFixed(2)}`);
  }
  const rows = await page.evaluate(() => document.querySelectorAll(".xterm-rows > div").length);
  for (let i = 0; i < rows; ++i) {
    await page.waitForSelector('#status[data-state="reading"]', { timeout: WAIT_MS });
    await page.keyboard.type("7");
    await page.keyboard.press("Enter");
  }
  const slider = await page.waitForFunction(
    () => {
      const shown = document.querySelector("#terminal .scrollbar.vertical.visible .slider");
      const drawn = shown && shown.getBoundingClientRect().height > 0;
      return drawn && getComputedStyle(shown).backgroundColor;
    },
    null,
    { timeout: WAIT_MS },
  );
  const ratio = contrast(await slider.jsonValue(), menu.background);
  if (ratio < 3) fail(`the scrollbar has a contrast of ${ratio.toFixed(2)} on the terminal`);
}

// "€" typed at the menu: the line stays as it was, the terminal flashes, and the status area says
// why in one line.
export async function checkRefusedCharacter(page) {
  await page.selectOption("#program", "trabble6");
  await page.click("#start");
  await page.waitForSelector('#status[data-state="reading"]', { timeout: WAIT_MS });
  await page.evaluate(() => {
    window.flashes = 0;
    new MutationObserver(() => {
      if (document.querySelector("#terminal").classList.contains("flash")) window.flashes += 1;
    }).observe(document.querySelector("#terminal"), { attributes: true });
  });
  await page.keyboard.type("1\u20ac");
  await page.waitForFunction(() => window.flashes > 0, null, { timeout: WAIT_MS });
  const notice = await page.textContent("#notice");
  if (notice !== "\u20ac cannot be typed: the programs read ISO-8859-1") {
    fail(`the status area says "${notice}" for a typed \u20ac`);
  }
  await page.keyboard.press("Enter");
  await page.waitForSelector('#status[data-state="reading"]', { timeout: WAIT_MS });
  const rows = trimmedRows(await copiedTranscript(page));
  if (!rows.at(-2)?.endsWith("q=quit: 1") || rows.at(-1) !== "push_front, int-Zahl:") {
    fail(`after "1\u20ac" and Enter the session is ${JSON.stringify(rows.slice(-2))}`);
  }
}

// Escape leaves the terminal; Tab then goes through the controls and on to the source.
export async function checkKeyboardPath(page) {
  await page.selectOption("#program", "trabble6");
  await page.click("#start");
  await page.waitForSelector('#status[data-state="reading"]', { timeout: WAIT_MS });
  await page.keyboard.press("Escape");
  const reached = [];
  for (let i = 0; i < 13; ++i) {
    await page.keyboard.press("Tab");
    reached.push(await page.evaluate(() => document.activeElement.id));
  }
  const expected = [
    "program",
    "start",
    "copy-link",
    "end-of-input",
    "copy-transcript",
    "download-transcript",
    "smaller-text",
    "larger-text",
    "screen-reader",
    "container-switch",
    "language",
    "source-file",
    "source-text",
  ];
  if (reached.join(" ") !== expected.join(" ")) {
    fail(`Escape then Tab reaches ${reached.join(", ")}; expected ${expected.join(", ")}`);
  }
  for (let i = 0; i < 4; ++i) await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Space");
  if (!(await page.isChecked("#screen-reader"))) fail("the screen-reader switch did not turn on");
  await page.waitForSelector("#terminal .xterm-accessibility-tree", { timeout: WAIT_MS });
}

// axe-core finds nothing against the page as it is now.
export async function checkAccessibility(page, axeFile, when) {
  if (!(await page.evaluate(() => "axe" in window))) await page.addScriptTag({ path: axeFile });
  const violations = await page.evaluate(async () => {
    const { violations: found } = await window.axe.run(document);
    return found.map((v) => `${v.id} (${v.nodes.map((node) => node.target.join(" ")).join("; ")})`);
  });
  if (violations.length > 0) fail(`axe-core, ${when}: ${violations.join(", ")}`);
}

// On a narrow screen the terminal and the source take turns, the controls stay, and Start shows
// the terminal again.
export async function checkViews(page) {
  const shown = () =>
    page.evaluate(() =>
      ["#terminal", "#source-text", "#program", "#about"].filter(
        (selector) => document.querySelector(selector).getBoundingClientRect().height > 0,
      ),
    );
  const expect = async (view, expected) => {
    const got = (await shown()).join(" ");
    if (got !== expected.join(" "))
      fail(`the ${view} view shows ${got}, not ${expected.join(" ")}`);
  };
  await expect("terminal", ["#terminal", "#program", "#about"]);
  await page.click("#show-source");
  await page.waitForSelector("#source-text[data-path]", { timeout: WAIT_MS });
  await expect("source", ["#source-text", "#program"]);
  await page.click("#start");
  await page.waitForSelector('#status[data-state="reading"]', { timeout: WAIT_MS });
  await expect("terminal", ["#terminal", "#program", "#about"]);
}
