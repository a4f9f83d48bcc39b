// The page's own text about the chosen program, from programs.json (which the build places in the
// page): what it shows, what to type first, the words on its screen in English, and what its exit
// statuses mean. None of it is a program's output.

function element(tag, text, attributes = {}) {
  const made = document.createElement(tag);
  if (text !== undefined) made.textContent = text;
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  return made;
}

function glossary(entries) {
  const table = element("table");
  table.append(element("caption", "The words on the screen, in English"));
  const head = table.createTHead().insertRow();
  head.append(element("th", "On the screen", { scope: "col" }));
  head.append(element("th", "Meaning", { scope: "col" }));
  const body = table.createTBody();
  for (const { screen, english } of entries) {
    const row = body.insertRow();
    row.insertCell().append(element("code", screen));
    row.insertCell().textContent = english;
  }
  return table;
}

// Fills section with what the explanations say of program.
export function explain(section, explanations, program) {
  const about = explanations.programs[program];
  const heading = element("h2", `${program}: ${about.title}`, { id: "about-heading" });
  const parts = [heading, element("p", about.shows)];
  parts.push(element("h3", "A first session"), element("p", about.try));
  const words = [
    ...(about.menu ? explanations.glossary : []).filter(
      (entry) => entry.programs === undefined || entry.programs.includes(program),
    ),
    ...(about.glossary ?? []),
  ];
  if (words.length > 0) parts.push(glossary(words));
  parts.push(element("h3", "Exit statuses"));
  const statuses = element("dl", undefined, { class: "statuses" });
  for (const status of about.statuses) {
    // A key is the status, or the status and a word, where programs differ in what it means.
    const [number] = status.split(" ");
    statuses.append(element("dt", number), element("dd", explanations.statuses[status]));
  }
  parts.push(statuses);
  section.replaceChildren(...parts);
  section.setAttribute("aria-labelledby", heading.id);
}
