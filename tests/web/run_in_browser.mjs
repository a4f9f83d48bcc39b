// Runs each of the nine programs in the page, in headless Chromium, typing its sessions through
// the keyboard, and compares the terminal's text and the exit status the page shows with what
// the native program gives for the same input at a terminal.
//   node run_in_browser.mjs --page DIR --native DIR --names FILE --modules DIR --chromium FILE
//                            --artifacts DIR [--screenshot FILE] [PROGRAM ...]
// --page: the page's folder; --native: the native programs; --names: the build's list of the
// programs (program_names), which are tested unless some are named; --modules: the node_modules
// folder that holds playwright-core; --artifacts: where a failure leaves a screenshot of the page;
// --screenshot: a picture of the page after trabble8's first session, for the README.
import { mkdirSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { parseArgs } from "node:util";
import { serve } from "../../web/serve.mjs";
import { sessionsOf } from "./sessions.mjs";
import { expectedScreen } from "./terminal_model.mjs";

const { values: options, positionals } = parseArgs({
  allowPositionals: true,
  options: Object.fromEntries(
    ["page", "native", "names", "modules", "chromium", "artifacts", "screenshot"].map((name) => [
      name,
      { type: "string" },
    ]),
  ),
});
for (const name of ["page", "native", "names", "modules", "chromium", "artifacts"]) {
  if (!options[name]) throw new Error(`run_in_browser.mjs: --${name} is missing`);
}
const SESSIONS = sessionsOf(options.names);
const { chromium } = createRequire(resolve(options.modules, "package.json"))("playwright-core");

const WAIT_MS = 15000;
const BROWSER_FLAGS = [
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// The terminal's rows, a row the terminal wrapped joined to the one before, with the blanks at
// their ends and the empty rows at the end left out.
async function screenRows(page) {
  const rows = await page.evaluate(() => {
    const buffer = window.terminal.buffer.active;
    const joined = [];
    for (let i = 0; i < buffer.length; ++i) {
      const line = buffer.getLine(i);
      const text = line.translateToString(false);
      if (line.isWrapped && joined.length > 0) joined[joined.length - 1] += text;
      else joined.push(text);
    }
    return joined;
  });
  return trimmedRows(rows);
}

function trimmedRows(rows) {
  const trimmed = rows.map((row) => row.trimEnd());
  while (trimmed.length > 0 && trimmed[trimmed.length - 1] === "") trimmed.pop();
  return trimmed;
}

async function waitForState(page, state) {
  await page.waitForSelector(`#status[data-state="${state}"]`, { timeout: WAIT_MS });
}

// Types one piece: its characters, Backspace for "\b", and Enter or Ctrl-D at its end.
async function typePiece(page, piece) {
  for (const part of piece.split(/([\b\n\x04])/)) {
    if (part === "\b") await page.keyboard.press("Backspace");
    else if (part === "\n") await page.keyboard.press("Enter");
    else if (part === "\x04") await page.keyboard.press("Control+KeyD");
    else if (part !== "") await page.keyboard.type(part);
  }
}

function firstDifference(got, expected) {
  const row = got.findIndex((text, i) => text !== expected[i]);
  const at = row === -1 ? got.length : row;
  return `row ${at + 1}: got ${JSON.stringify(got[at])}, expected ${JSON.stringify(expected[at])}`;
}

async function runSession(page, program, pieces) {
  const expected = expectedScreen(join(options.native, program), pieces);
  await page.click("#start");
  for (const piece of pieces) {
    await waitForState(page, "reading");
    await typePiece(page, piece);
  }
  await waitForState(page, "ended");
  const rows = await screenRows(page);
  const expectedRows = trimmedRows(expected.screen.split("\n"));
  if (rows.join("\n") !== expectedRows.join("\n")) {
    const difference = firstDifference(rows, expectedRows);
    throw new Error(`the terminal differs from the native program's session, ${difference}`);
  }
  const status = await page.textContent("#status");
  if (!status.startsWith(`${program} ended with exit status ${expected.status}.`)) {
    throw new Error(`the page says "${status}", the native program's status is ${expected.status}`);
  }
}

async function testProgram(browser, base, program) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 720 } });
  page.setDefaultTimeout(WAIT_MS);
  try {
    await page.goto(base);
    await waitForState(page, "idle");
    await page.selectOption("#program", program);
    for (const [i, pieces] of SESSIONS[program].entries()) {
      await runSession(page, program, pieces);
      if (i === 0 && program === "trabble8" && options.screenshot) {
        await page.screenshot({ path: options.screenshot });
      }
    }
    console.log(`ok ${program}`);
    return true;
  } catch (error) {
    mkdirSync(options.artifacts, { recursive: true });
    const picture = join(options.artifacts, `${program}.png`);
    await page.screenshot({ path: picture, fullPage: true }).catch(() => {});
    console.log(`FAILED ${program}: ${error.message}\n  the page as it was: ${picture}`);
    return false;
  } finally {
    await page.close();
  }
}

const server = await serve(options.page);
const browser = await chromium.launch({ executablePath: options.chromium, args: BROWSER_FLAGS });
let failed = 0;
try {
  const base = `http://127.0.0.1:${server.address().port}/`;
  for (const program of positionals.length > 0 ? positionals : Object.keys(SESSIONS)) {
    if (!(await testProgram(browser, base, program))) ++failed;
  }
} finally {
  await browser.close();
  server.close();
}
process.exitCode = failed === 0 ? 0 : 1;
