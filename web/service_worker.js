// The page's service worker: it keeps the site in one cache, and answers from it, with the
// network gone too. The build puts three constants above: a hash of the site's files, which
// names the cache, so that each build has a cache of its own; their list; and each one's
// SHA-256, so that a file goes into the cache only with this build's bytes.
//
// A file is taken from the first place that has those bytes: another of the site's caches or
// the browser's HTTP cache (no download), else the network past the HTTP cache (cache:
// "reload"). So a host that calls an old file fresh, or answers 304 for one that has changed,
// cannot put another build's file in, and no file is downloaded twice.
//
// On the first visit the worker keeps the page's own files, and those of each program in an open
// page's address (?program=NAME), then takes over; once a program runs (the page says so) it
// keeps the rest of the site, so that every program runs offline after one visit. A new build's
// worker keeps the whole site, the open pages' programs first, before it can take over; it does
// so once no page of the old build is open, then deletes the old cache. So a page never runs
// with another build's files.
const PREFIX = `conex-web ${self.registration.scope} `;
const CACHE = PREFIX + SITE_HASH;
const SCOPE = new URL(self.registration.scope);
const MODULE = /^programs\/(.+)\.wasm$/;
// The page's own files: all but the programs' modules and sources.
const PAGE_FILES = SITE_FILES.filter((file) => !MODULE.test(file) && !file.startsWith("source/"));
// Downloads at a time, so that the files asked for first are not held up by the rest.
const AT_ONCE = 6;

const address = (file) => new URL(file, SCOPE).href;

// The site's file that a URL names ("./" for the folder), or undefined.
function siteFile(url) {
  const { origin, pathname } = new URL(url);
  if (origin !== SCOPE.origin || !pathname.startsWith(SCOPE.pathname)) return undefined;
  let file;
  try {
    file = decodeURIComponent(pathname.slice(SCOPE.pathname.length)) || "./";
  } catch {
    return undefined;
  }
  return Object.hasOwn(SITE_DIGESTS, file) ? file : undefined;
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// A response with this build's bytes of file, from the first place that has them. A file of
// the same bytes under another name ("./" and index.html) counts as such a place.
async function withBuildBytes(file) {
  const names = SITE_FILES.filter((other) => SITE_DIGESTS[other] === SITE_DIGESTS[file]);
  const kept = [CACHE, ...(await caches.keys()).filter((name) => name.startsWith(PREFIX))];
  const places = [
    ...kept.flatMap((cache) =>
      names.map((name) => async () => (await caches.open(cache)).match(address(name))),
    ),
    () => fetch(address(file), { cache: "force-cache" }),
    () => fetch(address(file), { cache: "reload" }),
  ];
  for (const place of places) {
    const response = await place().catch(() => undefined);
    if (!response?.ok) continue;
    const kept = response.clone();
    if ((await sha256(await response.arrayBuffer())) === SITE_DIGESTS[file]) return kept;
  }
  throw new Error(`the host has not this build's ${file}`);
}

// Each file's way into the cache, taken once however often it is asked for. A file of the same
// bytes as one asked for before waits for that one, so that it is copied, not downloaded.
const keeping = new Map();
function keep(cache, file) {
  if (!keeping.has(file)) {
    const same = [...keeping.keys()].filter((other) => SITE_DIGESTS[other] === SITE_DIGESTS[file]);
    const kept = Promise.allSettled(same.map((other) => keeping.get(other)))
      .then(() => cache.match(address(file)))
      .then(async (found) => found ?? cache.put(address(file), await withBuildBytes(file)));
    kept.catch(() => keeping.delete(file));
    keeping.set(file, kept);
  }
  return keeping.get(file);
}

// Keeps files, in their order, AT_ONCE at a time; rejects if one cannot be kept.
async function keepAll(cache, files) {
  const waiting = [...files];
  const next = async () => {
    while (waiting.length > 0) await keep(cache, waiting.shift());
  };
  await Promise.all(Array.from({ length: AT_ONCE }, next));
}

// The modules and sources of the programs that open pages name in their address.
async function namedProgramFiles(cache) {
  const pages = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
  const named = pages
    .map((page) => new URL(page.url).searchParams.get("program"))
    .filter((name) => Object.hasOwn(SITE_DIGESTS, `programs/${name}.wasm`));
  const lists = await (await cache.match(address("sources.json"))).json();
  return [...new Set(named)].flatMap((name) => [
    `programs/${name}.wasm`,
    ...(lists[name] ?? []).map((path) => `source/${path}`),
  ]);
}

let whole;
function keepWholeSite() {
  whole ??= caches.open(CACHE).then((cache) => keepAll(cache, SITE_FILES));
  whole.catch(() => (whole = undefined));
  return whole;
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      await keepAll(cache, PAGE_FILES);
      await keepAll(cache, await namedProgramFiles(cache));
      // An older build's worker is in charge: this one takes over only with the whole site.
      if (self.registration.active) await keepWholeSite();
    })(),
  );
});

self.addEventListener("activate", (event) => {
  const old = (name) => name.startsWith(PREFIX) && name !== CACHE;
  event.waitUntil(
    (async () => {
      const names = await caches.keys();
      await Promise.all(names.filter(old).map((name) => caches.delete(name)));
      await self.clients.claim();
    })(),
  );
});

// A page says that a program runs: the rest of the site follows.
self.addEventListener("message", (event) => {
  if (event.data === "running") event.waitUntil(keepWholeSite());
});

// A file of the site comes from the cache, and goes into it first if it is not there yet; the
// page's own entry answers "?program=NAME" too, as the search part is left out. Any other
// request goes to the network as it would without the worker.
self.addEventListener("fetch", (event) => {
  const file = event.request.method === "GET" ? siteFile(event.request.url) : undefined;
  if (file === undefined) return;
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      await keep(cache, file);
      // Gone only if the browser's storage was cleared under the worker.
      return (await cache.match(address(file))) ?? fetch(event.request);
    }),
  );
});
