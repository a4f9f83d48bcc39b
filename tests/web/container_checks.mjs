// What the browser test checks of the Container view: what it shows against what the program
// itself says (its show command, its report) and the containers' growth rule, never against the
// view's own arithmetic; and that a long paste is not slowed by it.
import { contrast, copiedTranscript, fail, typeLines, waitForState } from "./page_checks.mjs";

const WAIT_MS = 15000;
// A paste of many commands may take this long, with or without the view.
const PASTE_MS = 120000;

// Pastes text at the terminal, as the browser's paste does.
async function paste(page, text) {
  await page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData("text/plain", pasted);
    const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true });
    document.querySelector(".xterm-helper-textarea").dispatchEvent(event);
  }, text);
}

async function started(page, program) {
  await page.selectOption("#program", program);
  await page.click("#start");
  await waitForState(page, "reading");
}

// The view's words and the texts of its filled slots, once it shows a look.
async function shown(page) {
  await page.waitForSelector("#container:not([hidden]) .summary:not(:empty)", { timeout: WAIT_MS });
  return page.evaluate(() => ({
    summary: document.querySelector("#container .summary").textContent,
    change: document.querySelector("#container .change").textContent,
    slots: [...document.querySelectorAll("#container .slot.filled")].map((s) => s.textContent),
    empty: document.querySelectorAll("#container .slot.empty").length,
    heading: document.querySelector("#container h2").textContent,
  }));
}

// The lines of the program's last listing (its show command), from the session's transcript.
async function listed(page) {
  const transcript = await copiedTranscript(page);
  const from = transcript.lastIndexOf("show:\n");
  if (from === -1) fail("the session has no listing");
  const rest = transcript.slice(from + "show:\n".length);
  return rest.slice(0, rest.indexOf("1=push_front")).split("\n").slice(0, -1);
}

// The slots of n elements by the growth rule: a block of 10 more whenever it is full.
const slotsFor = (n) => Math.ceil(n / 10) * 10;

function expectSame(got, expected, what) {
  if (got.join("\n") !== expected.join("\n")) {
    fail(`${what}: the view shows ${JSON.stringify(got)}, the program ${JSON.stringify(expected)}`);
  }
}

function expectIncludes(text, wanted, what) {
  if (!text.includes(wanted)) fail(`${what} says "${text}", not "${wanted}"`);
}

// The colours of the view's boxes against the page: 3:1 for their borders, 4.5:1 for their text
// (on the box's own background, or the page's where it has none).
async function checkColours(page) {
  const found = await page.$$eval("#container .slot", (slots) =>
    slots.map((slot) => {
      const style = getComputedStyle(slot);
      return [slot.className, style.borderTopColor, style.color, style.backgroundColor];
    }),
  );
  const white = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  for (const [kind, border, text, own] of found) {
    const background = own === "rgba(0, 0, 0, 0)" ? white : own;
    if (contrast(border, white) < 3) fail(`a ${kind} box's border ${border} on ${white}`);
    if (contrast(text, background) < 4.5) fail(`a ${kind} box's text ${text} on ${background}`);
  }
}

// The live region of the view, changed how many times while a line is typed and not yet handed
// over: never.
async function checkQuietWhileTyping(page) {
  await page.evaluate(() => {
    window.viewChanges = 0;
    const observer = new MutationObserver(() => (window.viewChanges += 1));
    for (const region of document.querySelectorAll("#container [aria-live]")) {
      observer.observe(region, { childList: true, characterData: true, subtree: true });
    }
  });
  await page.focus(".xterm-helper-textarea");
  await page.keyboard.type("2");
  await page.waitForTimeout(300);
  if ((await page.evaluate(() => window.viewChanges)) !== 0) fail("a keystroke changed the view");
  await page.keyboard.press("Backspace");
}

