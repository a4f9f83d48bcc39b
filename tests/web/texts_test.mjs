// The page's texts (web/texts.js) and its explanations of the programs (web/programs.json): each
// in English and in German, with the same values to fill in, and the English that index.html
// carries the table's; a text missing in a language is an error, never the other language.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import {
  COUNTED,
  counted,
  LANGUAGES,
  languageOf,
  text,
  TEXTS,
  useLanguage,
} from "../../web/texts.js";

const web = (file) => readFileSync(new URL(`../../web/${file}`, import.meta.url), "utf8");
const names = (written) => [...written.matchAll(/\{(\w+)\}/g)].map((match) => match[1]).sort();

test("every text of the page is there in each language, with the same values", () => {
  for (const [key, entry] of Object.entries(TEXTS)) {
    assert.deepEqual(Object.keys(entry).sort(), [...LANGUAGES].sort(), key);
    for (const language of LANGUAGES) assert.ok(entry[language].trim(), `${key} in ${language}`);
    assert.deepEqual(names(entry.de), names(entry.en), key);
  }
  for (const [noun, forms] of Object.entries(COUNTED)) {
    for (const language of LANGUAGES) assert.equal(forms[language]?.length, 3, noun);
  }
});

test("every explanation of a program is there in German beside the English", () => {
  const explanations = JSON.parse(web("programs.json"));
  const entries = [
    ...Object.values(explanations.statuses),
    ...explanations.glossary,
    ...Object.values(explanations.programs).flatMap((about) => about.glossary ?? []),
  ];
  for (const entry of entries) {
    assert.ok(entry.english?.trim() && entry.german?.trim(), JSON.stringify(entry));
  }
  for (const [program, about] of Object.entries(explanations.programs)) {
    for (const part of ["title", "shows", "try"]) {
      assert.ok(about[part]?.trim() && about.de?.[part]?.trim(), `${program}'s ${part}`);
    }
  }
  // The German menu entry glosses each of the menu's English words.
  const menu = explanations.glossary.find((entry) => entry.screen.startsWith("1=push_front"));
  for (const word of ["push_front", "push_back", "pop_front", "pop_back", "front", "back"]) {
    assert.match(menu.german, new RegExp(`\\b${word} = \\S`), word);
  }
  assert.match(menu.german, /\bshow = \S/);
  assert.match(menu.german, /\bquit = \S/);
});

test("the page's marked elements carry the English of the table", () => {
  const page = web("index.html.in");
  const marked = [...page.matchAll(/data-(text|label)="(\w+)"/g)];
  assert.ok(marked.length > 20);
  for (const [, kind, key] of marked) assert.ok(TEXTS[key], `index.html.in names ${key}`);
  const normal = (written) => written.replace(/\s+/g, " ").trim();
  for (const [, key, shown] of page.matchAll(/data-text="(\w+)"\s*>([^<]*)</g)) {
    assert.equal(normal(shown), TEXTS[key].en, key);
  }
  for (const [, label, key] of page.matchAll(/aria-label="([^"]*)"[^>]*data-label="(\w+)"/g)) {
    assert.equal(label, TEXTS[key].en, key);
  }
});

test("the page's language: the address's, the kept one, then the browser's", () => {
  const cases = [
    ["?lang=de", null, "en-GB", "de"],
    ["?lang=en", "de", "de-DE", "en"],
    ["?lang=fr", null, "de-AT", "de"],
    ["", "de", "en-US", "de"],
    ["", "en", "de", "en"],
    ["", null, "de-CH", "de"],
    ["", null, "DE", "de"],
    ["", null, "dex", "en"],
    ["", null, "en-US", "en"],
    ["?program=trabble6", null, undefined, "en"],
  ];
  for (const [search, stored, preferred, expected] of cases) {
    assert.equal(languageOf(search, stored, preferred), expected, [search, stored, preferred]);
  }
});

test("texts are filled in, counted in each language, and never fall back", (t) => {
  t.after(() => useLanguage("en"));
  useLanguage("de");
  assert.equal(
    text("ended", { program: "trabble7", status: 3 }),
    "trabble7 endete mit dem Exit-Status 3",
  );
  const countedCases = [
    [0, "element", "kein Element"],
    [1, "element", "1 Element"],
    [11, "element", "11 Elemente"],
    [1, "block", "ein Block"],
    [3, "block", "3 Blöcke"],
    [1100, "element", "1.100 Elemente"],
    [2, "slot", "2 Plätze"],
  ];
  for (const [n, noun, expected] of countedCases) assert.equal(counted(n, noun), expected);
  useLanguage("en");
  assert.equal(counted(1100, "element"), "1,100 elements");
  assert.equal(counted(1, "block"), "1 block");
  assert.equal(counted(0, "slot"), "no slot");
  assert.throws(() => text("no such text"), /no text "no such text" in "en"/);
  assert.throws(() => text("ended", { program: "trabble7" }), /needs a value for \{status\}/);
  assert.throws(() => useLanguage("fr"), /no language "fr"/);
  TEXTS.onlyEnglish = { en: "English" };
  t.after(() => delete TEXTS.onlyEnglish);
  useLanguage("de");
  assert.throws(() => text("onlyEnglish"), /no text "onlyEnglish" in "de"/);
});
