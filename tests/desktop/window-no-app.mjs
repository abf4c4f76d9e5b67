// The real keldra window on a fresh data folder, the first run put off with Set Up Later: with no app,
// every page the sidebar opens draws its own state, whatever page was open before. A page of an app
// says that there is no app; the window's own pages (Find a Niche, Apps, Settings) draw themselves.
// The sidebar marks the page drawn. Each page must draw within the window tests' limit after its
// click; the time it took is printed beside the goal. A screenshot of each step is kept.
// Usage (under xvfb-run and dbus-run-session): node window-no-app.mjs <keldra> <artifacts folder>
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { installSystemctl } from '../web/harness.mjs';
import { WindowDriver } from './window-driver.mjs';

const [keldra, artifacts] = process.argv.slice(2);
const home = mkdtempSync(join(tmpdir(), 'keldra-window-no-app-'));
mkdirSync(artifacts, { recursive: true });

const closed = 'http://127.0.0.1:9'; // every outside request fails at once, at a closed local port
const environment = {
  HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config'), XDG_CACHE_HOME: join(home, 'cache'),
  QUORVEL_DATA_DIR: join(home, 'data', 'app.keldra'), QUORVEL_LANGUAGE: 'en', PATH: `${join(home, 'bin')}:${process.env.PATH}`,
  http_proxy: closed, https_proxy: closed, HTTP_PROXY: closed, HTTPS_PROXY: closed, ALL_PROXY: closed,
  no_proxy: '127.0.0.1', NO_PROXY: '127.0.0.1', // the driver reaches the window's inspector there
};
installSystemctl(home);

let window;
before(async () => {
  window = await WindowDriver.start(keldra, environment);
});
after(async () => {
  await window?.stop();
  rmSync(home, { recursive: true, force: true });
});

const noApp = 'No app to show: choose one at the top of the sidebar, or add one.';
// What each page draws with no app: the note for a page of an app, the page's own heading else.
const drawnBy = { niche: '.niche h1', apps: '.apps-page h1', settings: '.settings h1' };
// Wide as in the other window tests: the window draws in software beside other tests.
const drawLimit = 10_000;
const goal = 300;

/**
 * The page of `item` is on screen: its sidebar row alone marked, nothing marked busy, and the main
 * area showing that page's own state.
 */
const pageDrawn = (item, selector, note) => {
  const chosen = [...document.querySelectorAll('.sidebar .row.chosen')].map((row) => row.dataset.item);
  if (chosen.length !== 1 || chosen[0] !== item) return false;
  const main = document.querySelector('main');
  if (!main || main.querySelector('.spinner, [aria-busy="true"]')) return false;
  const shown = main.querySelector('.waiting-note');
  if (!selector) return shown?.textContent.trim() === note;
  return !shown && !!main.querySelector(selector);
};

async function open(item, step) {
  const clicked = Date.now();
  await window.click(`.sidebar .row[data-item="${item}"]`);
  const drawn = await window.waitFor(pageDrawn, { timeout: drawLimit, args: [item, drawnBy[item] ?? null, noApp] });
  const took = Date.now() - clicked;
  const shot = `window-no-app-${String(step).padStart(2, '0')}-${item}.png`;
  await window.screenshot(join(artifacts, shot));
  console.log(`# ${shot}: ${drawn ? `drawn ${took} ms after the click (goal ${goal} ms)` : `not drawn within ${drawLimit} ms`}`);
  assert.ok(drawn, `with no app, "${item}" did not draw its own state within ${drawLimit} ms of its click (${shot} shows what it drew)`);
}

test('with no app, every page draws its own state whatever page was open before', async () => {
  assert.ok(await window.waitFor(() => [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Set Up Later'),
    { timeout: 30_000 }), 'the first run never offered Set Up Later');
  await window.clickButton('*', 'Set Up Later');
  assert.ok(await window.waitFor(pageDrawn, { timeout: drawLimit, args: ['overview', null, noApp] }),
    'after Set Up Later the window does not say that there is no app, with the overview marked');
  await window.screenshot(join(artifacts, 'window-no-app-00-later.png'));
  const walk = ['overview', 'keywords', 'niche', 'keywords', 'traffic', 'toDo', 'overview', 'apps', 'keywords', 'settings', 'overview'];
  for (const [step, item] of walk.entries()) await open(item, step + 1);
});
