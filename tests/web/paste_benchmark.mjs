// How long the page takes over a paste, by its length: N push_backs and a show pasted into
// trabble6 at its first prompt, timed from the paste until the page says again that the program
// waits for input, the listing drawn. A paste must take time in proportion to its length: the
// script fails if one of 20,000 commands takes more than 15 times as long as one of 2,000, or one
// of 100,000 more than 6 times as long as one of 20,000. Not part of the suite (a minute or so).
//   node paste_benchmark.mjs --page DIR --modules DIR --chromium FILE [COMMANDS ...]
// --page: the page's folder (build/wasm/site); --modules: the node_modules folder that holds
// playwright-core (build/wasm/web-npm/node_modules); COMMANDS: the paste lengths, by default
// 2000 20000 100000.
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { parseArgs } from "node:util";
import { serve } from "../../web/serve.mjs";

const { values: options, positionals } = parseArgs({
  allowPositionals: true,
  options: Object.fromEntries(
    ["page", "modules", "chromium"].map((name) => [name, { type: "string" }]),
  ),
});
for (const name of ["page", "modules", "chromium"]) {
  if (!options[name]) throw new Error(`paste_benchmark.mjs: --${name} is missing`);
}
const { chromium } = createRequire(resolve(options.modules, "package.json"))("playwright-core");
const LENGTHS = positionals.length > 0 ? positionals.map(Number) : [2000, 20000, 100000];
// The longest a paste may take, and the ratios it must keep.
const LIMIT_MS = 600000;
const RATIOS = [
  [2000, 20000, 15],
  [20000, 100000, 6],
];

// trabble6's menu: 2 push_back, then the number; 7 show.
const paste = (commands) =>
  Array.from({ length: commands }, (_, i) => `2\n${i}\n`).join("") + "7\n";

// The paste's time in milliseconds, on a page at its first prompt: from the paste until the
// status says again that the program waits, which the page says once the terminal shows all
// output.
async function timePaste(page, text) {
  return page.evaluate(
    (pasted) =>
      new Promise((done) => {
        const status = document.querySelector("#status");
        const observer = new MutationObserver(() => {
          if (status.dataset.state !== "reading") return;
          observer.disconnect();
          done(performance.now() - began);
        });
        observer.observe(status, { attributes: true, attributeFilter: ["data-state"] });
        const data = new DataTransfer();
        data.setData("text/plain", pasted);
        const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true });
        const began = performance.now();
        document.querySelector(".xterm-helper-textarea").dispatchEvent(event);
      }),
    text,
  );
}

const server = await serve(options.page, 0, { isolation: false });
const browser = await chromium.launch({
  executablePath: options.chromium,
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking"],
});
const times = new Map();
try {
  const page = await browser.newPage({ viewport: { width: 1000, height: 720 } });
  page.setDefaultTimeout(LIMIT_MS);
  for (const commands of LENGTHS) {
    await page.goto(`http://127.0.0.1:${server.address().port}/?program=trabble6`);
    await page.waitForSelector('#status[data-state="reading"]');
    const ms = await timePaste(page, paste(commands));
    const listed = await page.evaluate(() => document.querySelector("#status").textContent);
    if (!listed.includes("waiting for input")) throw new Error(`the page says "${listed}"`);
    times.set(commands, ms);
    console.log(`${String(commands).padStart(7)} commands: ${(ms / 1000).toFixed(2)} s`);
  }
} finally {
  await browser.close();
  server.closeAllConnections();
  server.close();
}
let kept = true;
for (const [shorter, longer, most] of RATIOS) {
  if (!times.has(shorter) || !times.has(longer)) continue;
  const ratio = times.get(longer) / times.get(shorter);
  const verdict = ratio <= most ? "within" : "more than";
  console.log(
    `${longer} against ${shorter}: ${ratio.toFixed(1)} times as long, ${verdict} ${most}`,
  );
  kept &&= ratio <= most;
}
process.exitCode = kept ? 0 : 1;
