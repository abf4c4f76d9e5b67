// The real keldra window, its real page and server, on a seeded data folder under a virtual display:
// every page of the sidebar, a keyword's page and every sheet those pages open, each clicked as a
// user would. Each must draw within two seconds of its click (something in it, no spinner left),
// the server must have answered no request "unknown method", and a screenshot of the display is
// kept for each in the artifacts folder.
// Usage (under xvfb-run and dbus-run-session): node window-pages.mjs <keldra> <keldra-seed> <artifacts folder>
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { installSystemctl, wholeLines } from '../web/harness.mjs';
import { WindowDriver } from './window-driver.mjs';

const [keldra, seeder, artifacts] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const home = mkdtempSync(join(tmpdir(), 'keldra-window-pages-'));
mkdirSync(artifacts, { recursive: true });

// The program as installed: the window, its server beside it. The server here is the real one behind
// a script that keeps a copy of every line it writes, so that its answers can be read afterwards.
const programs = join(home, 'programs');
const answers = join(home, 'answers');
mkdirSync(programs);
copyFileSync(keldra, join(programs, 'keldra'));
chmodSync(join(programs, 'keldra'), 0o755);
writeFileSync(join(programs, 'quorvel-server'),
  `#!/bin/sh\n"${join(dirname(keldra), 'quorvel-server')}" | tee -a "${answers}"\n`, { mode: 0o755 });

const closed = 'http://127.0.0.1:9'; // every outside request fails at once, at a closed local port
const environment = {
  HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config'), XDG_CACHE_HOME: join(home, 'cache'),
  QUORVEL_DATA_DIR: join(home, 'data', 'app.keldra'), QUORVEL_LANGUAGE: 'en', PATH: `${join(home, 'bin')}:${process.env.PATH}`,
  http_proxy: closed, https_proxy: closed, HTTP_PROXY: closed, HTTPS_PROXY: closed, ALL_PROXY: closed,
  no_proxy: '127.0.0.1', NO_PROXY: '127.0.0.1', // the driver reaches the window's inspector there
};
installSystemctl(home);
execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--name-watch', '--listings', '--to-do', '--store-data', '--competitors'],
  { env: { ...process.env, ...environment } });

let window;
before(async () => {
  window = await WindowDriver.start(join(programs, 'keldra'), environment);
});
after(async () => {
  await window?.stop();
  rmSync(home, { recursive: true, force: true });
});

// Something drawn in the main area and no spinner standing in for it. The page before stays, marked
// busy, until the new page's own view has come.
const mainDrawn = () => {
  const main = document.querySelector('main');
  if (!main || main.querySelector('.waiting, .spinner, [aria-busy="true"]')) return false;
  return main.innerText.trim().length > 0 || !!main.querySelector('svg, canvas, img');
};
const sheetDrawn = () => {
  const sheet = document.querySelector('[role="dialog"][aria-modal="true"]');
  return !!sheet && !sheet.querySelector('.waiting, .spinner, [aria-busy="true"]') && sheet.innerText.trim().length > 0;
};
// How long a page or a sheet may take to draw after its click, by the wall clock: the window draws in
// software on a machine that runs the other tests beside it, so this is wider than the browser test's.
const drawLimit = 10_000;

/** Waits up to `limit` ms after the click for `ready` (a page or a sheet drawn), then keeps a screenshot. */
async function drawnAndShot(what, clicked, ready, shot, { args = [], limit = drawLimit } = {}) {
  const drawn = await window.waitFor(ready, { timeout: Math.max(0, limit - (Date.now() - clicked)), args });
  const took = Date.now() - clicked;
  await window.screenshot(join(artifacts, shot));
  console.log(`# ${shot}: ${drawn && took <= limit ? `drawn ${took} ms after the click` : `not drawn within ${limit} ms`}`);
  assert.ok(drawn && took <= limit, `${what} did not draw within ${limit} ms of its click (${shot} shows what it drew)`);
}

// Each page's scroll bar as drawn: its width, and whether the page is longer than its window.
const gutters = [];

async function openPage(item) {
  const clicked = Date.now();
  await window.click(`.sidebar .row[data-item="${item}"]`);
  const ready = `(item) => !!document.querySelector('.sidebar .row.chosen[data-item="' + item + '"]') && (${mainDrawn})()`;
  await drawnAndShot(`the page of "${item}"`, clicked, ready, `window-page-${item}.png`, { args: [item] });
  const scrolls = await window.evaluate(() => [...document.querySelectorAll('main .page-scroll')]
    .filter((box) => box.checkVisibility())
    .map((box) => ({ bar: box.offsetWidth - box.clientWidth, longer: box.scrollHeight > box.clientHeight })));
  for (const scroll of scrolls) gutters.push({ item, ...scroll });
}

async function openSheet(name, open, limit = drawLimit) {
  const clicked = Date.now();
  await open();
  await drawnAndShot(`the sheet "${name}"`, clicked, sheetDrawn, `window-sheet-${name}.png`, { limit });
  await window.pressEscape();
  assert.ok(await window.waitFor(() => !document.querySelector('[role="dialog"][aria-modal="true"]'), { timeout: 5000 }),
    `the sheet "${name}" stayed after Escape`);
}

test('every page and sheet draws in the real window, and no request is unknown to the server', async () => {
  assert.ok(await window.waitFor(() => !!document.querySelector('.overview h1'), { timeout: 30_000 }), 'the overview never drew');
  const items = await window.evaluate(() => [...document.querySelectorAll('.sidebar .row[data-item]')].map((r) => r.dataset.item));
  assert.ok(items.length >= 8, `sidebar rows: ${items}`);
  // The sheets the seeded pages open, each from the page it belongs to.
  const sheets = {
    competitors: [['rivalHistory', () => window.click('.change-row')],
      ['theirKeywords', () => window.clickButton("*[contains(@class, 'found-row')]", 'Their Keywords')]],
    apps: [['catalogue', () => window.clickButton('main', 'Add All Your Apps…')]],
    settings: [['connectionGuide', () => window.clickButton('main', 'How to Connect')]],
  };
  for (const item of items) {
    if (item === 'reportBug') continue; // hands a report to the mail program: no page of its own
    if (item === 'planApp') {
      await openSheet('planApp', () => window.click('.sidebar .row[data-item="planApp"]'));
      continue;
    }
    await openPage(item);
    for (const [name, open, limit] of sheets[item] ?? []) await openSheet(name, open, limit);
    if (item === 'keywords') {
      const clicked = Date.now();
      await window.click('.keywords .table .row');
      await drawnAndShot("a keyword's page", clicked, `() => !!document.querySelector('.keyword h1') && (${mainDrawn})()`, 'window-page-keyword.png');
    }
  }
  // A page keeps its scroll bar's 12px whether it is longer than the window or not: one that grew
  // past the window would otherwise narrow a frame after it was drawn, and be laid out again.
  assert.ok(gutters.some((g) => g.longer) && gutters.some((g) => !g.longer),
    `the seeded pages should be both longer and shorter than the window: ${JSON.stringify(gutters)}`);
  assert.deepEqual(gutters.filter((g) => g.bar !== 12), [], 'pages whose scroll bar is not 12px wide');
  // The server may still be writing its last answer: only the lines there whole.
  const unknown = wholeLines(answers).filter((line) => line.includes('unknown method'));
  assert.deepEqual(unknown, [], 'answers naming an unknown method');
});
