// Runs the nine programs in the page, in headless Chromium, typing their sessions through the
// keyboard, and compares the session that the page copies as its transcript and the exit status
// it shows with what the native program gives for the same input at a terminal. A suite picks
// how the page is reached, or what else of it is checked:
//   jspi        each program's sessions, the page served with no special header, so that a
//               read waits through JSPI;
//   fallback    the same, served cross-origin isolated, with JSPI taken from the browser before
//               the page's scripts run, so that a read waits on shared memory; and the sentence
//               that says why nothing runs when neither way is there;
//   everywhere  a reload with the server stopped after one visit, the page in one file from
//               file://, ?program=NAME links (a long unknown name on a phone's screen too), a
//               phone's screen, Start during a long listing, a module that cannot be
//               instantiated, and explanations that hold markup;
//   learner     what the page gives beside the terminal (page_checks.mjs): the sources, the
//               copies of a session, standard error's colour, a character that cannot be typed,
//               the keyboard alone, and axe-core's rules on a wide screen and a phone's;
//   classroom   what a class uses (classroom_checks.mjs), served and from file://: the menu on
//               one row at a desktop's widths and text sizes, the text size kept, the first Tab,
//               the transcript downloaded and printed, another program chosen while one runs, a
//               session in a link, run whole or a line at a time, a phone's views, and the page
//               in German (german_checks.mjs).
//   node run_in_browser.mjs --suite SUITE --page DIR --native DIR --names FILE --modules DIR
//                            --chromium FILE --artifacts DIR [--screenshots DIR] [PROGRAM ...]
// --page: the page's folder; --native: the native programs; --names: the build's list of the
// programs (program_names); --modules: the node_modules folder that holds playwright-core and
// axe-core; --artifacts: where a failure leaves a picture of the page; --screenshots: where the
// learner suite leaves pictures of the page during a session of trabble8, on a wide screen
// (web-page.png) and on a phone's (web-page-phone.png), and of the page in English and German
// during a session of trabble6 (web-page-en.png, web-page-de.png, and the same with -phone).
// PROGRAM ...: the programs of the jspi and fallback suites (all the build's by default).
import { spawnSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";
import { serve } from "../../web/serve.mjs";
import {
  checkAccessibility,
  checkCopies,
  checkCopiesWithoutClipboard,
  checkColours,
  checkKeyboardPath,
  checkRefusedCharacter,
  checkSources,
  checkViews,
  copiedTranscript,
  trimmedRows,
  waitForState,
} from "./page_checks.mjs";
import {
  checkArrayView,
  checkBookView,
  checkDequeView,
  checkPlacement,
  checkReportLine,
  containerChecks,
} from "./container_checks.mjs";
import {
  checkAboveKeyboard,
  checkFirstTab,
  checkKeptSession,
  checkLinkedSession,
  checkPhone,
  checkTooLongLink,
  KEPT_SESSION,
  KEYBOARD_VIEWPORT,
  LINKED_SESSION,
  checkMenuOnOneRow,
  checkProgramTexts,
  checkSwitchWhileRunning,
  checkTextSize,
} from "./classroom_checks.mjs";
import { checkGermanBrowser, checkGermanPage } from "./german_checks.mjs";
import { sessionsOf } from "./sessions.mjs";
import { waitForWholeCache } from "./site_cache.mjs";
import { expectedScreen } from "./terminal_model.mjs";

const { values: options, positionals } = parseArgs({
  allowPositionals: true,
  options: Object.fromEntries(
    ["suite", "page", "native", "names", "modules", "chromium", "artifacts", "screenshots"].map(
      (name) => [name, { type: "string" }],
    ),
  ),
});
for (const name of ["suite", "page", "native", "names", "modules", "chromium", "artifacts"]) {
  if (!options[name]) throw new Error(`run_in_browser.mjs: --${name} is missing`);
}
const SESSIONS = sessionsOf(options.names);
const { chromium } = createRequire(resolve(options.modules, "package.json"))("playwright-core");

const WAIT_MS = 15000;
const INSECURE_HOST = "classroom.test";
const BROWSER_FLAGS = [
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  // A host name for this machine that is no secure context, as a classroom's server over plain
  // http is not.
  `--host-resolver-rules=MAP ${INSECURE_HOST} 127.0.0.1`,
];
const WIDE = { width: 1000, height: 720 };
const WIDER = { width: 1400, height: 900 };
const PHONE = { width: 390, height: 844 };
const AXE = join(options.modules, "axe-core", "axe.min.js");

// Run before the page's own scripts: a browser without JavaScript Promise Integration.
const WITHOUT_JSPI = "delete WebAssembly.Suspending; delete WebAssembly.promising;";

// Types one piece: its characters, Backspace for "\b", and Enter or Ctrl-D at its end; Ctrl-D
// as a tap of the page's button where the screen has no keyboard.
async function typePiece(page, piece, { tapEnd = false } = {}) {
  for (const part of piece.split(/([\b\n\x04])/)) {
    if (part === "\b") await page.keyboard.press("Backspace");
    else if (part === "\n") await page.keyboard.press("Enter");
    else if (part === "\x04" && tapEnd) await page.tap("#end-of-input");
    else if (part === "\x04") await page.keyboard.press("Control+KeyD");
    else if (part !== "") await page.keyboard.type(part);
  }
}

function firstDifference(got, expected) {
  const row = got.findIndex((text, i) => text !== expected[i]);
  const at = row === -1 ? got.length : row;
  return `row ${at + 1}: got ${JSON.stringify(got[at])}, expected ${JSON.stringify(expected[at])}`;
}

async function expectScreen(page, expected) {
  const rows = trimmedRows(await copiedTranscript(page));
  const expectedRows = trimmedRows(expected);
  if (rows.join("\n") !== expectedRows.join("\n")) {
    const difference = firstDifference(rows, expectedRows);
    throw new Error(`the terminal differs from the native program's session, ${difference}`);
  }
}

// Start pressed (unless the page started it), and each piece typed once the program waits for
// input.
async function typeSession(page, pieces, { started = false, tapEnd = false } = {}) {
  if (!started) await page.click("#start");
  for (const piece of pieces) {
    await waitForState(page, "reading");
    await typePiece(page, piece, { tapEnd });
  }
}

// One session of program, then the screen and the exit status compared with the native ones.
async function runSession(page, program, pieces, settings = {}) {
  const expected = expectedScreen(join(options.native, program), pieces);
  await typeSession(page, pieces, settings);
  await waitForState(page, "ended");
  await expectScreen(page, expected.screen);
  const status = await page.textContent("#status");
  if (!status.startsWith(`${program} ended with exit status ${expected.status}.`)) {
    throw new Error(`the page says "${status}", the native program's status is ${expected.status}`);
  }
}

async function expectText(page, selector, expected) {
  const text = (await page.textContent(selector)).trim();
  if (!text.includes(expected)) {
    throw new Error(`${selector} says "${text}", not "${expected}"`);
  }
}

// Runs check(page) on a new page of context; on a failure, leaves a picture of the page, named
// after the check, and says where.
async function check(context, name, body) {
  const page = await context.newPage();
  page.setDefaultTimeout(WAIT_MS);
  try {
    await body(page);
    console.log(`ok ${name}`);
    return true;
  } catch (error) {
    mkdirSync(options.artifacts, { recursive: true });
    const picture = join(options.artifacts, `${options.suite}-${name.replace(/\W+/g, "_")}.png`);
    await page.screenshot({ path: picture, fullPage: true }).catch(() => {});
    console.log(`FAILED ${name}: ${error.message}\n  the page as it was: ${picture}`);
    return false;
  } finally {
    await page.close();
  }
}

// A context whose pages may write the clipboard, and the test read it.
async function newContext(browser, { withoutJspi = false, ...settings } = {}) {
  const context = await browser.newContext({ viewport: WIDE, ...settings });
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  if (withoutJspi) await context.addInitScript(WITHOUT_JSPI);
  return context;
}

// Every session of each program, on the page at base.
async function allSessions(browser, base, { withoutJspi, way }) {
  const context = await newContext(browser, { withoutJspi });
  const programs = positionals.length > 0 ? positionals : Object.keys(SESSIONS);
  const results = [];
  for (const program of programs) {
    results.push(
      await check(context, program, async (page) => {
        await page.goto(base);
        await waitForState(page, "idle");
        await expectText(page, "#how", way);
        await page.selectOption("#program", program);
        for (const pieces of SESSIONS[program]) await runSession(page, program, pieces);
      }),
    );
  }
  await context.close();
  return results;
}

// The first session of every program, on a page already open.
async function firstSessions(page) {
  for (const program of Object.keys(SESSIONS)) {
    await page.selectOption("#program", program);
    await runSession(page, program, SESSIONS[program][0]);
  }
}

function stopServer(server) {
  server.closeAllConnections();
  return new Promise((done) => server.close(done));
}

async function served(isolation, body) {
  const server = await serve(options.page, 0, { isolation });
  try {
    return await body(`http://127.0.0.1:${server.address().port}/`, server);
  } finally {
    if (server.listening) await stopServer(server);
  }
}

// The Container view's checks (container_checks.mjs), each on a new page at address.
async function containerViewChecks(browser, address, { withoutJspi = false, viewport } = {}) {
  const context = await newContext(browser, { withoutJspi, ...(viewport && { viewport }) });
  const results = [];
  for (const [name, body] of containerChecks) {
    results.push(
      await check(context, name, async (page) => {
        await page.goto(address);
        await waitForState(page, "idle");
        await body(page);
      }),
    );
  }
  await context.close();
  return results;
}

const suites = {
  jspi: (browser) =>
    served(false, async (base) => [
      ...(await allSessions(browser, base, { way: "JavaScript Promise Integration" })),
      ...(await containerViewChecks(browser, base)),
    ]),

  fallback: (browser) =>
    served(true, async (base) => [
      ...(await allSessions(browser, base, { withoutJspi: true, way: "memory shared" })),
      ...(await containerViewChecks(browser, base, { withoutJspi: true })),
      await served(false, async (plain) => {
        const context = await newContext(browser, { withoutJspi: true });
        const result = await check(context, "neither JSPI nor isolation", async (page) => {
          await page.goto(plain);
          await waitForState(page, "unavailable");
          await expectText(page, "#status", "no WebAssembly JavaScript Promise Integration");
          await expectText(page, "#status", "Chromium");
          if (!(await page.isDisabled("#start"))) throw new Error("Start is not disabled");
        });
        await context.close();
        return result;
      }),
    ]),

  everywhere: async (browser) => {
    const results = [];
    const context = await newContext(browser);
    results.push(
      await check(context, "one file from file://", async (page) => {
        const single = pathToFileURL(join(options.page, "conex-web.html")).href;
        await page.goto(single);
        await waitForState(page, "idle");
        await firstSessions(page);
        const chosen = new URL(page.url()).searchParams.get("program");
        const last = Object.keys(SESSIONS).at(-1);
        if (chosen !== last) throw new Error(`the address is ${page.url()}, not ?program=${last}`);
        await page.goto(`${single}?program=lumisk1`);
        await waitForState(page, "ended");
        await expectScreen(page, expectedScreen(join(options.native, "lumisk1"), []).screen);
      }),
    );
    results.push(
      await check(context, "the folder from file://", async (page) => {
        await page.goto(pathToFileURL(join(options.page, "index.html")).href);
        await expectText(page, "#status", "serve it from a web server, or open conex-web.html");
        if (!(await page.isDisabled("#start"))) throw new Error("Start is not disabled");
      }),
    );
    results.push(
      await served(false, async (base, server) => {
        const result = await check(context, "offline after one visit", async (page) => {
          await page.goto(base);
          await waitForState(page, "idle");
          // Once a program has run, the service worker keeps the rest of the site.
          await runSession(page, "trabble6", SESSIONS.trabble6[0]);
          await waitForWholeCache(page, options.page);
          await stopServer(server);
          const reached = await fetch(base).then(
            () => true,
            () => false,
          );
          if (reached) throw new Error("the server still answers");
          await page.goto(base);
          await waitForState(page, "idle");
          await firstSessions(page);
          await page.goto(`${base}?program=pelvane`);
          await waitForState(page, "ended");
          await expectScreen(page, expectedScreen(join(options.native, "pelvane"), []).screen);
        });
        return result;
      }),
    );
    results.push(...(await served(false, (base) => linkChecks(context, base))));
    await context.close();
    const single = pathToFileURL(join(options.page, "conex-web.html")).href;
    results.push(...(await containerViewChecks(browser, single)));
    results.push(await served(false, (base) => phoneCheck(browser, base)));
    results.push(await served(false, (base) => startDuringListing(browser, base)));
    results.push(await served(false, (base) => longUnknownName(browser, base)));
    results.push(await served(false, (base) => brokenModule(browser, base)));
    results.push(...(await markupInExplanations(browser)));
    return results;
  },
};

async function linkChecks(context, base) {
  return [
    await check(context, "?program=NAME starts the program", async (page) => {
      await page.goto(`${base}?program=trabble8`);
      await runSession(page, "trabble8", SESSIONS.trabble8[0], { started: true });
    }),
    await check(context, "choosing a program updates the address", async (page) => {
      await page.goto(base);
      await waitForState(page, "idle");
      await page.evaluate(() => (window.sameDocument = true));
      await page.selectOption("#program", "trabble4");
      const chosen = new URL(page.url()).searchParams.get("program");
      if (chosen !== "trabble4") throw new Error(`the address is ${page.url()}`);
      if (!(await page.evaluate(() => window.sameDocument))) throw new Error("the page reloaded");
    }),
    await check(context, "an unknown ?program=NAME", async (page) => {
      await page.goto(`${base}?program=trabble5`);
      await waitForState(page, "idle");
      const text = await page.textContent("#status");
      const expected = 'There is no program "trabble5": choose one of the nine and press Start.';
      if (text !== expected) throw new Error(`the page says "${text}"`);
      if (!(await page.isVisible("#program"))) throw new Error("the chooser is not shown");
    }),
  ];
}

// The page's text about a program holding markup, in a copy of the site: the folder's page and
// the page in one file show it as text, and run.
const MARKUP = '</script><img id="injected" src="x" onerror="document.title=1"> <!--';
async function markupInExplanations(browser) {
  const copy = mkdtempSync(join(tmpdir(), "page-markup-"));
  try {
    cpSync(options.page, copy, { recursive: true });
    const explanations = JSON.parse(readFileSync(join(copy, "programs.json"), "utf8"));
    explanations.programs.lumisk1.title += MARKUP;
    writeFileSync(join(copy, "programs.json"), JSON.stringify(explanations));
    const buildSite = fileURLToPath(new URL("../../web/build_site.mjs", import.meta.url));
    const worker = fileURLToPath(new URL("../../web/service_worker.js", import.meta.url));
    const built = spawnSync(process.execPath, [buildSite, copy, worker]);
    if (built.status !== 0) throw new Error(`build_site.mjs: ${built.stderr}`);
    const shownAsText = async (page) => {
      await runSession(page, "lumisk1", [], { started: true });
      await expectText(page, "#about-heading", `lumisk1: ${explanations.programs.lumisk1.title}`);
      if ((await page.$("#injected")) !== null) throw new Error("the markup became an element");
    };
    const context = await newContext(browser, { serviceWorkers: "block" });
    const results = [
      await serve(copy, 0, { isolation: false }).then(async (server) => {
        try {
          return await check(context, "markup in the explanations, served", async (page) => {
            await page.goto(`http://127.0.0.1:${server.address().port}/?program=lumisk1`);
            await shownAsText(page);
          });
        } finally {
          await stopServer(server);
        }
      }),
      await check(context, "markup in the explanations, the page in one file", async (page) => {
        await page.goto(`${pathToFileURL(join(copy, "conex-web.html")).href}?program=lumisk1`);
        await shownAsText(page);
      }),
    ];
    await context.close();
    return results;
  } finally {
    rmSync(copy, { recursive: true, force: true });
  }
}

// A module that the browser cannot instantiate: the page says that the program could not start,
// and why. The service worker is kept out, so that the route answers the module's request.
async function brokenModule(browser, base) {
  const context = await newContext(browser, { serviceWorkers: "block" });
  const result = await check(context, "a module that cannot be instantiated", async (page) => {
    // The header of a module, then bytes that are no section of one.
    const broken = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff]);
    await page.route("**/programs/lumisk1.wasm", (route) =>
      route.fulfill({ body: broken, contentType: "application/wasm" }),
    );
    await page.goto(`${base}?program=lumisk1`);
    await waitForState(page, "ended");
    await expectText(page, "#status", "lumisk1 could not start: CompileError");
  });
  await context.close();
  return result;
}

