// The service worker's cache of a site, as the browser tests see it from a page of the site.
import { readFileSync } from "node:fs";
import { join } from "node:path";

// The constants that the build puts before the service worker in folder/sw.js.
export function workerConstants(folder) {
  const text = readFileSync(join(folder, "sw.js"), "utf8");
  const constant = (name) => text.match(new RegExp(`^const ${name} = (.*);$`, "m"))[1];
  return {
    hash: JSON.parse(constant("SITE_HASH")),
    files: JSON.parse(constant("SITE_FILES")),
    digests: JSON.parse(constant("SITE_DIGESTS")),
  };
}

// Waits until the cache of the site in folder holds each of its files; throws after ms.
export async function waitForWholeCache(page, folder, ms = 30000) {
  const { hash, files } = workerConstants(folder);
  const end = Date.now() + ms;
  for (;;) {
    const count = await page.evaluate(async (hash) => {
      const name = (await caches.keys()).find((name) => name.endsWith(` ${hash}`));
      return name === undefined ? -1 : (await (await caches.open(name)).keys()).length;
    }, hash);
    if (count === files.length) return;
    if (Date.now() > end) {
      throw new Error(`the cache of ${hash} holds ${count} of the site's ${files.length} files`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
