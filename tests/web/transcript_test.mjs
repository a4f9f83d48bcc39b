// The transcript of a run: output and the characters typed together, as the screen shows them.
import assert from "node:assert/strict";
import { test } from "node:test";
import { latin1 } from "../../web/latin1.js";
import { Transcript } from "../../web/transcript.js";

// Each step is [output bytes], or an event of the line editing: a character typed, an erasure
// ("\b \b") or a line end ("\r\n").
const CASES = [
  {
    name: "output bytes are ISO-8859-1 characters, the typed line follows the prompt",
    steps: [[0x69, 0x6e, 0x74, 0x3a, 0x20], "4", "2", "\r\n", [0x4d, 0xe4, 0x72, 0x7a, 0x0a]],
    text: "int: 42\nM\u00e4rz\n",
  },
  {
    name: "an erasure takes back the last character",
    steps: [[0x3e, 0x20], "a", "b", "\b \b", "c", "\r\n"],
    text: "> ac\n",
  },
  {
    name: "an erasure stops at a line end",
    steps: [[0x61, 0x0a], "\b \b", "\r\n"],
    text: "a\n\n",
  },
  {
    name: "an erasure of nothing is nothing",
    steps: ["\b \b", "x"],
    text: "x",
  },
  {
    name: "an erasure stops at a line end inside one output",
    steps: [[0x61, 0x0a, 0x62, 0x3a], "c", "\b \b", "\b \b", "\b \b", "\b \b", "d"],
    text: "a\nd",
  },
  {
    name: "an erasure takes back output and typed characters alike, one at a time",
    steps: [[0x3e, 0x3e], "x", [0x3f], "\b \b", "\b \b", "\b \b", "y"],
    text: ">y",
  },
  {
    name: "output between typed characters stays where the screen shows it",
    steps: ["1", [0x6d, 0x3a, 0x20], "\b \b", "2"],
    text: "1m:2",
  },
];

for (const { name, steps, text } of CASES) {
  test(name, () => {
    const transcript = new Transcript();
    for (const step of steps) {
      if (step === "\b \b") transcript.erased();
      else if (step === "\r\n") transcript.lineEnd();
      else if (typeof step === "string") transcript.typed(step);
      else transcript.output(latin1(Uint8Array.from(step)));
    }
    assert.equal(transcript.text(), text);
  });
}

test("a long output is taken whole", () => {
  const transcript = new Transcript();
  transcript.output(latin1(new Uint8Array(100000).fill(0x41)));
  assert.equal(transcript.text(), "A".repeat(100000));
});

test("each byte is the ISO-8859-1 character of its number, 0x80 to 0x9F included", () => {
  const bytes = Uint8Array.from({ length: 256 }, (_, i) => i);
  const text = latin1(bytes);
  assert.equal(text.length, 256);
  for (let i = 0; i < 256; ++i) assert.equal(text.charCodeAt(i), i);
});