// A long unknown ?program= name on a phone's screen: the line that names it is cut, and the page
// keeps to the screen's width.
async function longUnknownName(browser, base) {
  const context = await newContext(browser, { viewport: PHONE, isMobile: true, hasTouch: true });
  const result = await check(context, "a long unknown ?program=NAME on a phone", async (page) => {
    for (const length of [45, 100, 1000]) {
      const name = Array.from({ length }, (_, i) => "trabble"[i % 7]).join("");
      await page.goto(`${base}?program=${name}`);
      await waitForState(page, "idle");
      const text = await page.textContent("#status");
      if (!text.startsWith(`There is no program "${name.slice(0, 24)}`) || text.includes(name)) {
        throw new Error(`the page says "${text}" of a name of ${length} characters`);
      }
      const width = await page.evaluate(() => [
        document.documentElement.scrollWidth,
        document.documentElement.clientWidth,
      ]);
      if (width[0] > width[1]) throw new Error(`the page is ${width[0]} of ${width[1]} px wide`);
    }
  });
  await context.close();
  return result;
}

// The page at 390 CSS pixels on a touch screen: no sideways scroll, text of 11 pixels at least,
// a tap focuses the terminal, and the End-of-input button ends the input as Ctrl-D does.
async function phoneCheck(browser, base) {
  const context = await newContext(browser, {
    viewport: PHONE,
    isMobile: true,
    hasTouch: true,
    deviceScaleFactor: 3,
  });
  const result = await check(context, "a phone's screen", async (page) => {
    await page.goto(base);
    await waitForState(page, "idle");
    const layout = await page.evaluate(() => ({
      scrollWidth: document.documentElement.scrollWidth,
      width: document.documentElement.clientWidth,
      terminalRight: document.querySelector("#terminal").getBoundingClientRect().right,
      fontSize: parseFloat(getComputedStyle(document.querySelector(".xterm-rows")).fontSize),
    }));
    if (layout.scrollWidth > layout.width || layout.terminalRight > layout.width) {
      throw new Error(`the page scrolls sideways: ${JSON.stringify(layout)}`);
    }
    if (!(layout.fontSize >= 11)) throw new Error(`the text is ${layout.fontSize} px`);
    const button = await page.locator("#end-of-input").boundingBox();
    if (!button || button.x < 0 || button.x + button.width > PHONE.width) {
      throw new Error(`the End-of-input button is not on the screen: ${JSON.stringify(button)}`);
    }
    await page.selectOption("#program", "trabble6");
    const [first, second] = SESSIONS.trabble6;
    await runSession(page, "trabble6", first);
    await page.tap("#start");
    await waitForState(page, "reading");
    await page.evaluate(() => document.activeElement.blur());
    await page.tap("#terminal");
    const focused = await page.evaluate(() => document.activeElement?.className ?? "");
    if (!focused.includes("xterm-helper-textarea")) {
      throw new Error(`a tap on the terminal focuses "${focused}", not the terminal`);
    }
    // The session with Ctrl-D, each one a tap of the button.
    const expected = expectedScreen(join(options.native, "trabble6"), second);
    for (const piece of second) {
      await waitForState(page, "reading");
      await typePiece(page, piece, { tapEnd: true });
    }
    await waitForState(page, "ended");
    await expectScreen(page, expected.screen);
  });
  await context.close();
  return result;
}

