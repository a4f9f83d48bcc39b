// What the browser test checks of the page as a class uses it: the menu line on one row of the
// terminal at a desktop's widths and every text size, the source beside the terminal only where
// it still fits, the text size kept for the next visit, the first Tab, and the texts about the
// programs' input and exit statuses, the transcript downloaded and printed, another program
// chosen while one runs, and a session in a link, run whole or a line at a time.
import { readFileSync } from "node:fs";
import { copiedTranscript, fail, waitForState } from "./page_checks.mjs";

const WAIT_MS = 15000;

// The terminal's rows as the page draws them.
const drawnRows = (page) =>
  page.$$eval("#terminal .xterm-rows > div", (rows) => rows.map((row) => row.textContent));

// The text size shown, and whether A+ still offers a larger one.
async function sizeState(page) {
  return page.evaluate(() => ({
    size: document.querySelector("#text-size-shown").textContent,
    terminal: parseFloat(getComputedStyle(document.querySelector(".xterm-rows")).fontSize),
    source: parseFloat(getComputedStyle(document.querySelector("#source-text")).fontSize),
    largest: document.querySelector("#larger-text").disabled,
    smallest: document.querySelector("#smaller-text").disabled,
  }));
}

// Where the source stands against the terminal: "beside", "below" or "hidden".
async function sourcePlace(page) {
  return page.evaluate(() => {
    const terminal = document.querySelector("#terminal").getBoundingClientRect();
    const source = document.querySelector("#source").getBoundingClientRect();
    if (source.height === 0) return "hidden";
    if (source.left >= terminal.right) return "beside";
    return source.top >= terminal.bottom ? "below" : "overlapping";
  });
}

// At each width, trabble6's menu line stands on one row at every text size that the page
// offers, from the smallest up; the source stands beside the terminal where the terminal keeps
// 80 columns there, below it otherwise, and the page never scrolls sideways. At 15 px, the size a
// page opens at, the source stands where expected ("beside" or "below").
export async function checkMenuOnOneRow(page, url, width, expected) {
  await page.setViewportSize({ width, height: 800 });
  await page.goto(url);
  await waitForState(page, "idle");
  while (!(await sizeState(page)).smallest) await page.click("#smaller-text");
  await page.selectOption("#program", "trabble6");
  const places = [];
  for (;;) {
    await page.click("#start");
    await waitForState(page, "reading");
    const { size, largest } = await sizeState(page);
    // The rows are drawn at the next frame after the terminal takes the text.
    await page.waitForFunction(
      () => document.querySelector("#terminal .xterm-rows").textContent.includes("quit"),
      null,
      { timeout: WAIT_MS },
    );
    const rows = await drawnRows(page);
    const menu = rows.find((row) => row.includes("1=push_front"));
    if (!menu?.includes("q=quit:")) {
      fail(`at ${width} px and ${size} the menu wraps: ${JSON.stringify(menu)}`);
    }
    const place = await sourcePlace(page);
    const scroll = await page.evaluate(() => document.documentElement.scrollWidth);
    if (scroll > width) fail(`at ${width} px and ${size} the page is ${scroll} px wide`);
    if (place !== "beside" && place !== "below") fail(`at ${width} px the source is ${place}`);
    places.push(`${size} ${place}`);
    if (largest) break;
    await page.click("#larger-text");
  }
  if (!places.includes(`15 px ${expected}`)) {
    fail(`at ${width} px the source stands: ${places.join(", ")}; at 15 px expected ${expected}`);
  }
}

