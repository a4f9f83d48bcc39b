// The Container view: the menu program's container as it is in the module's memory, drawn
// whenever the program waits for input. Each look comes from the worker (container_memory.js);
// what changed is found by comparing the look drawn last with the one before it that differed,
// never from the commands typed. Past SHOWN slots the view draws the first and the last ones and
// says how many it leaves out, so a container of a million elements draws as one of 200.
import { commandOf, compare, decode, runs, SHOWN, shownRanges } from "./container_memory.js";
import { counted, text } from "./texts.js";

const element = (tag, attributes = {}, text = undefined) => {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  if (text !== undefined) made.textContent = text;
  return made;
};

const hex = (address) => `0x${address.toString(16).padStart(8, "0")}`;

// The typed arrays of a look, in which two looks of one shape compare.
const parts = (look) => (look.shape === "deque" ? [look.addresses, look.values] : look.bytes);

// Two looks alike: the same memory where the view reads it.
function same(one, other) {
  if (!one || !other || one.shape !== other.shape) return false;
  if (["block", "capacity", "count", "blocks"].some((key) => one[key] !== other[key])) return false;
  const [mine, theirs] = [parts(one), parts(other)];
  return mine.every(
    (part, i) => part.length === theirs[i].length && part.every((b, j) => b === theirs[i][j]),
  );
}

// The text of an element in a slot.
function shownValue(element, value) {
  return element === "book" ? `${value.title} / ${value.author}` : String(value);
}

// The width of the terminal's scrollbar, which the terminal's columns leave free.
const SCROLLBAR = 16;

export class ContainerView {
  #section;
  #summary;
  #change;
  #drawing;
  #before = null;
  #current = null;
  #drawn = null;
  #program = "";
  #enabled = true;
  #canvas = document.createElement("canvas");
  #onShown;

