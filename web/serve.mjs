// A static file server for the page's folder, on 127.0.0.1 only, with the two headers that make
// the page cross-origin isolated (in a browser without JSPI the programs' input waits on shared
// memory, which needs it).
//   node serve.mjs [--no-isolation] FOLDER [PORT]
// serves FOLDER and prints its address (PORT 0 or none: a free port); --no-isolation, anywhere
// among the words, leaves out the two headers, to show the page as a server without them would.
import { constants } from "node:fs";
import { lstat, open, readlink, realpath, stat } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize, sep } from "node:path";
import { pipeline } from "node:stream/promises";
import { createGzip } from "node:zlib";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".h": "text/plain; charset=utf-8",
  ".cpp": "text/plain; charset=utf-8",
};

// The types that are sent gzipped to a client that takes it: text, and the modules, which
// shrink to a third.
const COMPRESSIBLE = [
  "text/",
  "application/json",
  "application/manifest+json",
  "image/svg+xml",
  "application/wasm",
];

const NOSNIFF = { "X-Content-Type-Options": "nosniff" };

export const ISOLATION_HEADERS = {
  "Cross-Origin-Opener-Policy": "same-origin",
  "Cross-Origin-Embedder-Policy": "require-corp",
};

// Whether path is root or lies inside it.
const inside = (root, path) => path === root || path.startsWith(root + sep);

// The file a request path names inside root; null for a path that leaves it, undefined for one
// that is no path (bad percent-encoding, or a NUL, which no file name holds).
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://host").pathname);
  } catch {
    return undefined;
  }
  if (path.includes("\0")) return undefined;
  const file = normalize(join(root, path.endsWith("/") ? `${path}index.html` : path));
  return inside(root, file) ? file : null;
}

// The status for a file that cannot be opened, by the error's code; any other is 500. ELOOP: a
// link swapped in for the file since its real path was taken.
const FAILED_OPEN = {
  ENOENT: 404,
  ENOTDIR: 404,
  ENAMETOOLONG: 404,
  ELOOP: 404,
  ENXIO: 404,
  EACCES: 403,
  EPERM: 403,
};
const ANSWERS = {
  400: "bad request\n",
  403: "forbidden\n",
  404: "not found\n",
  500: "cannot read\n",
};

// Not following a last link, and not waiting for a writer should a named pipe be swapped in
// after the check: a blocked open would hold one of the few threads that open every file.
const OPEN_FLAGS = constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK;

// The path of the file that handle holds open, or null if it is no longer the file at real. On
// Linux the kernel names the file itself, which no link swapped in later can change (a file
// removed since is still the one named, with " (deleted)" after it); elsewhere the real path is
// taken again after the open, and must still lead to this very file.
async function openedPath(handle, real, opened) {
  try {
    return (await readlink(`/proc/self/fd/${handle.fd}`)).replace(/ \(deleted\)$/, "");
  } catch {
    // No /proc, or not one this process may read.
  }
  const again = await realpath(real);
  const found = await lstat(again, { bigint: true });
  return found.dev === opened.dev && found.ino === opened.ino ? again : null;
}

// Copies size bytes of handle's file to response and closes it, gzipped if gzip, no more even if the file
// has grown since. If it has shrunk, the connection is ended, so that the client sees an answer
// cut short rather than waiting for the rest, or reading the next answer as part of this one.
async function send(handle, size, gzip, response) {
  if (size === 0) {
    await handle.close();
    return response.end();
  }
  // The stream owns the descriptor from here, and pipeline closes it however the copy ends: a
  // download cut short leaves nothing open. Such an end is no fault of the server's.
  const stream = handle.createReadStream({ start: 0, end: size - 1 });
  const whole = async function* (chunks) {
    let copied = 0;
    for await (const chunk of chunks) {
      copied += chunk.length;
      yield chunk;
    }
    if (copied < size) throw new Error("the file has shrunk");
  };
  const steps = gzip ? [stream, whole, createGzip(), response] : [stream, whole, response];
  await pipeline(...steps).catch(() => response.destroy());
}

// Whether an Accept-Encoding header takes gzip: named, or as "*", with a weight above 0.
function takesGzip(header = "") {
  const weights = new Map(
    header.split(",").map((part) => {
      const [coding, ...parameters] = part.split(";").map((word) => word.trim().toLowerCase());
      const weight = parameters.find((parameter) => parameter.startsWith("q="));
      return [coding, weight === undefined ? 1 : Number(weight.slice(2))];
    }),
  );
  return (weights.get("gzip") ?? weights.get("*") ?? 0) > 0;
}

