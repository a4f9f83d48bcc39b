// The page's service worker: on the first visit it keeps the whole site in one cache, and from
// then on answers from it, with the network gone too. The build puts the two constants above,
// a hash of the site's files and their list, so that each build has a cache of its own. A new
// build's worker fills its cache beside the old one, and takes over only once no page of the old
// build is open; then it deletes the old cache. So a page never runs with another build's files.
const PREFIX = `conex-web ${self.registration.scope} `;
const CACHE = PREFIX + SITE_HASH;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE_FILES)));
});

self.addEventListener("activate", (event) => {
  const old = (name) => name.startsWith(PREFIX) && name !== CACHE;
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name)))),
  );
});

// The page's own entry answers "?program=NAME" too: the search part is ignored.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((cached) => cached ?? fetch(event.request)),
  );
});
