// The page's own text about the chosen program, from programs.json (which the build places in the
// page): what it shows, what to type first, the words on its screen explained, and what its exit
// statuses mean, in the page's language (texts.js). None of it is a program's output.
import { language, text } from "./texts.js";

function element(tag, text, attributes = {}) {
  const made = document.createElement(tag);
  if (text !== undefined) made.textContent = text;
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  return made;
}

// An entry's meaning, or a status's: "english" beside "german", both there (texts_test.mjs).
const explained = (entry) => entry[language() === "de" ? "german" : "english"];

function glossary(entries) {
  const table = element("table");
  table.append(element("caption", text("glossaryCaption")));
  const head = table.createTHead().insertRow();
  head.append(element("th", text("onScreen"), { scope: "col" }));
  head.append(element("th", text("meaning"), { scope: "col" }));
  const body = table.createTBody();
  for (const entry of entries) {
    const row = body.insertRow();
    row.insertCell().append(element("code", entry.screen));
    row.insertCell().textContent = explained(entry);
  }
  return table;
}

// Fills section with what the explanations say of program.
export function explain(section, explanations, program) {
  const about = explanations.programs[program];
  const said = language() === "de" ? about.de : about;
  const heading = element("h2", `${program}: ${said.title}`, { id: "about-heading" });
  const parts = [heading, element("p", said.shows)];
  parts.push(element("h3", text("firstSession")), element("p", said.try));
  const words = [
    ...(about.menu ? explanations.glossary : []).filter(
      (entry) => entry.programs === undefined || entry.programs.includes(program),
    ),
    ...(about.glossary ?? []),
  ];
  if (words.length > 0) parts.push(glossary(words));
  parts.push(element("h3", text("exitStatuses")));
  const statuses = element("dl", undefined, { class: "statuses" });
  for (const status of about.statuses) {
    // A key is the status, or the status and a word, where programs differ in what it means.
    const [number] = status.split(" ");
    statuses.append(element("dt", number), element("dd", explained(explanations.statuses[status])));
  }
  parts.push(statuses);
  section.replaceChildren(...parts);
  section.setAttribute("aria-labelledby", heading.id);
}
