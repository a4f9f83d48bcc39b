// What the browser test checks of the page in German: ?lang=de, a browser whose first language is
// German, and the switch between the two languages; the page's marked texts, its explanation of
// a program, its status lines and the Container view's words in the language asked for, and
// <html lang> saying which.
import { readFileSync } from "node:fs";
import { TEXTS } from "../../web/texts.js";
import { fail, typeLines, waitForState } from "./page_checks.mjs";

const EXPLANATIONS = JSON.parse(
  readFileSync(new URL("../../web/programs.json", import.meta.url), "utf8"),
);

// The address of the page at url with ?lang= set, or without it for null.
function inLanguage(url, language) {
  const address = new URL(url);
  if (language === null) address.searchParams.delete("lang");
  else address.searchParams.set("lang", language);
  return address.href;
}

// Every marked text and label of the page, the title and the explanation of the chosen program
// are the table's in language, and the page says that it is in language.
async function checkTexts(page, language) {
  await page.waitForSelector('#source-text[data-path="programs/trabble6.cpp"]');
  await page.waitForSelector("#about-heading");
  const shown = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    title: document.title,
    texts: [...document.querySelectorAll("[data-text]")].map((e) => [
      e.dataset.text,
      e.textContent,
    ]),
    labels: [...document.querySelectorAll("[data-label]")].map((e) => [
      e.dataset.label,
      e.getAttribute("aria-label"),
    ]),
    source: document.querySelector("#source-text").getAttribute("aria-label"),
    heading: document.querySelector("#about-heading")?.textContent,
    caption: document.querySelector("#about caption")?.textContent,
    statuses: [...document.querySelectorAll("#about .statuses dd")].map((dd) => dd.textContent),
  }));
  if (shown.lang !== language) fail(`in ${language} the page says lang="${shown.lang}"`);
  if (shown.title !== TEXTS.title[language]) fail(`in ${language} the title is "${shown.title}"`);
  const wrong = [...shown.texts, ...shown.labels]
    .filter(([key, written]) => key !== "loading" && written !== TEXTS[key][language])
    .map(([key, written]) => `${key}: "${written}"`);
  if (wrong.length > 0) fail(`in ${language} the page shows ${wrong.join("; ")}`);
  const sourceOf = TEXTS.sourceOf[language].replace("{path}", "programs/trabble6.cpp");
  if (shown.source !== sourceOf) fail(`in ${language} the source is labelled "${shown.source}"`);
  const about = EXPLANATIONS.programs.trabble6;
  const said = language === "de" ? about.de : about;
  if (shown.heading !== `trabble6: ${said.title}`) {
    fail(`in ${language} the explanation is headed "${shown.heading}"`);
  }
  if (shown.caption !== TEXTS.glossaryCaption[language]) {
    fail(`in ${language} the glossary is "${shown.caption}"`);
  }
  const statuses = about.statuses.map(
    (key) => EXPLANATIONS.statuses[key][language === "de" ? "german" : "english"],
  );
  if (shown.statuses.join("\n") !== statuses.join("\n")) {
    fail(`in ${language} the statuses say ${JSON.stringify(shown.statuses)}`);
  }
}

const statusText = (page) => page.textContent("#status");
const summary = (page) => page.textContent("#container .summary");

// Types each line once the program waits for it, then the Container view's summary.
async function summaryAfter(page, lines) {
  await typeLines(page, lines);
  return summary(page);
}

// ?lang=de gives the page in German, its status lines and the Container view's counted words
// included; the switch leads to the English page with the program kept, and that choice is kept
// for a visit without ?lang=.
export async function checkGermanPage(page, url) {
  await page.goto(inLanguage(url, "de"));
  await waitForState(page, "idle");
  await checkTexts(page, "de");
  if ((await statusText(page)) !== TEXTS.choose.de)
    fail(`the status says "${await statusText(page)}"`);
  await page.selectOption("#program", "trabble6");
  await page.click("#start");
  await waitForState(page, "reading");
  if ((await statusText(page)) !== "trabble6 wartet auf Eingabe") {
    fail(`waiting, the status says "${await statusText(page)}"`);
  }
  const one = await summaryAfter(page, ["1", "5"]);
  if (!/^1 Element, 10 Plätze; der Block liegt bei 0x[0-9a-f]{8}\.$/.test(one)) {
    fail(`after a push_front the view says "${one}"`);
  }
  // Into an empty container a push at either end is the same change, named only "push".
  const first = await page.textContent("#container .change");
  if (first !== "push verschob kein Element. Ein erster Block: 10 Plätze.") {
    fail(`the first push is said as "${first}"`);
  }
  const two = await summaryAfter(page, ["1", "7"]);
  if (!two.startsWith("2 Elemente, 10 Plätze;")) fail(`after a push_front the view says "${two}"`);
  const moved = await page.textContent("#container .change");
  if (moved !== "push_front verschob 1 Element.") fail(`a push_front is said as "${moved}"`);
  await page.click("#end-of-input");
  await waitForState(page, "ended");
  const ended = await statusText(page);
  if (ended !== "trabble6 endete mit dem Exit-Status 0. Start startet wieder ein Programm.") {
    fail(`at the end the status says "${ended}"`);
  }

  await page.selectOption("#program", "trabble9");
  await page.click("#start");
  const deque = await summaryAfter(page, ["1", "5"]);
  if (!deque.startsWith("1 Element in std::deque, ein Block,")) {
    fail(`trabble9's view says "${deque}"`);
  }
  const more = await summaryAfter(page, ["2", "6"]);
  if (!more.startsWith("2 Elemente in std::deque,")) fail(`trabble9's view says "${more}"`);

  // The switch: the same program in English, which the next visit keeps.
  if ((await page.textContent("#language")) !== "English")
    fail("the switch does not offer English");
  await Promise.all([page.waitForURL(/lang=en/), page.click("#language")]);
  await waitForState(page, "reading");
  if (new URL(page.url()).searchParams.get("program") !== "trabble9") {
    fail(`the switch leads to ${page.url()}`);
  }
  await page.selectOption("#program", "trabble6");
  await page.click("#start");
  await waitForState(page, "reading");
  await page.goto(inLanguage(url, null));
  await waitForState(page, "idle");
  await checkTexts(page, "en");
  if ((await page.textContent("#language")) !== "Deutsch") fail("the switch does not offer German");
}

// A browser whose first language is German gets the page in German, and ?lang=en the English.
export async function checkGermanBrowser(page, url) {
  await page.goto(inLanguage(url, null));
  await waitForState(page, "idle");
  await checkTexts(page, "de");
  await page.goto(inLanguage(url, "en"));
  await waitForState(page, "idle");
  await checkTexts(page, "en");
}
