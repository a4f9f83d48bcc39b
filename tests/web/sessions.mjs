// What the browser test types into each program. A piece is what one press of Enter ("\n") or
// Ctrl-D ("\x04") hands over; "\b" in a piece is a press of Backspace.
import { readFileSync } from "node:fs";

// Forty-five bytes: a title longer than the 39 the programs keep.
const LONG_TITLE = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs";

const integerSessions = [
  [
    "3\n", // pop_front on the empty container
    "6\n", // back on the empty container
    "x\n", // no command
    "1\n",
    "abc\n", // no number
    "99999999999\n", // a number out of range
    "\b4\b25\b\n", // Backspace on the empty line, inside it and at its end: "2"
    "2\n",
    "-17\n",
    "15\n", // push_front: the rest of the key line is thrown away
    "8\n",
    "7\n",
    "5\n",
    "6\n",
    "3\n",
    "4\n",
    "7\n",
    "q\n",
  ],
  // Typed bytes handed over without a line end, then the end of the input inside an element.
  ["2\n", "12\x04", "7\n", "7\n", "1\n", "\x04"],
];

const bookSessions = [
  [
    "4\n", // pop_back on the empty container
    "5\n", // front on the empty container
    "x\n",
    "1\n",
    "Der Zauberberg\n",
    "Thomas Mann\n",
    "2\n",
    `${LONG_TITLE}\n`,
    "Anna Mx\b\u00e4rz\n", // "ä" is one byte, 0xE4, in the program's input and output
    "7\n",
    "5\n",
    "6\n",
    "3\n",
    "7\n",
    "4\n",
    "7\n",
    "q\n",
  ],
  // The end of the input between a book's title and its author.
  ["2\n", "Halbes Buch\n", "\x04"],
];

// The sessions of the programs that read; every other program reads nothing, or stops before it
// reads, and gets one session that types nothing.
const TYPED = {
  trabble4: bookSessions,
  trabble6: integerSessions,
  trabble8: bookSessions,
  trabble9: integerSessions,
};

// The sessions of each program that the build names in namesFile (its program_names, a name a
// line).
export function sessionsOf(namesFile) {
  const names = readFileSync(namesFile, "utf8").split("\n").filter(Boolean);
  const unknown = Object.keys(TYPED).filter((name) => !names.includes(name));
  if (unknown.length > 0) throw new Error(`sessions.mjs: ${namesFile} names no ${unknown}`);
  return Object.fromEntries(names.map((name) => [name, TYPED[name] ?? [[]]]));
}