// Start pressed while a long listing is still being drawn: the new program's screen shows its
// own output alone.
async function startDuringListing(browser, base) {
  const context = await newContext(browser);
  const result = await check(context, "Start during a long listing", async (page) => {
    await page.goto(base);
    await waitForState(page, "idle");
    await page.selectOption("#program", "trabble6");
    await page.click("#start");
    await waitForState(page, "reading");
    const pushes = Array.from({ length: 2000 }, (_, i) => `2\n${i}\n`).join("");
    await page.evaluate(
      (text) => {
        const data = new DataTransfer();
        data.setData("text/plain", text);
        const paste = new ClipboardEvent("paste", { clipboardData: data, bubbles: true });
        document.querySelector(".xterm-helper-textarea").dispatchEvent(paste);
      },
      pushes + "7\n".repeat(60),
    );
    // As soon as the listing has begun: the program has written "show:" and a number after
    // all the pushes; the screen is still drawing the echo of the pasted lines before it.
    const end = Date.now() + 60000;
    while (!/q=quit: show:\n\d+\n/.test(await copiedTranscript(page))) {
      if (Date.now() > end) throw new Error("the listing did not begin");
    }
    await page.selectOption("#program", "trabble9");
    await page.click("#start");
    await waitForState(page, "reading");
    await expectScreen(page, expectedScreen(join(options.native, "trabble9"), []).screen);
  });
  await context.close();
  return result;
}