// A+ and A- change the terminal's text and the source's; Alt and plus or minus do so inside the
// terminal too, where the programs never see them; the size is kept for the next visit.
export async function checkTextSize(page, url) {
  await page.goto(url);
  await waitForState(page, "idle");
  const first = await sizeState(page);
  if (first.size !== "15 px" || first.terminal !== 15) {
    fail(`the page opens at ${first.size}, its terminal at ${first.terminal} px`);
  }
  await page.click("#larger-text");
  const larger = await sizeState(page);
  if (larger.size !== "17 px" || larger.terminal !== 17 || !(larger.source > first.source)) {
    fail(`A+ gives ${JSON.stringify(larger)} after ${JSON.stringify(first)}`);
  }
  await page.selectOption("#program", "trabble6");
  await page.click("#start");
  await waitForState(page, "reading");
  await page.keyboard.press("Alt+Equal");
  await page.keyboard.press("Alt+Equal");
  await page.keyboard.press("Alt+Minus");
  const keyed = await sizeState(page);
  if (keyed.size !== "20 px" || keyed.terminal !== 20) {
    fail(`Alt+=, Alt+= and Alt+- from 17 px give ${keyed.size}`);
  }
  // The keys typed nothing: Enter hands over an empty line, which the menu rejects once.
  await page.keyboard.press("Enter");
  await page.waitForFunction(
    () => document.querySelector("#terminal .xterm-rows").textContent.includes("Zeichen"),
    null,
    { timeout: WAIT_MS },
  );
  const rows = (await drawnRows(page)).map((row) => row.trimEnd()).filter(Boolean);
  if (rows[1] !== "unerlaubtes Zeichen") fail(`the keys typed: ${JSON.stringify(rows)}`);
  // The address names trabble6 now, which the page starts.
  await page.reload();
  await waitForState(page, "reading");
  const kept = await sizeState(page);
  if (kept.size !== "20 px" || kept.terminal !== 20)
    fail(`after a reload the size is ${kept.size}`);
  while (!(await sizeState(page)).smallest) await page.click("#smaller-text");
  if ((await sizeState(page)).size !== "13 px") fail("A- does not stop at 13 px");
}

// From load, with no program running, Tab goes past the keys' summary to the chooser, not into
// the terminal.
export async function checkFirstTab(page, url) {
  await page.goto(url);
  await waitForState(page, "idle");
  const reached = [];
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.press("Tab");
    reached.push(
      await page.evaluate(() => document.activeElement.id || document.activeElement.className),
    );
  }
  if (reached.join(" ") !== " program") {
    fail(
      `the first two presses of Tab reach "${reached.join('", "')}", not the summary and chooser`,
    );
  }
}

// What the page says of an integer entry and of status 1 agrees with what the programs do.
export async function checkProgramTexts(page, url) {
  await page.goto(url);
  await waitForState(page, "idle");
  const statusOne = async (program) => {
    await page.selectOption("#program", program);
    await page.waitForFunction(
      (wanted) => document.querySelector("#about-heading")?.textContent.startsWith(`${wanted}:`),
      program,
      { timeout: WAIT_MS },
    );
    return page.evaluate(() => {
      const terms = [...document.querySelectorAll("#about .statuses dt")];
      return terms.find((term) => term.textContent === "1")?.nextElementSibling.textContent;
    });
  };
  for (const program of ["lumisk1", "lumisk2", "lumisk3", "pelvane"]) {
    const text = await statusOne(program);
    if (!text || /container|read|input/i.test(text)) {
      fail(`status 1 of ${program}, which reads nothing and has no container, says "${text}"`);
    }
  }
  if (!/Out Of Memory/.test(await statusOne("trabble6"))) fail("trabble6's status 1 lost its text");
  const entry = await page.evaluate(() => {
    const rows = [...document.querySelectorAll("#about tbody tr")];
    return rows.find((row) => row.cells[0].textContent === "int-Zahl: ")?.cells[1].textContent;
  });
  if (!entry?.includes("12abc stores 12") || !entry.includes("an empty line gets no new prompt")) {
    fail(`the int-Zahl entry says "${entry}"`);
  }
}

// trabble8's session, longer than the terminal's 24 rows, with "ä" (0xE4) in an author.
export const KEPT_SESSION = [
  "2\n",
  "Der Zauberberg\n",
  "Anna M\u00e4rz\n",
  ...Array(12).fill("7\n"),
  "q\n",
];