  // section: the view's element, with a heading; the view fills the rest. onShown() follows a
  // change between shown and hidden, which changes the terminal's room.
  constructor(section, onShown) {
    this.#section = section;
    this.#onShown = onShown;
    this.#summary = element("p", { class: "summary", "aria-live": "polite" });
    this.#change = element("p", { class: "change", "aria-live": "polite" });
    this.#drawing = element("div", { class: "drawing" });
    section.append(this.#summary, this.#change, this.#drawing);
  }

  // Shows the view again, or hides it for good, until it is enabled again.
  enable(on) {
    this.#enabled = on;
    if (!on) this.#setShown(false);
    else {
      if (this.#drawn) this.#setShown(true);
      this.draw();
    }
  }

  // A new run of program: nothing shown until its first look.
  start(program) {
    this.#program = program;
    this.#before = this.#current = this.#drawn = null;
    this.#setShown(false);
    this.#summary.textContent = this.#change.textContent = "";
    this.#drawing.replaceChildren();
  }

  // A look at the container, taken at a read of standard input; null for a program without one.
  look(look) {
    if (!look || same(look, this.#current)) return;
    this.#before = this.#current;
    this.#current = look;
  }

  // Draws the latest look, unless it is drawn already.
  draw() {
    const look = this.#current;
    if (!look || look === this.#drawn || !this.#enabled) return;
    this.#drawn = look;
    this.#setShown(true);
    if (look.shape === "none") {
      this.#summary.textContent = text("noContainer", { program: this.#program });
      this.#change.textContent = "";
      this.#drawing.replaceChildren();
      return;
    }
    const after = decode(look);
    const change =
      this.#before && this.#before.shape === look.shape
        ? compare(decode(this.#before), after)
        : null;
    this.#summary.textContent = this.#describe(after);
    this.#change.textContent = change ? this.#describeChange(after, change) : "";
    const moved = new Set(change?.movedIndexes ?? []);
    this.#drawing.replaceChildren(
      ...(after.kind === "deque" ? this.#blocks(after, moved) : this.#slots(after, moved)),
    );
    this.#drawing.style.setProperty("--shift", String(change?.shift ?? 0));
  }

  // Beside the terminal where 80 columns of the terminal's text still fit beside the view, below
  // it otherwise: tried beside, and measured there. Called anew on a resize, on another text
  // size, and by the view when it is shown or hidden (onShown).
  place(workspace, terminalElement, fontSize, fontFamily) {
    const context = this.#canvas.getContext("2d");
    context.font = `${fontSize}px ${fontFamily}`;
    const style = getComputedStyle(terminalElement);
    const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const needed = 80 * context.measureText("W").width + padding + SCROLLBAR;
    workspace.classList.toggle("container-beside", !this.#section.hidden);
    const fits = !this.#section.hidden && terminalElement.clientWidth >= needed;
    workspace.classList.toggle("container-beside", fits);
  }

  #setShown(shown) {
    if (this.#section.hidden !== shown) return;
    this.#section.hidden = !shown;
    this.#onShown();
  }

  #describe(after) {
    if (after.kind === "deque") {
      return text("dequeSummary", {
        elements: counted(after.count, "element"),
        blocks: counted(after.blocks, "block"),
      });
    }
    if (after.block === 0) return text("noBlock");
    return text("arraySummary", {
      elements: counted(after.count, "element"),
      slots: counted(after.capacity, "slot"),
      address: hex(after.block),
    });
  }

  #describeChange(after, change) {
    const command = commandOf(change);
    const what = command ?? text("lastCommands");
    const parts = [];
    if (change.moved > 0 || command !== null) {
      parts.push(text("moved", { what, elements: counted(change.moved, "element") }));
    }
    if (after.kind === "array" && change.grown) {
      const slots = counted(after.capacity, "slot");
      if (change.firstBlock) parts.push(text("firstBlock", { slots }));
      else if (change.newBlock) parts.push(text("newBlock", { slots }));
      else parts.push(text("grewInPlace", { slots }));
    }
    return parts.join(" ");
  }

  #slot(index, filled, value, elementKind, moved) {
    const item = element("li", { class: filled ? "slot filled" : "slot empty" });
    item.dataset.index = String(index);
    if (filled) item.textContent = shownValue(elementKind, value);
    else item.append(element("span", { class: "visually-hidden" }, text("emptySlot")));
    if (moved) item.classList.add("moved");
    return item;
  }

  #gap(left, what) {
    return element("li", { class: "gap" }, text("notShown", { what: counted(left, what) }));
  }

  #slots(after, moved) {
    const values = new Map(after.slots.map((slot) => [slot.index, slot.value]));
    const list = element("ol", { class: "slots", "aria-label": text("slotsLabel") });
    const ranges = shownRanges(after.capacity);
    ranges.forEach(([first, end], i) => {
      if (i > 0) list.append(this.#gap(first - ranges[i - 1][1], "slot"));
      for (let index = first; index < end; ++index) {
        const filled = index < after.count;
        list.append(this.#slot(index, filled, values.get(index), after.element, moved.has(index)));
      }
    });
    return [list];
  }

  #blocks(after, moved) {
    // Past SHOWN elements, a block at either end of the gap holds more than it draws.
    const label = after.count > SHOWN ? "blockAtShown" : "blockAt";
    const groups = runs(after.slots).map(([first, end]) => {
      const slots = after.slots.slice(first, end);
      const group = element("div", { class: "block" });
      const elements = counted(slots.length, "element");
      group.append(element("p", {}, text(label, { address: hex(slots[0].address), elements })));
      const list = element("ol", { class: "slots" });
      for (const slot of slots) {
        list.append(this.#slot(slot.index, true, slot.value, "int", moved.has(slot.index)));
      }
      group.append(list);
      return { group, first: slots[0].index, last: slots.at(-1).index };
    });
    const drawn = [];
    groups.forEach(({ group, first }, i) => {
      const left = i > 0 ? first - groups[i - 1].last - 1 : 0;
      if (left > 0)
        drawn.push(
          element("p", { class: "gap" }, text("notShown", { what: counted(left, "element") })),
        );
      drawn.push(group);
    });
    return drawn;
  }
}
