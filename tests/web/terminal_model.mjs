// The screen that a native program gives at a terminal in line mode for a session typed a piece
// at a time, each piece once the program waits for input: its output, with the terminal's echo
// of each piece where the program read it.
import { spawnSync } from "node:child_process";

// The bytes a piece hands over, in ISO-8859-1, with each Backspace applied; whether it ends the
// line (Enter) or hands over without a line end (Ctrl-D).
export function handedOver(piece) {
  const line = [];
  for (const character of piece.slice(0, -1)) {
    if (character === "\b") line.pop();
    else line.push(character.codePointAt(0));
  }
  const enter = piece.endsWith("\n");
  const echo = Buffer.from(line).toString("latin1") + (enter ? "\n" : "");
  return { bytes: Buffer.from(enter ? [...line, 0x0a] : line), echo };
}

// Standard output and standard error of the program together, as at a terminal, and its status.
function runNative(binary, input) {
  const result = spawnSync("sh", ["-c", 'exec "$0" 2>&1', binary], { input, maxBuffer: 1 << 24 });
  if (result.error) throw result.error;
  return { output: result.stdout.toString("latin1"), status: result.status };
}

// The expected screen as text (rows ended by "\n") and the exit status. The native program runs
// once for each prefix of the session that ends a line or the input: what it writes for a prefix
// then its end is what it writes before it waits for more, which the test checks as it goes (the
// output of each prefix must begin with the output of the one before).
export function expectedScreen(binary, pieces) {
  let { output: before, status } = runNative(binary, Buffer.alloc(0));
  let screen = before;
  let input = Buffer.alloc(0);
  for (const piece of pieces) {
    const { bytes, echo } = handedOver(piece);
    input = Buffer.concat([input, bytes]);
    screen += echo;
    if (piece !== "\x04" && !piece.endsWith("\n")) continue;
    const now = runNative(binary, input);
    if (!now.output.startsWith(before)) {
      const typed = JSON.stringify(input.toString("latin1"));
      throw new Error(`${binary}: its output for ${typed} does not begin with that for less`);
    }
    screen += now.output.slice(before.length);
    ({ output: before, status } = now);
  }
  return { screen, status };
}
