// The browser tests wait for what the page shows, never for a stretch of time: a fixed pause passes
// on a quiet machine and fails on a loaded one, or proves nothing. This check refuses every wait on
// time in tests/web and tests/desktop and in every script they import, wherever it lives, in whatever
// form (a page's pause, a timer, the timers module's promises, a helper that sleeps, `sleep`, a loop
// on the clock, the page's fake clock, a timed wait whose failure is caught and passed over), but the
// few listed lines that are a measure or a poll; the stand-ins answer on the request's own events,
// never after a while.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { scratch, test } from './harness.mjs';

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
  { file: 'tests/desktop/window-shot.sh', why: 'a program starting sends the shell no event',
    line: 'for _ in $(seq 100); do [ -n "$(servers)" ] && break; sleep 0.1; done' },
  { file: 'tests/desktop/window-shot.sh', why: 'the screenshot is kept to be looked at: nothing is asserted of it',
    line: 'sleep "$settle"  # let the page draw' },
  { file: 'tests/desktop/window-shot.sh', why: 'an ended program sends the shell no event',
    line: 'for _ in $(seq 600); do kill -0 "$server" 2> /dev/null || break; sleep 0.1; done' },
  { file: 'tests/desktop/window-power-user-figures.mjs', why: 'the figures note a page that did not open and go on to the next',
    line: 'for (const end = performance.now() + 20_000; performance.now() < end;) {' },
  { file: 'tests/web/power-user-figures.mjs', why: 'the figures note a page not drawn in a minute and go on to the next',
    line: 'const drawn = await page.waitForFunction(pageDrawn, null, { timeout: 60_000 }).then(() => true, () => false);' },
  { file: 'tests/web/runner.mjs', why: 'a file\'s limit: past it the file is stopped, not waited for',
    line: 'const bound = setTimeout(() => {' },
  { file: 'tests/web/look.test.mjs', why: 'a view arriving under the pointer rightly takes a tip away: the hover is tried again',
    line: 'await tooltip(page).filter({ hasText: text }).waitFor({ timeout: 5000 });' },
];