// trabble6: 11 pushes at the back, then the elements in order in 20 slots; a push at the front
// then moves all 11, marked, and slides them unless the reader asks for reduced motion.
export async function checkArrayView(page) {
  await started(page, "trabble6");
  const values = Array.from({ length: 11 }, (_, i) => String(100 + i * 7));
  await typeLines(
    page,
    values.flatMap((value) => ["2", value]),
  );
  await checkQuietWhileTyping(page);
  await typeLines(page, ["7"]);
  const view = await shown(page);
  if (view.heading !== "Container") fail(`the view's heading is "${view.heading}"`);
  expectSame(view.slots, await listed(page), "the elements");
  expectIncludes(view.summary, `11 elements in ${slotsFor(11)} slots`, "the view");
  if (view.empty !== slotsFor(11) - 11) fail(`the view draws ${view.empty} empty slots`);
  await typeLines(page, ["1", "-5"]);
  const after = await shown(page);
  expectIncludes(after.change, "push_front moved 11 elements", "the view after a push_front");
  const moved = await page.$$eval("#container .slot.moved", (slots) => slots.length);
  if (moved !== 11) fail(`the view marks ${moved} slots as moved`);
  await checkColours(page);
  const animation = () =>
    page.$eval("#container .slot.moved", (slot) => getComputedStyle(slot).animationName);
  if ((await animation()) === "none") fail("the moved slots do not move");
  await page.emulateMedia({ reducedMotion: "reduce" });
  if ((await animation()) !== "none") fail("the moved slots move against prefers-reduced-motion");
  await page.emulateMedia({ reducedMotion: null });
}

// trabble9: 1,100 push_fronts in one paste, then two blocks or more and no element moved; the
// elements it draws are the first and the last 100 of the program's own listing.
export async function checkDequeView(page) {
  await started(page, "trabble9");
  const values = Array.from({ length: 1100 }, (_, i) => i);
  await paste(page, values.map((value) => `1\n${value}\n`).join(""));
  await page.waitForFunction(
    () => document.querySelector("#container .summary")?.textContent.startsWith("1,100 elements"),
    null,
    { timeout: PASTE_MS },
  );
  await waitForState(page, "reading");
  const view = await shown(page);
  const blocks = Number(/in (\d+) blocks/.exec(view.summary)?.[1]);
  if (!(blocks >= 2)) fail(`the view says "${view.summary}", not two blocks or more`);
  expectIncludes(view.change, "push_front moved no element", "the view after the paste");
  await typeLines(page, ["7"]);
  const listing = await listed(page);
  expectSame(
    (await shown(page)).slots,
    [...listing.slice(0, 100), ...listing.slice(-100)],
    "the ends",
  );
  const groups = await page.$$eval("#container .block", (found) => found.length);
  if (groups < 2) fail(`the view draws ${groups} blocks`);
}

// trabble8: two books, then both titles and authors as the program lists them.
export async function checkBookView(page) {
  await started(page, "trabble8");
  await typeLines(page, ["2", "Der Zauberberg", "Thomas Mann", "1", "M\u00e4rz", "Anna", "7"]);
  const view = await shown(page);
  expectSame(view.slots, await listed(page), "the books");
  for (const text of ["Der Zauberberg", "Thomas Mann", "M\u00e4rz", "Anna"]) {
    expectIncludes(view.slots.join(" "), text, "the view");
  }
}

// trabble7: its report opens tconarr2.h at the line it names, marked, and that line holds the
// check the report quotes.
export async function checkReportLine(page) {
  await page.selectOption("#program", "trabble7");
  await page.click("#start");
  await waitForState(page, "ended");
  const report = /Assertion failed: (.*), file (\w+), line (\d+)/.exec(
    await copiedTranscript(page),
  );
  if (!report) fail("trabble7 wrote no report");
  const [, expression, file, line] = report;
  const view = await shown(page);
  // Read from the program's memory at its stop: the new container, with no block.
  if (view.summary !== "No block yet: no element.") {
    fail(`trabble7's view at its stop says ${JSON.stringify(view.summary)}`);
  }
  await page.click("#open-report-line");
  const path = `conex/containers/${file}.h`;
  await page.waitForSelector(`#source-text[data-path="${path}"] [aria-current="location"]`, {
    timeout: WAIT_MS,
  });
  const marked = await page.evaluate(() => {
    const current = document.querySelector('#source-text [aria-current="location"]');
    return {
      text: current.textContent,
      line: [...current.parentElement.children].indexOf(current) + 1,
    };
  });
  if (marked.line !== Number(line)) fail(`line ${marked.line} is marked, not ${line}`);
  expectIncludes(marked.text, expression, `line ${line} of ${path}`);
}

