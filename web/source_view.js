// The files the chosen program is built from, as the build copied them from the tree
// (gather_sources.mjs): its entry file first, then the library's headers and sources, each shown
// under its path with its C++ highlighted. The page in one file carries them in a script element
// of its own; the site has them as files beside sources.json.
import hljs from "./highlight/core.min.js";
import cpp from "./highlight/cpp.min.js";

hljs.registerLanguage("cpp", cpp);

const embedded = document.querySelector("script#sources");

async function fetched(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url} gave ${response.status}`);
  return response;
}

// { lists: { PROGRAM: [PATH] }, text(path) }, where text gives a promise of the file's text.
async function loadSources() {
  if (embedded) {
    const { lists, files } = JSON.parse(embedded.textContent);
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
    this.#intro.textContent =
      `The ${paths.length} files ${program} is built from, as they are in the source tree: ` +
      "its entry file first, then the library's headers and sources that its build used.";
    this.#chooser.replaceChildren(
      ...paths.map((path) =>
        Object.assign(document.createElement("option"), { value: path, textContent: path }),
      ),
    );
    if (paths.length > 0) await this.#showFile(paths[0]);
  }

  async #showFile(path) {
    const ticket = ++this.#shown;
    const { text } = await this.#sources;
    const source = await text(path);
    if (ticket !== this.#shown) return;
    this.#code.innerHTML = hljs.highlight(source, { language: "cpp", ignoreIllegals: true }).value;
    this.#region.setAttribute("aria-label", `The source of ${path}`);
    this.#region.dataset.path = path;
    this.#region.scrollTop = 0;
  }
}
