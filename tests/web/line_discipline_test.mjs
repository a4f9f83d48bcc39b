// The page's line editing: what each run of keys echoes and hands over to the program.
import assert from "node:assert/strict";
import { test } from "node:test";
import { LineDiscipline } from "../../web/line_discipline.js";

// Keys as the terminal sends them (Enter "\r", Backspace "\x7f", Ctrl-D "\x04"); each handed
// over piece as its ISO-8859-1 text.
const CASES = [
  {
    name: "Enter hands the line over with a line end",
    keys: "ab\r",
    pieces: ["ab\n"],
    echo: "ab\r\n",
  },
  {
    name: "Backspace takes the last character back, and nothing on an empty line",
    keys: "\x7fa\x7f\x7fb\bc\r",
    pieces: ["c\n"],
    echo: "a\b \bb\b \bc\r\n",
  },
  { name: "Ctrl-D on an empty line hands over nothing", keys: "\x04", pieces: [""], echo: "" },
  {
    name: "Ctrl-D after typed bytes hands them over without a line end",
    keys: "12\x04\x04",
    pieces: ["12", ""],
    echo: "12",
  },
  {
    name: "an ISO-8859-1 character is one byte",
    keys: "M\u00e4rz\r",
    pieces: ["M\u00e4rz\n"],
    echo: "M\u00e4rz\r\n",
  },
  {
    name: "other characters and control keys are ignored",
    keys: "a\u20ac\t\x03b\r",
    pieces: ["ab\n"],
    echo: "ab\r\n",
    refused: ["\u20ac"],
  },
  {
    name: "a character beyond the 16 bits of one code unit is refused once",
    keys: "a\u{1f600}\u0100b\x85\r",
    pieces: ["ab\n"],
    echo: "ab\r\n",
    refused: ["\u{1f600}", "\u0100"],
  },
  {
    name: "a key's escape sequence is ignored",
    keys: ["x", "\x1b[D", "\x1bOP", "\r"],
    pieces: ["x\n"],
    echo: "x\r\n",
  },
  {
    name: "a paste that starts with an escape sequence types what follows it",
    keys: "\x1b[A2\rT\rA\r",
    pieces: ["2\n", "T\n", "A\n"],
    echo: "2\r\nT\r\nA\r\n",
  },
  {
    name: "escape sequences inside a paste are ignored by themselves",
    keys: "a\x1b[15~b\x1bOPc\x1b[1;5Dd\x1b[200~e\r",
    pieces: ["abcde\n"],
    echo: "abcde\r\n",
  },
  {
    name: "a lone Escape and a key with Alt are ignored",
    keys: ["\x1b", "\x1bx", "y\x1b\x1bz\r"],
    pieces: ["yz\n"],
    echo: "yz\r\n",
  },
  {
    name: "an escape sequence cut short at the end of the data is ignored",
    keys: ["p\x1b[1;", "q\x1bO", "r\r"],
    pieces: ["pqr\n"],
    echo: "pqr\r\n",
  },
  {
    name: "pasted lines are handed over one by one",
    keys: "one\rtwo\r",
    pieces: ["one\n", "two\n"],
    echo: "one\r\ntwo\r\n",
  },
];

for (const { name, keys, pieces, echo, refused = [] } of CASES) {
  test(name, () => {
    let echoed = "";
    const handed = [];
    const told = [];
    const line = new LineDiscipline(
      (text) => (echoed += text),
      (bytes) => handed.push(Buffer.from(bytes).toString("latin1")),
      (character) => told.push(character),
    );
    for (const data of Array.isArray(keys) ? keys : [keys]) line.type(data);
    assert.deepEqual(handed, pieces);
    assert.equal(echoed, echo);
    assert.deepEqual(told, refused);
  });
}

test("a line cleared is not handed over", () => {
  const handed = [];
  const line = new LineDiscipline(
    () => {},
    (bytes) => handed.push(Buffer.from(bytes).toString()),
  );
  line.type("abc");
  line.clear();
  line.type("d\r");
  assert.deepEqual(handed, ["d\n"]);
});
