// The files the chosen program is built from, as the build copied them from the tree
// (gather_sources.mjs): its entry file first, then the library's headers and sources, each shown
// under its path with its C++ highlighted. The page in one file carries them in a script element
// of its own; the site has them as files beside sources.json.
import hljs from "./highlight/core.min.js";
import cpp from "./highlight/cpp.min.js";
import { text } from "./texts.js";

hljs.registerLanguage("cpp", cpp);

const singleFile = document.documentElement.hasAttribute("data-single-file");

// Highlighted HTML as one element a line, so that the lines can be numbered (in the style sheet)
// and one of them marked. A highlighted span that runs over a line end is closed at the end of
// the line and opened again on the next one; the text, line ends included, stays as it was.
function numberedLines(html) {
  const open = [];
  const lines = html.split("\n");
  if (lines.at(-1) === "") lines.pop();
  return lines
    .map((text, i) => {
      const reopened = open.join("");
      for (const [tag] of text.matchAll(/<span[^>]*>|<\/span>/g)) {
        if (tag === "</span>") open.pop();
        else open.push(tag);
      }
      const end = i < lines.length - 1 || html.endsWith("\n") ? "\n" : "";
      return `<span class="line">${reopened}${text}${"</span>".repeat(open.length)}${end}</span>`;
    })
    .join("");
}

async function fetched(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url} gave ${response.status}`);
  return response;
}

// { lists: { PROGRAM: [PATH] }, text(path) }, where text gives a promise of the file's text.
async function loadSources() {
  if (singleFile) {
    const { lists, files } = JSON.parse(document.querySelector("script#sources").textContent);
    return { lists, text: async (path) => files[path] };
  }
  const lists = await (await fetched("sources.json")).json();
  const texts = new Map();
  const text = (path) => {
    if (!texts.has(path)) {
      const loading = fetched(`source/${path}`).then((response) => response.text());
      loading.catch(() => texts.delete(path));
      texts.set(path, loading);
    }
    return texts.get(path);
  };
  return { lists, text };
}

export class SourceView {
  #sources = loadSources();
  #chooser;
  #intro;
  #code;
  #region;
  #shown = 0;

  // chooser: the select of the files; intro: the line above them; region: the pre that holds the
  // code element.
  constructor(chooser, intro, region) {
    this.#chooser = chooser;
    this.#intro = intro;
    this.#region = region;
    this.#code = region.querySelector("code");
    chooser.addEventListener("change", () => this.#showFile(chooser.value));
  }

  async showProgram(program) {
    const { lists } = await this.#sources;
    const paths = lists[program] ?? [];
    this.#intro.textContent = text("sourceIntro", { count: paths.length, program });
    this.#chooser.replaceChildren(
      ...paths.map((path) =>
        Object.assign(document.createElement("option"), { value: path, textContent: path }),
      ),
    );
    if (paths.length > 0) await this.#showFile(paths[0]);
  }

  // The program's file whose name, without its extension, is name (a header before a source,
  // as the list has them), or undefined.
  async pathOf(program, name) {
    const { lists } = await this.#sources;
    return (lists[program] ?? []).find((path) => path.replace(/^.*\//, "").split(".")[0] === name);
  }

  // Shows the file at path with its line (from 1) marked and in sight.
  async showLine(path, line) {
    this.#chooser.value = path;
    if (this.#region.dataset.path !== path && !(await this.#showFile(path))) return;
    for (const marked of this.#code.querySelectorAll("[aria-current]")) {
      marked.removeAttribute("aria-current");
    }
    const target = this.#code.children[line - 1];
    if (!target) return;
    target.setAttribute("aria-current", "location");
    target.scrollIntoView({ block: "center" });
  }

  // Whether the file is shown (not passed over by a later call).
  async #showFile(path) {
    const ticket = ++this.#shown;
    const { text: sourceOf } = await this.#sources;
    const source = await sourceOf(path);
    if (ticket !== this.#shown) return false;
    const { value } = hljs.highlight(source, { language: "cpp", ignoreIllegals: true });
    this.#code.innerHTML = numberedLines(value);
    this.#region.setAttribute("aria-label", text("sourceOf", { path }));
    this.#region.dataset.path = path;
    this.#region.scrollTop = 0;
    return true;
  }
}
