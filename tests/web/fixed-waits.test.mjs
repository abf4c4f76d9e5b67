// The browser tests wait for what the page shows, never for a stretch of time: a fixed pause passes
// on a quiet machine and fails on a loaded one, or proves nothing. This check refuses a new one in
// tests/web and tests/desktop, as a lint for timer-polling loops would.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '../..');

/**
 * The files allowed a fixed wait, and why. Each wait in them says so in a comment on its line. A test
 * about motion (an animation's pace) belongs here; a wait for the end of an entrance does not.
 */
const allowed = {
  // The figure is the traffic of an idle page over a stretch of time.
  'tests/web/power-user-figures.mjs': 'the idle minute is the measure',
};

/** The fixed waits in `text` of the file `file` (a path from the root): each as "file:line: why". */
export function fixedWaits(file, text) {
  const found = [];
  text.split('\n').forEach((line, i) => {
    const at = `${file}:${i + 1}`;
    if (/\.waitForTimeout\s*\(/.test(line)) {
      if (!(file in allowed)) found.push(`${at}: waitForTimeout; wait for what the page shows`);
      else if (!/\/\/\s*\S/.test(line)) found.push(`${at}: waitForTimeout without a comment saying why`);
    }
    // A sleep in a test file: the harness's `until` is the one poll, for a stand-in's log.
    if (file.endsWith('.test.mjs') && /setTimeout\s*\(/.test(line))
      found.push(`${at}: setTimeout in a test; wait for an event, or use until() for a stand-in's log`);
  });
  return found;
}

function scripts(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === 'fixtures' || entry.name === 'node_modules' ? [] : scripts(path);
    return /\.(mjs|js|ts)$/.test(entry.name) ? [path] : [];
  });
}

test('the browser tests hold no fixed wait', () => {
  const self = relative(root, fileURLToPath(import.meta.url));
  const found = ['tests/web', 'tests/desktop'].flatMap((folder) => scripts(join(root, folder)))
    .map((path) => relative(root, path)).filter((file) => file !== self)
    .flatMap((file) => fixedWaits(file, readFileSync(join(root, file), 'utf8')));
  assert.deepEqual(found, []);
});

test('what the check refuses and what it lets through', () => {
  const cases = [
    { what: 'a pause before a screenshot', file: 'tests/web/a.test.mjs', text: 'await page.waitForTimeout(400);', refused: 1 },
    { what: 'a pause in a driver script', file: 'tests/desktop/b.mjs', text: '  await page.waitForTimeout(50); // settles', refused: 1 },
    { what: 'a sleep in a test', file: 'tests/web/c.test.mjs', text: 'await new Promise((r) => setTimeout(r, 20));', refused: 1 },
    { what: 'an allowed file, its wait explained', file: 'tests/web/power-user-figures.mjs', text: 'await page.waitForTimeout(60_000); // the idle minute', refused: 0 },
    { what: 'an allowed file, its wait unexplained', file: 'tests/web/power-user-figures.mjs', text: 'await page.waitForTimeout(60_000);', refused: 1 },
    { what: 'a wait for the page', file: 'tests/web/d.test.mjs', text: "await page.locator('.row').waitFor();\nawait settled(page);", refused: 0 },
    { what: 'a stand-in answering late', file: 'tests/web/standin-e.mjs', text: 'setTimeout(reply, 400);', refused: 0 },
  ];
  for (const { what, file, text, refused } of cases) assert.equal(fixedWaits(file, text).length, refused, what);
});
