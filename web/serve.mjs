// A static file server for the page's folder, on 127.0.0.1 only, with the two headers that make
// the page cross-origin isolated (the programs' input waits on shared memory, which needs it).
//   node serve.mjs [--no-isolation] FOLDER [PORT]
// serves FOLDER and prints its address (PORT 0 or none: a free port); --no-isolation leaves out
// the two headers, to show the page as a server without them would.
import { createReadStream } from "node:fs";
import { stat } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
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
};

export const ISOLATION_HEADERS = {
  "Cross-Origin-Opener-Policy": "same-origin",
  "Cross-Origin-Embedder-Policy": "require-corp",
};

// The file a request path names inside root, or null for a path that leaves it or is no path.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://host").pathname);
  } catch {
    return null;
  }
  const file = normalize(join(root, path.endsWith("/") ? `${path}index.html` : path));
  return file === root || file.startsWith(root + sep) ? file : null;
}

async function respond(root, isolation, request, response) {
  const file = fileFor(root, request.url);
  const found = file && (await stat(file).catch(() => null));
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
  } else if (!found?.isFile()) {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
  } else {
    response.writeHead(200, {
      ...(isolation ? ISOLATION_HEADERS : {}),
      "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
      "Content-Length": found.size,
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") response.end();
    else createReadStream(file).pipe(response);
  }
}

// Serves root on 127.0.0.1 at port (0: a free one), with the isolation headers unless
// isolation is false; resolves to the server once it listens.
export function serve(root, port = 0, { isolation = true } = {}) {
  const server = createServer((request, response) => {
    respond(resolve(root), isolation, request, response).catch(() => response.destroy());
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const words = process.argv.slice(2);
  const isolation = words[0] !== "--no-isolation";
  const [root, port = "0"] = isolation ? words : words.slice(1);
  if (!root) {
    console.error("usage: node serve.mjs [--no-isolation] FOLDER [PORT]");
    process.exit(2);
  }
  const server = await serve(root, Number(port), { isolation }).catch((error) => {
    console.error(`serve.mjs: cannot listen on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
  console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