// Each piece typed once the program waits for it.
async function typeLines(page, pieces) {
  for (const piece of pieces) {
    await waitForState(page, "reading");
    await page.keyboard.type(piece.slice(0, -1));
    await page.keyboard.press("Enter");
  }
}

// The transcript that "Download transcript" saves, with its file's name.
async function downloaded(page) {
  const [download] = await Promise.all([
    page.waitForEvent("download", { timeout: WAIT_MS }),
    page.click("#download-transcript"),
  ]);
  return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
}

// "Download transcript" saves the whole session as the native program gives it, in UTF-8, each
// line with its line end (the last prompt's too), then an empty line and how the run ended; the
// printout holds the same text under the program's name while the browser prints, and the page
// prints nothing else. expected: the native session of trabble8 for KEPT_SESSION, and of
// trabble6 whose input ends at once.
export async function checkKeptSession(page, url, expected, ended) {
  await page.goto(url);
  await waitForState(page, "idle");
  await page.click("#start");
  await waitForState(page, "reading");
  await page.keyboard.press("Control+KeyD");
  await waitForState(page, "ended");
  const short = await downloaded(page);
  const shortFile = `${ended.screen}\n\ntrabble6 ended with exit status ${ended.status}.\n`;
  if (short.name !== "trabble6-transcript.txt" || !short.bytes.equals(Buffer.from(shortFile))) {
    fail(`the transcript downloads as ${short.name}: ${JSON.stringify(short.bytes.toString())}`);
  }
  await page.selectOption("#program", "trabble8");
  await page.click("#start");
  await typeLines(page, KEPT_SESSION);
  await waitForState(page, "ended");
  const file = `${expected.screen}\ntrabble8 ended with exit status ${expected.status}.\n`;
  const { name, bytes } = await downloaded(page);
  if (name !== "trabble8-transcript.txt") fail(`the transcript downloads as ${name}`);
  if (!bytes.equals(Buffer.from(file, "utf8"))) {
    fail(`the downloaded transcript is ${JSON.stringify(bytes.toString("utf8").slice(-300))}`);
  }
  if (!bytes.includes(Buffer.from("M\u00e4rz", "utf8"))) fail("März is not saved in UTF-8");
  await page.evaluate(() => dispatchEvent(new Event("beforeprint")));
  await page.emulateMedia({ media: "print" });
  const printed = await page.evaluate(() => document.body.innerText);
  const heading = "The session of trabble8\n";
  if (!printed.startsWith(heading) || !printed.includes(file.trimEnd())) {
    fail(`the page prints ${JSON.stringify(printed.slice(0, 300))}`);
  }
  if (printed.includes("A first session")) fail("the printout holds the rest of the page");
  await page.evaluate(() => dispatchEvent(new Event("afterprint")));
  await page.emulateMedia({ media: "screen" });
  if ((await page.textContent("#printout")) !== "") fail("the printout stays in the page");
}

// The program, the explanation and the source that the page shows, and the address's program.
async function shownProgram(page) {
  return page.evaluate(() => ({
    about: document.querySelector("#about-heading")?.textContent.split(":")[0],
    address: new URL(location.href).searchParams.get("program"),
  }));
}

async function expectShown(page, program, when) {
  await page.waitForFunction(
    (wanted) => document.querySelector("#source-intro").textContent.includes(` ${wanted} `),
    program,
    { timeout: WAIT_MS },
  );
  const { about, address } = await shownProgram(page);
  if (about !== program || address !== program) {
    fail(`${when} the page explains ${about}, with ?program=${address}; expected ${program}`);
  }
}

