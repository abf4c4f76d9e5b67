// The browser tests wait for what the page shows, never for a stretch of time: a fixed pause passes
// on a quiet machine and fails on a loaded one, or proves nothing. This check refuses every wait on
// time in tests/web and tests/desktop, in whatever form (a page's pause, a timer, the timers module's
// promises, a helper that sleeps), but the few listed lines that are a measure or a poll; the
// stand-ins answer on the request's own events, never after a while.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '../..');

/**
 * The waits on time that are no pause, each the exact line it is, once, and why: the idle figures
 * measure a stretch of time, and the polls ask about something outside any page (a stand-in's log, a
 * driver starting, a program ending) that sends no event. Any other timer fails the check.
 */
export const allowed = [
  { file: 'tests/web/power-user-figures.mjs', why: 'the idle minute is the measure',
    line: 'await page.waitForTimeout(idleSeconds * 1000); // the measure: the traffic over this stretch' },
  { file: 'tests/desktop/window-power-user-figures.mjs', why: 'the window\'s idle stretch is the measure',
    line: 'await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));' },
  { file: 'tests/web/harness.mjs', why: 'until(), the one poll of a stand-in\'s log',
    line: 'await new Promise((r) => setTimeout(r, 20));' },
  { file: 'tests/desktop/window-driver.mjs', why: 'the driver answers no event until it listens',
    line: 'await new Promise((resolve) => setTimeout(resolve, 25));' },
  { file: 'tests/desktop/window-driver.mjs', why: 'an ended program\'s processes send no event',
    line: 'while (!processes.every(gone)) await new Promise((resolve) => setTimeout(resolve, 20));' },
];

/** Every way a script waits on time: a page's pause, the timers, their promise forms, a timed signal. */
const timed = [
  [/\.waitForTimeout\b/, 'waitForTimeout; wait for what the page shows'],
  [/timers\/promises|['"](node:)?timers['"]/, 'the timers module; wait for an event'],
  [/\b(setTimeout|setInterval)\b/, 'a timer; wait for an event, or, in a stand-in, answer on the request\'s own events'],
  [/\bscheduler\s*\.\s*wait\b|\bAbortSignal\s*\.\s*timeout\b|\bAtomics\s*\.\s*wait(Async)?\b/, 'a wait on time; wait for an event'],
];

/** The fixed waits in `text` of the file `file` (a path from the root): each as "file:line: why". */
export function fixedWaits(file, text) {
  const left = allowed.filter((entry) => entry.file === file).map((entry) => entry.line);
  const found = [];
  text.split('\n').forEach((line, i) => {
    const why = timed.find(([pattern]) => pattern.test(line));
    if (!why) return;
    const at = left.indexOf(line.trim());
    if (at >= 0) left.splice(at, 1);
    else found.push(`${file}:${i + 1}: ${why[1]}`);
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
  // A listed line that is gone leaves the list, so that it says exactly what is left.
  const gone = allowed.filter(({ file, line }) =>
    readFileSync(join(root, file), 'utf8').split('\n').filter((l) => l.trim() === line).length
      < allowed.filter((e) => e.file === file && e.line === line).length);
  assert.deepEqual(gone, []);
});

test('what the check refuses and what it lets through', () => {
  const cases = [
    { what: 'a pause before a screenshot', file: 'tests/web/a.test.mjs', text: 'await page.waitForTimeout(400);', refused: 1 },
    { what: 'a pause in a driver script', file: 'tests/desktop/b.mjs', text: '  await page.waitForTimeout(50); // settles', refused: 1 },
    { what: 'a sleep in a test', file: 'tests/web/c.test.mjs', text: 'await new Promise((r) => setTimeout(r, 20));', refused: 1 },
    { what: 'the timers module\'s sleep', file: 'tests/web/c.test.mjs', text: "import { setTimeout as sleep } from 'node:timers/promises';\nawait sleep(400);", refused: 1 },
    { what: 'the timers module, required', file: 'tests/web/c.mjs', text: "const { setTimeout: sleep } = require('timers/promises');", refused: 1 },
    { what: 'a sleep helper in the harness', file: 'tests/web/harness.mjs', text: 'export const pause = (ms) => new Promise((r) => setTimeout(r, ms));', refused: 1 },
    { what: 'the harness\'s poll copied once more', file: 'tests/web/harness.mjs', text: 'await new Promise((r) => setTimeout(r, 20));\nawait new Promise((r) => setTimeout(r, 20));', refused: 1 },
    { what: 'a timed signal', file: 'tests/web/c.test.mjs', text: "await once(AbortSignal.timeout(400), 'abort');", refused: 1 },
    { what: 'a stand-in answering late', file: 'tests/web/standin-e.mjs', text: 'setTimeout(reply, 400);', refused: 1 },
    { what: 'the idle minute, as it is written', file: 'tests/web/power-user-figures.mjs', text: '      await page.waitForTimeout(idleSeconds * 1000); // the measure: the traffic over this stretch', refused: 0 },
    { what: 'another wait in the idle figure', file: 'tests/web/power-user-figures.mjs', text: 'await page.waitForTimeout(60_000); // the idle minute', refused: 1 },
    { what: 'a wait for the page', file: 'tests/web/d.test.mjs', text: "await page.locator('.row').waitFor();\nawait settled(page);", refused: 0 },
  ];
  for (const { what, file, text, refused } of cases) assert.equal(fixedWaits(file, text).length, refused, what);
});
