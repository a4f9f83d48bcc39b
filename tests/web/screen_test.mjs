// The page's queue of terminal output: what reaches the terminal, in which order, and what a new
// run drops.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Screen } from "../../web/screen.js";

// A terminal that draws each write later, as xterm.js does, and records what it was given:
// "reset", or the text of a write once it is drawn (an empty one draws nothing).
function fakeTerminal() {
  const drawn = [];
  let waiting = 0;
  return {
    drawn,
    write(text, done) {
      ++waiting;
      setTimeout(() => {
        --waiting;
        if (text !== "") drawn.push(text);
        done?.();
      }, 1);
    },
    reset: () => {
      assert.equal(waiting, 0, "a reset while a write is still being drawn");
      drawn.push("reset");
    },
    settled: () => new Promise((resolve) => setTimeout(resolve, 50)),
  };
}

test("a run's writes reach the terminal in order, after the reset that starts it", async () => {
  const terminal = fakeTerminal();
  const screen = new Screen(terminal);
  const run = screen.newRun();
  screen.write(run, "a");
  screen.write(run, "b");
  await terminal.settled();
  assert.deepEqual(terminal.drawn, ["reset", "a", "b"]);
});

test("a new run drops what the old one has waiting, and resets once its write is drawn", async () => {
  const terminal = fakeTerminal();
  let resets = 0;
  const screen = new Screen(terminal, () => ++resets);
  const old = screen.newRun();
  for (const text of ["1", "2", "3"]) screen.write(old, text);
  const run = screen.newRun();
  screen.write(old, "late");
  screen.write(run, "new");
  await terminal.settled();
  assert.deepEqual(terminal.drawn, ["reset", "1", "reset", "new"]);
  assert.equal(resets, 2);
});

test("a long output is drawn in pieces, so that a new run waits for one piece alone", async () => {
  const terminal = fakeTerminal();
  const screen = new Screen(terminal);
  const old = screen.newRun();
  screen.write(old, "x".repeat(100000));
  screen.newRun();
  await terminal.settled();
  assert.equal(terminal.drawn.length, 3);
  assert.ok(terminal.drawn[1].length < 100000 && terminal.drawn[1].length > 0);
  assert.equal(terminal.drawn[2], "reset");
});

test("whenDrawn follows the writes before it, and never comes for a run that is over", async () => {
  const terminal = fakeTerminal();
  const screen = new Screen(terminal);
  const calls = [];
  const old = screen.newRun();
  screen.write(old, "a");
  screen.whenDrawn(old, () => calls.push(`old, after ${terminal.drawn.join(" ")}`));
  await terminal.settled();
  // Being drawn when the new run starts.
  screen.whenDrawn(old, () => calls.push("old, too late"));
  const run = screen.newRun();
  screen.whenDrawn(run, () => calls.push(`new, after ${terminal.drawn.join(" ")}`));
  await terminal.settled();
  assert.deepEqual(calls, ["old, after reset a", "new, after reset a reset"]);
});

test("writes of one character each reach the terminal in whole pieces, in order", async () => {
  const terminal = fakeTerminal();
  const screen = new Screen(terminal);
  const run = screen.newRun();
  const text = Array.from({ length: 100000 }, (_, i) => "abcdefghij"[i % 10]).join("");
  for (const character of text) screen.write(run, character);
  await new Promise((drawn) => screen.whenDrawn(run, drawn));
  assert.equal(terminal.drawn[0], "reset");
  assert.equal(terminal.drawn.slice(1).join(""), text);
  // The first character alone, as the terminal was idle, then pieces of at most 16 Ki.
  assert.ok(terminal.drawn.length <= 3 + 100000 / (16 * 1024), `${terminal.drawn.length} writes`);
});