// What the page gives beside the terminal, each check on a page of its own.
async function learnerChecks(browser, base) {
  const checks = [
    [
      "the sources of the nine",
      WIDER,
      async (page) => {
        for (const program of Object.keys(SESSIONS)) {
          await page.selectOption("#program", program);
          await checkSources(page, program);
        }
      },
    ],
    ["copies of a session", WIDER, checkCopies],
    [
      "copies without the clipboard, over plain http",
      WIDER,
      (page) => checkCopiesWithoutClipboard(page, base.replace("127.0.0.1", INSECURE_HOST), base),
    ],
    ["standard error's colour and the scrollbar's", WIDER, checkColours],
    ["a character outside ISO-8859-1", WIDER, checkRefusedCharacter],
    ["the keyboard alone", WIDER, checkKeyboardPath],
    ["a narrow screen's views", PHONE, checkViews],
    ["the container view beside the terminal", { width: 2000, height: 1000 }, checkPlacement],
    ...[
      ["wide", WIDER, "web-page.png"],
      ["phone", PHONE, "web-page-phone.png"],
    ].map(([name, viewport, picture]) => [
      `accessibility, ${name}`,
      viewport,
      async (page) => {
        await checkAccessibility(page, AXE, "before a session");
        await page.selectOption("#program", "trabble8");
        await typeSession(page, SESSIONS.trabble8[0].slice(0, 9));
        await waitForState(page, "reading");
        await checkAccessibility(page, AXE, "during a session");
        if (options.screenshots && name === "wide") {
          const shown = "conex/containers/conarr.h";
          await page.selectOption("#source-file", shown);
          await page.waitForSelector(`#source-text[data-path="${shown}"]`);
        }
        if (options.screenshots) {
          mkdirSync(options.screenshots, { recursive: true });
          await page.screenshot({ path: join(options.screenshots, picture) });
        }
        await page.check("#screen-reader");
        await checkAccessibility(page, AXE, "in the screen reader's mode");
      },
    ]),
  ];
  const results = [];
  const context = await newContext(browser, { viewport: WIDER });
  results.push(
    await check(context, "the sources in the page in one file", async (page) => {
      await page.goto(pathToFileURL(join(options.page, "conex-web.html")).href);
      await waitForState(page, "idle");
      for (const program of Object.keys(SESSIONS)) {
        await page.selectOption("#program", program);
        await checkSources(page, program);
      }
    }),
  );
  await context.close();
  for (const [name, viewport, body] of checks) {
    const context = await newContext(browser, { viewport });
    // Every file the page asks for is there: its favicon among them.
    const missing = [];
    context.on("response", (response) => {
      if (response.status() >= 400) missing.push(`${response.url()} (${response.status()})`);
    });
    results.push(
      await check(context, name, async (page) => {
        await page.goto(base);
        await waitForState(page, "idle");
        await body(page);
        if (missing.length > 0) throw new Error(`not found: ${missing.join(", ")}`);
      }),
    );
    await context.close();
  }
  return results;
}
// Pictures of the Container view for docs/web.md, each of its checks on a wide screen
// (container-NAME.png) and a phone's (container-NAME-phone.png), the view (or the source's
// marked line) in sight.
async function containerPictures(browser, base) {
  const results = [];
  const shots = [
    ["trabble6", checkArrayView],
    ["trabble9", checkDequeView],
    ["trabble8", checkBookView],
    ["trabble7", checkReportLine],
  ];
  for (const [suffix, settings] of [
    ["", { viewport: { width: 1280, height: 800 } }],
    ["-phone", { viewport: PHONE, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
  ]) {
    const context = await newContext(browser, settings);
    for (const [program, body] of shots) {
      results.push(
        await check(context, `a picture of ${program}'s view${suffix}`, async (page) => {
          await page.goto(base);
          await waitForState(page, "idle");
          await body(page);
          if (program !== "trabble7") {
            const block = suffix === "" && program !== "trabble9" ? "end" : "start";
            await page.$eval("#container", (view, at) => view.scrollIntoView({ block: at }), block);
          }
          await page.waitForTimeout(600);
          mkdirSync(options.screenshots, { recursive: true });
          await page.screenshot({
            path: join(options.screenshots, `container-${program}${suffix}.png`),
          });
        }),
      );
    }
    await context.close();
  }
  return results;
}

// Pictures of the page in each language for docs/web.md, during a session of trabble6 with the
// Container view, on a screen of 1280×800 (web-page-LANG.png) and a phone's
// (web-page-LANG-phone.png).
async function languagePictures(browser, base) {
  const results = [];
  for (const [suffix, settings] of [
    ["", { viewport: { width: 1280, height: 800 } }],
    ["-phone", { viewport: PHONE, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
  ]) {
    const context = await newContext(browser, settings);
    for (const language of ["en", "de"]) {
      const name = `web-page-${language}${suffix}.png`;
      results.push(
        await check(context, `a picture of the page, ${name}`, async (page) => {
          await page.goto(`${base}?lang=${language}`);
          await waitForState(page, "idle");
          await page.selectOption("#program", "trabble6");
          await typeSession(page, ["1\n", "5\n", "2\n", "7\n", "7\n"]);
          await waitForState(page, "reading");
          await page.waitForTimeout(600);
          mkdirSync(options.screenshots, { recursive: true });
          await page.screenshot({ path: join(options.screenshots, name) });
        }),
      );
    }
    await context.close();
  }
  return results;
}

suites.learner = (browser) =>
  served(false, async (base) => [
    ...(await learnerChecks(browser, base)),
    ...(options.screenshots ? await containerPictures(browser, base) : []),
    ...(options.screenshots ? await languagePictures(browser, base) : []),
  ]);

// What a class uses the page for, each check on a plain static server and in the page in one file
// from file://, on a new context, so that nothing is kept from another check.
async function classroomChecks(browser, base) {
  const single = pathToFileURL(join(options.page, "conex-web.html")).href;
  const checks = [
    ...[
      [1024, "below"],
      [1280, "below"],
      [1366, "beside"],
      [1920, "beside"],
    ].map(([width, expected]) => [
      `the menu on one row at ${width} px`,
      (page, url) => checkMenuOnOneRow(page, url, width, expected),
    ]),
    ["the text size", checkTextSize],
    ["the first Tab", checkFirstTab],
    [
      "the transcript downloaded and printed",
      (page, url) =>
        checkKeptSession(
          page,
          url,
          expectedScreen(join(options.native, "trabble8"), KEPT_SESSION),
          expectedScreen(join(options.native, "trabble6"), ["\x04"]),
        ),
    ],
    ["the texts of the entries and statuses", checkProgramTexts],
    ["another program chosen while one runs", checkSwitchWhileRunning],
    [
      "a session in a link, run whole and a line at a time",
      (page, url) =>
        checkLinkedSession(
          page,
          url,
          expectedScreen(join(options.native, "trabble6"), LINKED_SESSION),
        ),
    ],
    ["a link with too long an input", checkTooLongLink],
    ["the page in German and the switch", checkGermanPage],
    ["the page for a German browser", checkGermanBrowser, { viewport: WIDER, locale: "de-DE" }],
    [
      "a phone's screen",
      checkPhone,
      { viewport: PHONE, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    ],
    [
      "End of input above a phone's keyboard",
      checkAboveKeyboard,
      { viewport: PHONE, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
      KEYBOARD_VIEWPORT,
    ],
  ];
  const results = [];
  for (const [where, url] of [
    ["served", base],
    ["from a file", single],
  ]) {
    for (const [name, body, settings = { viewport: WIDER }, initScript] of checks) {
      const context = await newContext(browser, settings);
      if (initScript) await context.addInitScript(initScript);
      results.push(await check(context, `${name}, ${where}`, (page) => body(page, url)));
      await context.close();
    }
  }
  return results;
}
suites.classroom = (browser) => served(false, (base) => classroomChecks(browser, base));

const suite = suites[options.suite];
if (!suite) throw new Error(`run_in_browser.mjs: no suite ${options.suite}`);
const browser = await chromium.launch({ executablePath: options.chromium, args: BROWSER_FLAGS });
let results;
try {
  results = await suite(browser);
} finally {
  await browser.close();
}
process.exitCode = results.every(Boolean) ? 0 : 1;