// Another program chosen while one runs: the running one keeps the explanation, the source and
// the address, and its input, and the status area says that Start stops it; Start then shows
// the chosen one. Once no program runs, a choice shows its program at once.
export async function checkSwitchWhileRunning(page, url) {
  await page.goto(url);
  await waitForState(page, "idle");
  await page.click("#start");
  await waitForState(page, "reading");
  await page.selectOption("#program", "trabble9");
  await expectShown(page, "trabble6", "with trabble6 running and trabble9 chosen,");
  const notice = await page.textContent("#notice");
  if (notice !== "trabble6 runs on, and the page shows it: Start stops it and runs trabble9.") {
    fail(`with trabble6 running and trabble9 chosen the page says "${notice}"`);
  }
  await typeLines(page, ["1\n", "5\n", "7\n"]);
  await waitForState(page, "reading");
  const status = await page.textContent("#status");
  if (status !== "trabble6 is waiting for input") fail(`the status says "${status}"`);
  await page.click("#start");
  await waitForState(page, "reading");
  await expectShown(page, "trabble9", "after Start");
  if ((await page.textContent("#notice")) !== "") fail("the notice stays after Start");
  await typeLines(page, ["q\n"]);
  await waitForState(page, "ended");
  await page.selectOption("#program", "trabble4");
  await expectShown(page, "trabble4", "once trabble9 has ended and trabble4 is chosen,");
}

// A session of trabble6 that a link carries: each line typed, and a Ctrl-D at the end.
export const LINKED_SESSION = ["1\n", "5\n", "2\n", "-7\n", "7\n", "\x04"];

const shownPieces = (page) =>
  page.$$eval("#session-input li", (items) => items.map((i) => i.textContent));
const markedPiece = (page) =>
  page.$$eval("#session-input li", (items) => items.findIndex((i) => i.ariaCurrent === "step"));

// A link with an input opens its program with the input shown, and starts nothing; Run again
// hands it over a line each time the program asks, which gives the native program's session;
// Start and then Next line hand it over one line at a press. "Copy link to this session" gives
// the link back, and a run typed by hand is what Run again runs next.
export async function checkLinkedSession(page, url, expected) {
  const text = LINKED_SESSION.join("");
  const link = `${url}?program=trabble6#input=${encodeURIComponent(text)}`;
  await page.goto(link);
  await waitForState(page, "idle");
  const shown = await shownPieces(page);
  const wanted = ["1", "5", "2", "-7", "7", "(Ctrl-D: the end of the input)"];
  if (shown.join("|") !== wanted.join("|")) fail(`the link's input shows as ${shown.join("|")}`);
  if (!(await page.isDisabled("#copy-transcript"))) fail("the link started its program");
  await page.click("#run-again");
  await waitForState(page, "ended");
  const copied = await copiedTranscript(page);
  if (copied !== expected.screen) fail(`Run again gives ${JSON.stringify(copied)}`);
  await page.click("#start");
  for (let step = 0; step < 3; ++step) {
    await waitForState(page, "reading");
    if ((await markedPiece(page)) !== step) fail(`before Next line ${step + 1} another is marked`);
    await page.click("#next-line");
  }
  await waitForState(page, "reading");
  const stepped = await copiedTranscript(page);
  const prefix = expected.screen.slice(0, expected.screen.indexOf("int-Zahl: ", 100) + 10);
  if (stepped !== prefix) fail(`three presses of Next line give ${JSON.stringify(stepped)}`);
  await page.evaluate(() => navigator.clipboard.writeText(""));
  await page.click("#copy-link");
  const copiedLink = await page.waitForFunction(
    () => navigator.clipboard.readText().then((t) => t || false),
    null,
    { timeout: WAIT_MS },
  );
  if ((await copiedLink.jsonValue()) !== link)
    fail(`the link copied is ${await copiedLink.jsonValue()}`);
  // Typed by hand: 1, 8 and q, which Run again then runs.
  await page.click("#start");
  await typeLines(page, ["1\n", "8\n", "q\n"]);
  await waitForState(page, "ended");
  const typed = await copiedTranscript(page);
  const pieces = await shownPieces(page);
  if (pieces.join("|") !== "1|8|q") fail(`after a run typed by hand the input is ${pieces}`);
  await page.click("#run-again");
  await waitForState(page, "ended");
  if ((await copiedTranscript(page)) !== typed) fail("Run again does not repeat the typed run");
}

