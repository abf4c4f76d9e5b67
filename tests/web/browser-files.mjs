// The browser test files: what `node --test tests/web/` would run, by node's own naming, so that the
// runner (runner.mjs) runs, and the checks read, every file a maintainer's run by hand would.
import { readdirSync } from 'node:fs';
import { dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

export const here = dirname(fileURLToPath(import.meta.url));

// node's test names: test.js, test-*.js, *.test.js, *-test.js and *_test.js (each also .mjs or .cjs), and
// every script under a folder named test; node_modules is left.
const named = /^test(-.+)?\.[cm]?js$|.+[.\-_]test\.[cm]?js$/;
const script = /\.[cm]?js$/;

/** Whether node --test takes `path` (a path below the folder it is given) for a test file. */
export function isTestFile(path) {
  const parts = path.split(sep);
  const name = parts.at(-1);
  return parts.slice(0, -1).includes('test') ? script.test(name) : named.test(name);
}

/** The test files under `folder` (tests/web unless given), as full paths, in order. */
export function browserFiles(folder = here) {
  const walk = (at) => readdirSync(at, { withFileTypes: true }).flatMap((entry) => {
    const path = join(at, entry.name);
    if (entry.isDirectory()) return entry.name === 'node_modules' ? [] : walk(path);
    return entry.isFile() && isTestFile(relative(folder, path)) ? [path] : [];
  });
  return walk(folder).sort();
}
