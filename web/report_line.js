// The source file and the line that a report on standard error names, as trabble7's failed
// precondition does: "Assertion failed: count != 0, file tconarr2, line 37". The name is the
// container's source name, a file's name without its extension.
export function reportedLine(text) {
  const found = /, file ([\w.-]+), line (\d+)\n/.exec(text);
  return found ? { file: found[1], line: Number(found[2]) } : null;
}
