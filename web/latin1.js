// The programs' bytes as text: each byte is the character of ISO-8859-1 with its number.

// Each byte as the character of ISO-8859-1 with its number, by hand: TextDecoder("latin1") is
// windows-1252, which changes the bytes 0x80-0x9F.
export function latin1(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  }
  return text;
}