// The time a paste of 10,000 commands takes trabble6, from the paste to its next wait.
async function pasteTime(page, viewOn) {
  await page.setChecked("#container-switch", viewOn);
  await started(page, "trabble6");
  const commands = Array.from({ length: 10000 }, (_, i) => `2\n${i}\n`).join("");
  const begun = Date.now();
  await paste(page, commands);
  await page.waitForFunction(
    () => document.querySelector("#status").dataset.state === "reading",
    null,
    { timeout: PASTE_MS, polling: 50 },
  );
  const took = Date.now() - begun;
  if (viewOn) {
    // A large container draws its first and last slots, and says how many it leaves out.
    const view = await shown(page);
    expectIncludes(
      view.summary,
      `10,000 elements in ${slotsFor(10000).toLocaleString("en")}`,
      "the view",
    );
    const drawn = await page.$$eval("#container .slot", (slots) => slots.length);
    if (drawn !== 200) fail(`the view draws ${drawn} slots of 10,000`);
    const left = (slotsFor(10000) - 200).toLocaleString("en");
    expectIncludes(await page.textContent("#container .gap"), `${left} slots not shown`, "the gap");
  }
  return took;
}

// The paste takes no more than 1.5 times as long with the view as without it: the better of two
// runs each, taken in turn.
export async function checkPasteSpeed(page) {
  const times = { on: [], off: [] };
  for (const viewOn of [false, true, false, true]) {
    times[viewOn ? "on" : "off"].push(await pasteTime(page, viewOn));
  }
  const [on, off] = [Math.min(...times.on), Math.min(...times.off)];
  console.log(`  10,000 pasted commands: ${on} ms with the view, ${off} ms without`);
  if (on > 1.5 * off) fail(`the paste took ${on} ms with the view, ${off} ms without it`);
}

// On a screen wide enough for 80 columns of the terminal and the view, the view stands beside
// the terminal and the menu's line of 79 characters fits on one row; on a narrower one it stands
// below the terminal.
export async function checkPlacement(page) {
  await started(page, "trabble6");
  await typeLines(page, ["2", "1"]);
  await shown(page);
  const placed = () =>
    page.evaluate(() => {
      const terminal = document.querySelector("#terminal").getBoundingClientRect();
      const view = document.querySelector("#container").getBoundingClientRect();
      const rows = [...document.querySelectorAll("#terminal .xterm-rows > div")];
      return {
        beside: view.left >= terminal.right,
        below: view.top >= terminal.bottom,
        oneRow: rows.some((row) => row.textContent.includes("7=show q=quit: ")),
      };
    });
  const wide = await placed();
  if (!wide.beside || !wide.oneRow) fail(`at 2000 pixels: ${JSON.stringify(wide)}`);
  // At 1280 pixels the source moves below the terminal, which leaves the view room beside it.
  await page.setViewportSize({ width: 1024, height: 800 });
  await page.waitForFunction(
    () => !document.querySelector("#workspace").classList.contains("container-beside"),
    null,
    { timeout: WAIT_MS },
  );
  const narrower = await placed();
  if (!narrower.below || !narrower.oneRow) fail(`at 1024 pixels: ${JSON.stringify(narrower)}`);
}

// The programs without a container show no view, after a menu program showed one.
export async function checkNoView(page) {
  await started(page, "trabble6");
  await shown(page);
  for (const program of ["lumisk1", "pelvane"]) {
    await page.selectOption("#program", program);
    await page.click("#start");
    await waitForState(page, "ended");
    if (await page.isVisible("#container")) fail(`${program} shows a container view`);
  }
}

export const containerChecks = [
  ["no container view for a program without a container", checkNoView],
  ["the container view of trabble6", checkArrayView],
  ["the container view of trabble9", checkDequeView],
  ["the container view of trabble8", checkBookView],
  ["trabble7's report opens its line", checkReportLine],
  ["a paste with and without the container view", checkPasteSpeed],
];