// A link whose input is longer than 16 KiB: the page says so, shows no input, and starts
// nothing.
export async function checkTooLongLink(page, url) {
  await page.goto(`${url}?program=trabble6#input=${"a".repeat(16 * 1024 + 1)}`);
  await waitForState(page, "idle");
  const notice = await page.textContent("#notice");
  if (!notice.includes("16385 characters long, more than the 16384")) {
    fail(`for a link of 16385 characters the page says "${notice}"`);
  }
  if (await page.isVisible("#session-input")) fail("the too long input is shown");
  if (!(await page.isDisabled("#copy-transcript"))) fail("the link started its program");
}

// What a phone shows, at 390 by 844 pixels on a touch screen: the paragraph of a keyboard's keys
// folded away, the status line above the terminal, the explanation a tap away in a view of its
// own, no view wider than the screen (the source's file chooser included), and every control a
// target of 44 by 44 pixels.
export async function checkPhone(page, url) {
  await page.goto(url);
  await waitForState(page, "idle");
  if (await page.isVisible("#keys")) fail("the keys' paragraph is open on a touch screen");
  const tops = await page.evaluate(() =>
    ["#status", "#terminal"].map((s) => document.querySelector(s).getBoundingClientRect().top),
  );
  if (!(tops[0] < tops[1]))
    fail(`the status line stands at ${tops[0]}, the terminal at ${tops[1]}`);
  await page.tap("#show-about");
  const about = await page.locator("#about").boundingBox();
  if (!about || about.y >= 844 || (await page.isVisible("#terminal"))) {
    fail(`the About view shows the explanation at ${JSON.stringify(about)}`);
  }
  await page.tap("#show-source");
  for (const program of ["trabble6", "trabble8"]) {
    await page.selectOption("#program", program);
    await page.waitForFunction(
      (wanted) => document.querySelector("#source-intro").textContent.includes(` ${wanted} `),
      program,
      { timeout: WAIT_MS },
    );
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    if (wide > 390) fail(`the Source view of ${program} is ${wide} pixels wide`);
  }
  await page.tap("#show-terminal");
  const small = await page.evaluate(() =>
    [...document.querySelectorAll("button, select, summary, label.switch")]
      .map((control) => [control.id || control.textContent.trim(), control.getBoundingClientRect()])
      .filter(([, box]) => box.width > 0 && (box.width < 44 || box.height < 44))
      .map(([name, box]) => `${name} ${Math.round(box.width)}x${Math.round(box.height)}`),
  );
  if (small.length > 0) fail(`targets smaller than 44 pixels: ${small.join(", ")}`);
}

// Run before the page's scripts: a visual viewport whose height the test sets, as a phone's
// keyboard does when it opens.
export const KEYBOARD_VIEWPORT = `
  const viewport = new EventTarget();
  Object.assign(viewport, { height: innerHeight, offsetTop: 0 });
  Object.defineProperty(window, "visualViewport", { value: viewport });
  window.openKeyboard = (height) => {
    viewport.height = innerHeight - height;
    viewport.dispatchEvent(new Event("resize"));
  };`;

// With the phone's keyboard open over the lower 400 pixels, the End-of-input button stands above
// it, and a tap on it still ends the input; closed again, the button is back in the page.
export async function checkAboveKeyboard(page, url) {
  await page.goto(url);
  await waitForState(page, "idle");
  await page.selectOption("#program", "trabble6");
  await page.tap("#start");
  await waitForState(page, "reading");
  await page.evaluate(() => window.openKeyboard(400));
  const box = await page.locator("#end-of-input").boundingBox();
  const height = await page.evaluate(() => innerHeight);
  if (!box || box.y + box.height > height - 400 || box.y < 0) {
    fail(`with the keyboard open the End-of-input button is at ${JSON.stringify(box)}`);
  }
  await page.tap("#end-of-input");
  await waitForState(page, "ended");
  await page.evaluate(() => window.openKeyboard(0));
  const placed = await page.evaluate(
    () => getComputedStyle(document.querySelector("#end-of-input")).position,
  );
  if (placed === "fixed") fail("the End-of-input button stays fixed with the keyboard closed");
}
