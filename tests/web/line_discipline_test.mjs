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
    name: "a lone ESC before a line end is ignored, and the line end kept",
    keys: "2\x1b\r5\r",
    pieces: ["2\n", "5\n"],
    echo: "2\r\n5\r\n",
  },
  {
    name: "a control character ends a sequence cut short, and is taken itself",
    keys: "a\x1b[1\rb\x1bO\x04c\x1b\x7fd\r",
    pieces: ["a\n", "b", "cd\n"],
    echo: "a\r\nbcd\r\n",
  },
  {
    name: "an OSC string is ignored whole, up to BEL or the string terminator",
    keys: "a\x1b]0;title\x07b\x1b]2;one\rtwo\x1b\\c\r",
    pieces: ["abc\n"],
    echo: "abc\r\n",
  },
  {
    name: "a DCS string and the other control strings are ignored whole",
    keys: "a\x1bP1$r0 q\x07m\x1b\\b\x1b_app\x1b\\c\x1b^pm\x1b\\d\x1bXsos\x1b\\e\r",
    pieces: ["abcde\n"],
    echo: "abcde\r\n",
  },
  {
    name: "a control string ends at CAN, or where another escape sequence begins",
    keys: "a\x1b]0;x\x18b\x1b]0;y\x1b[Ac\r",
    pieces: ["abc\n"],
    echo: "abc\r\n",
  },
  {
    name: "a control string cut short at the end of the data is ignored",
    keys: ["a\x1b]0;ti", "b\r"],
    pieces: ["ab\n"],
    echo: "ab\r\n",
  },
  {
    name: "a key's sequence after ESC (the key with Alt) is ignored whole",
    keys: "a\x1b\x1b[Ab\x1b\x1bOPc\x1b\x1b]0;t\x07d\r",
    pieces: ["abcd\n"],
    echo: "abcd\r\n",
  },
  {
    name: "pasted lines are handed over one by one",
    keys: "one\rtwo\r",
    pieces: ["one\n", "two\n"],
    echo: "one\r\ntwo\r\n",
  },
];

// A line discipline whose events are recorded as the page shows them: each character typed, an
// erasure as "\b \b", a line end as "\r\n"; each piece handed over as its ISO-8859-1 text, and
// the end of the input as an empty piece, as the page hands it over.
function recorded() {
  const got = { echoed: "", handed: [], told: [], events: [] };
  const line = new LineDiscipline({
    typed(character) {
      got.echoed += character;
      got.events.push(`typed ${character}`);
    },
    erased() {
      got.echoed += "\b \b";
      got.events.push("erased");
    },
    handedOver(bytes, lineEnd) {
      if (lineEnd) got.echoed += "\r\n";
      const text = Buffer.from(bytes).toString("latin1");
      got.handed.push(text);
      got.events.push(`handed over ${JSON.stringify(text)}${lineEnd ? " with its line end" : ""}`);
    },
    ended() {
      got.handed.push("");
      got.events.push("ended");
    },
    refused: (character) => got.told.push(character),
  });
  return { line, got };
}

for (const { name, keys, pieces, echo, refused = [] } of CASES) {
  test(name, () => {
    const { line, got } = recorded();
    for (const data of Array.isArray(keys) ? keys : [keys]) line.type(data);
    assert.deepEqual(got.handed, pieces);
    assert.equal(got.echoed, echo);
    assert.deepEqual(got.told, refused);
  });
}

test("each step is one event: typed, erased, handed over with or without a line end, ended", () => {
  const { line, got } = recorded();
  line.type("a\x7fb\r");
  line.type("c\x04\x04");
  assert.deepEqual(got.events, [
    "typed a",
    "erased",
    "typed b",
    'handed over "b\\n" with its line end',
    "typed c",
    'handed over "c"',
    "ended",
  ]);
});

test("a line cleared is not handed over", () => {
  const { line, got } = recorded();
  line.type("abc");
  line.clear();
  line.type("d\r");
  assert.deepEqual(got.handed, ["d\n"]);
});