/** Every way a script waits on time: a page's pause, the timers, their promise forms, a timed signal. */
const timed = [
  [/\.waitForTimeout\b/, 'waitForTimeout; wait for what the page shows'],
  [/timers\/promises|['"](node:)?timers['"]/, 'the timers module; wait for an event'],
  [/\b(setTimeout|setInterval)\b/, 'a timer; wait for an event, or, in a stand-in, answer on the request\'s own events'],
  [/\bscheduler\s*\.\s*wait\b|\bAbortSignal\s*\.\s*timeout\b|\bAtomics\s*\.\s*wait(Async)?\b/, 'a wait on time; wait for an event'],
  [/(^|[\s;&|(`'"])sleep(\s|$|['"`])|\busleep\b/, 'sleep; wait for an event'],
  [/\b(page|context|browser)\s*\.\s*clock\b|\.clock\s*\.\s*(install|runFor|fastForward|pauseAt|resume|setFixedTime|setSystemTime)\b/,
    'the page\'s fake clock; wait for what the page shows at its own time'],
  [/\b(while|for)\s*\(.*\b(Date\s*\.\s*now|performance\s*\.\s*now|process\s*\.\s*hrtime|new\s+Date)\b|=>\s*(Date|performance)\s*\.\s*now\s*\(\s*\)[^;,)]*[<>]/,
    'a poll of the clock; wait for an event'],
  [/\b(globalThis|window|self|global)\s*\[/, 'a global reached by a computed name; name what is used'],
];

/**
 * A timed wait whose failure is caught and passed over is a pause of its limit: `….waitFor({ timeout })`
 * followed by `.catch(…)` or `.then(…, …)` that does not throw, or inside a `try` whose `catch` does not
 * throw again at once.
 */
const caughtWaits = [
  /\btimeout\s*:[^;]*?\)\s*\.\s*(catch\s*\(\s*(\(\s*\w*\s*\)|\w+)\s*=>\s*(?![\s{]*(throw|assert\s*\.\s*fail)\b)|then\s*\([^;]*?,\s*(\(\s*\w*\s*\)|\w+)\s*=>\s*(?![\s{]*(throw|assert\s*\.\s*fail)\b))/s,
];

/** The text of the braces opening at `at`, with them. */
function block(text, at) {
  let depth = 0;
  for (let end = at; end < text.length; end++) {
    if (text[end] === '{') depth++;
    else if (text[end] === '}' && --depth === 0) return text.slice(at, end + 1);
  }
  return text.slice(at);
}

/** The `try` blocks that wait with a limit and whose `catch` goes on instead of throwing at once:
 * the place of each one's limit. */
function caughtTries(text) {
  const found = [];
  for (const m of text.matchAll(/\btry\s*\{/g)) {
    const body = block(text, m.index + m[0].length - 1);
    const limit = body.search(/\btimeout\s*:/);
    if (limit < 0) continue;
    const after = text.slice(m.index + m[0].length - 1 + body.length);
    if (/^\s*catch\s*(\([^)]*\))?\s*\{(?!\s*(throw|assert\s*\.\s*fail)\b)/.test(after)) found.push(m.index + m[0].length - 1 + limit);
  }
  return found;
}

const caught = 'a timed wait whose failure is passed over; wait for the event within the limit, and fail when it does not come';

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
  const places = [...caughtWaits.flatMap((pattern) => [...text.matchAll(new RegExp(pattern.source, 'gs'))].map((m) => m.index)),
    ...caughtTries(text)];
  for (const at of places) {
    const number = text.slice(0, at).split('\n').length;
    const at2 = left.indexOf(text.split('\n')[number - 1].trim());
    if (at2 >= 0) left.splice(at2, 1);
    else found.push(`${file}:${number}: ${caught}`);
  }
  return found;
}

/** The scripts a script imports by a relative path (static, dynamic or required), as full paths. */
function importsOf(path, text) {
  const found = [];
  for (const m of text.matchAll(/\b(?:from|import|require)\s*\(?\s*['"](\.{1,2}\/[^'"]+)['"]/g)) {
    const next = resolve(dirname(path), m[1]);
    if (!m[1].includes('/node_modules/') && existsSync(next)) found.push(next);
  }
  return found;
}

/** The scripts under `folders`, with every script they import, wherever it lives. */
export function reachedScripts(folders) {
  const seen = new Set(folders.flatMap((folder) => scripts(folder)));
  const todo = [...seen];
  while (todo.length) {
    const path = todo.pop();
    if (!/\.(mjs|cjs|js|ts)$/.test(path)) continue;
    let text;
    try { text = readFileSync(path, 'utf8'); } catch { continue; }
    for (const next of importsOf(path, text)) {
      if (!seen.has(next)) { seen.add(next); todo.push(next); }
    }
  }
  return [...seen].sort();
}

function scripts(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === 'fixtures' || entry.name === 'node_modules' ? [] : scripts(path);
    return /\.(mjs|cjs|js|ts|sh)$/.test(entry.name) ? [path] : [];
  });
}

test('the browser tests hold no fixed wait', () => {
  const self = relative(root, fileURLToPath(import.meta.url));
  const found = reachedScripts(['tests/web', 'tests/desktop'].map((folder) => join(root, folder)))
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
    { what: 'sleep in a shell script', file: 'tests/desktop/e.sh', text: '"$keldra" &\nsleep 2  # let the page draw', refused: 1 },
    { what: 'sleep run from a script', file: 'tests/web/e.test.mjs', text: "execFileSync('sleep', ['1']);", refused: 1 },
    { what: 'the page\'s fake clock', file: 'tests/web/e.test.mjs', text: 'await page.clock.install();\nawait page.clock.runFor(5000);', refused: 2 },
    { what: 'a loop on the clock', file: 'tests/web/e.test.mjs', text: 'const end = Date.now() + 400;\nwhile (Date.now() < end) await page.mouse.move(1, 1);', refused: 1 },
    { what: 'a poll until the clock passes', file: 'tests/web/e.test.mjs', text: 'await until(() => performance.now() > end);', refused: 1 },
    { what: 'a poll until a stretch passed', file: 'tests/web/e.test.mjs', text: 'await until(() => Date.now() - t0 > 400);', refused: 1 },
    { what: 'a timer by a computed name', file: 'tests/web/e.test.mjs', text: "globalThis['set' + 'Timeout'](done, 400);", refused: 1 },
    { what: 'a timer in a script of CommonJS', file: 'tests/web/support/p.cjs', text: 'setTimeout(done, 400);', refused: 1 },
    { what: 'a timed wait caught and passed over', file: 'tests/web/e.test.mjs', text: "await page.locator('.tip').waitFor({ timeout: 500 }).catch(() => {});", refused: 1 },
    { what: 'a timed wait taken as false', file: 'tests/web/e.test.mjs', text: "const shown = await page.waitForFunction(f, null, { timeout: 500 }).then(() => true, () => false);", refused: 1 },
    { what: 'a timed wait in a try', file: 'tests/web/e.test.mjs', text: "try {\n  await tip.waitFor({ timeout: 500 });\n} catch {\n  // not shown\n}", refused: 1 },
    { what: 'a timed wait whose failure is thrown again', file: 'tests/web/e.test.mjs', text: "await tip.waitFor({ timeout: 500 }).catch(() => {\n  throw new Error('no tip');\n});", refused: 0 },
  ];
  for (const { what, file, text, refused } of cases) assert.equal(fixedWaits(file, text).length, refused, what);
});

test('a helper the tests import from another folder is read too', () => {
  const folder = scratch('fixed-waits-');
  mkdirSync(join(folder, 'web'));
  mkdirSync(join(folder, 'helpers'));
  writeFileSync(join(folder, 'web', 'a.test.mjs'), "import { pause } from '../helpers/pause.mjs';\nawait pause();\n");
  writeFileSync(join(folder, 'helpers', 'pause.mjs'), 'export const pause = () => new Promise((r) => setTimeout(r, 400));\n');
  const reached = reachedScripts([join(folder, 'web')]);
  assert.deepEqual(reached.map((p) => relative(folder, p)), ['helpers/pause.mjs', 'web/a.test.mjs']);
  const found = reached.flatMap((p) => fixedWaits(relative(folder, p), readFileSync(p, 'utf8')));
  assert.equal(found.length, 1);
});
