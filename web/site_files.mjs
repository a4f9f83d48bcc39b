// The files of a folder, as paths relative to it with "/", sorted: the site's list for the
// build and for the tests. readdirSync gives the paths relative to the folder itself (a Dirent's
// parentPath is newer than Node 18.19, which Debian 12 has).
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";

export function filesOf(folder) {
  return readdirSync(folder, { recursive: true })
    .filter((path) => statSync(join(folder, path)).isFile())
    .map((path) => path.split("\\").join("/"))
    .sort();
}