// Whether a client holds the form of the file with this ETag and modification time: by
// If-None-Match if it is given, by If-Modified-Since (to the second) if not.
function fresh(request, etag, modified) {
  const tags = request.headers["if-none-match"];
  if (tags !== undefined) {
    return tags.split(",").some((tag) => ["*", etag].includes(tag.trim().replace(/^W\//, "")));
  }
  const since = Date.parse(request.headers["if-modified-since"] ?? "");
  return since >= Math.floor(modified / 1000) * 1000;
}

// root is a real path: a file is served only if the file that was opened lies in it, links
// followed. Its kind is checked before it is opened, so that a named pipe, a socket or a device
// is never opened, and again from the open descriptor, as are its size and the name it is typed
// by, so that the answer is about the file that goes out.
async function respond(root, isolation, request, response) {
  const answer = (status, text, headers = {}) =>
    response
      .writeHead(status, { ...headers, "Content-Type": "text/plain; charset=utf-8", ...NOSNIFF })
      .end(text);
  if (request.method !== "GET" && request.method !== "HEAD") {
    return answer(405, "", { Allow: "GET, HEAD" });
  }
  const file = fileFor(root, request.url);
  if (file === undefined) return answer(400, ANSWERS[400]);
  let handle;
  try {
    const real = file && (await realpath(file));
    if (!real || !inside(root, real) || !(await stat(real)).isFile()) {
      return answer(404, ANSWERS[404]);
    }
    handle = await open(real, OPEN_FLAGS);
    const opened = await handle.stat({ bigint: true });
    const sent = opened.isFile() && (await openedPath(handle, real, opened));
    if (!sent || !inside(root, sent)) return answer(404, ANSWERS[404]);
    const type = TYPES[extname(sent)] ?? "text/plain; charset=utf-8";
    const compressible = COMPRESSIBLE.some((start) => type.startsWith(start));
    // An empty file would only grow.
    const gzip = compressible && opened.size > 0n && takesGzip(request.headers["accept-encoding"]);
    // The file's identity, size and time of change to the nanosecond, and the form it is sent in.
    const version = [opened.ino, opened.size, opened.mtimeNs].map((n) => n.toString(36));
    const etag = `"${version.join("-")}${gzip ? "-gzip" : ""}"`;
    const size = Number(opened.size);
    const headers = {
      ...(isolation ? ISOLATION_HEADERS : {}),
      ...NOSNIFF,
      "Cache-Control": "no-cache",
      ETag: etag,
      "Last-Modified": new Date(Number(opened.mtimeMs)).toUTCString(),
      ...(compressible ? { Vary: "Accept-Encoding" } : {}),
    };
    if (fresh(request, etag, Number(opened.mtimeMs))) return response.writeHead(304, headers).end();
    response.writeHead(200, {
      ...headers,
      "Content-Type": type,
      ...(gzip ? { "Content-Encoding": "gzip" } : { "Content-Length": size }),
    });
    if (request.method === "HEAD") return response.end();
    const owned = handle;
    handle = undefined;
    await send(owned, size, gzip, response);
  } catch (error) {
    const status = FAILED_OPEN[error.code] ?? 500;
    if (response.headersSent) response.destroy();
    else answer(status, ANSWERS[status]);
  } finally {
    await handle?.close();
  }
}

// Serves root on 127.0.0.1 at port (0: a free one), with the isolation headers unless
// isolation is false; resolves to the server once it listens.
export async function serve(root, port = 0, { isolation = true } = {}) {
  const realRoot = await realpath(root);
  const server = createServer((request, response) => {
    respond(realRoot, isolation, request, response).catch(() => response.destroy());
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

// Refuses the command line in one line, with status 2.
function refuse(line) {
  console.error(line);
  process.exit(2);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const usage = "usage: node serve.mjs [--no-isolation] FOLDER [PORT]";
  // The option may stand anywhere; a word that starts with "--" is an option, any other one of
  // the two places.
  const words = process.argv.slice(2);
  const places = words.filter((word) => !word.startsWith("--"));
  const unknown = [...words.filter((word) => word.startsWith("--")), ...places.slice(2)].find(
    (word) => word !== "--no-isolation",
  );
  if (unknown !== undefined) refuse(`serve.mjs: unknown word "${unknown}"; ${usage}`);
  const isolation = !words.includes("--no-isolation");
  const [root, port = "0"] = places;
  if (!root) refuse(usage);
  const found = await stat(root).catch(() => null);
  if (!found) refuse(`serve.mjs: there is no folder ${root}`);
  if (!found.isDirectory()) refuse(`serve.mjs: ${root} is not a folder`);
  if (!/^[0-9]{1,5}$/.test(port) || Number(port) > 65535) {
    refuse(`serve.mjs: the port is a decimal number from 0 to 65535, not "${port}"`);
  }
  const server = await serve(root, Number(port), { isolation }).catch((error) => {
    console.error(`serve.mjs: cannot listen on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
  console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
