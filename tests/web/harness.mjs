// What the browser tests share: the development relay in front of a server program, and Debian's
// chromium through playwright-core. Each relay takes free ports, so test runs on one machine do not
// collide.
import assert from 'node:assert/strict';
import { AsyncLocalStorage } from 'node:async_hooks';
import { execFileSync, spawn } from 'node:child_process';
import { appendFileSync, copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after as nodeAfter, before as nodeBefore, describe as nodeDescribe, test as nodeTest } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from '../../desktop/web/node_modules/playwright-core/index.mjs';
import { wholeLines, writeWhole } from './standin-files.mjs';
import { mapped } from './standin-requests.mjs';

export { wholeLines, writeWhole } from './standin-files.mjs';

/** How long a test waits for the event it is about before it fails: as long as the C++ tests' WaitLimit. */
export const waitLimit = 60_000;

/**
 * How long one test may run before it fails by its name: several of its waits, each within the wait
 * limit, and well inside the time a whole run is given, so that a wait that never ends costs minutes.
 */
export const testLimit = 3 * waitLimit;

/**
 * What was started, stopped the last first, each stop awaited and its failure kept for the end: a
 * test's, as the test ends however it ends (passed, failed, past its limit), or, for what a file's hooks
 * start, once its tests are done. What is started for a test that has ended is stopped at once.
 */
class Started {
  stops = [];
  ended = false;

  add(stop) {
    if (this.ended) {
      void Promise.resolve().then(stop);
      throw new Error('started for a test that has ended');
    }
    this.stops.push(stop);
  }

  async stop() {
    this.ended = true;
    const failures = [];
    while (this.stops.length) {
      try {
        await this.stops.pop()();
      } catch (error) {
        failures.push(error);
      }
    }
    if (failures.length) throw failures[0];
  }
}
const fileStarted = new Started();
const testStarted = new AsyncLocalStorage();
// A test file's run (node --test, or the file run by itself), not a figures script that borrows the helpers.
if (process.env.NODE_TEST_CONTEXT || /\.test\.mjs$/.test(process.argv[1] ?? '')) nodeAfter(() => fileStarted.stop(), { timeout: waitLimit });

/** Stops `stop()` as the test running now ends, or, outside a test, as the file's tests are done. */
export function stopAtEnd(stop) {
  (testStarted.getStore() ?? fileStarted).add(stop);
}

/**
 * `start()` run for the file rather than the test running now: what it starts, as what a file's hooks
 * start, serves the tests after this one too (a relay made on first use), and stops once they are done.
 */
export function forTheFile(start) {
  return testStarted.exit(start);
}

/** Whether the test running now has ended (past its limit) while its body still runs. */
const ended = () => (testStarted.getStore() ?? fileStarted).ended;

/**
 * `options` with the test limit for `what` (a test, a suite or a hook), or its own where that is shorter:
 * a limit above the harness's, Infinity among them, is refused as the test is declared.
 */
function within(what, options) {
  if (options.timeout === undefined) return { ...options, timeout: testLimit };
  if (!(options.timeout <= testLimit)) {
    throw new Error(`${what} asks for a limit of ${options.timeout} ms, above the harness's ${testLimit} ms (testLimit): `
      + 'split it, or wait for the event it is about');
  }
  return options;
}

/**
 * node:test's test, within the test limit, and stopping what it started as it ends (stopAtEnd): every
 * browser test is declared with it, and every hook with before() and after() here.
 */
export function test(name, options, fn) {
  if (typeof options === 'function') [options, fn] = [{}, options];
  return nodeTest(name, within(`the test "${name}"`, options), (t) => {
    const started = new Started();
    t.after(() => started.stop(), { timeout: waitLimit });
    return testStarted.run(started, () => fn(t));
  });
}

/** node:test's suite, within the test limit: its tests and hooks are declared here too. */
export function describe(name, options, fn) {
  if (typeof options === 'function') [options, fn] = [{}, options];
  return nodeDescribe(name, within(`the suite "${name}"`, options), fn);
}

/** node:test's hook before a file's (or a suite's) tests, within the test limit. */
export function before(fn, options = {}) {
  return nodeBefore(fn, within('a before() hook', options));
}

/** node:test's hook after a file's (or a suite's) tests, within the test limit. */
export function after(fn, options = {}) {
  return nodeAfter(fn, within('an after() hook', options));
}

/** A new temporary folder named from `prefix`, removed as the test (or the file) that made it ends. */
export function scratch(prefix) {
  const folder = mkdtempSync(join(tmpdir(), prefix));
  stopAtEnd(() => rmSync(folder, { recursive: true, force: true, maxRetries: 2 }));
  return folder;
}

export const root = join(dirname(fileURLToPath(import.meta.url)), '../..');

/**
 * Puts the tests' stand-in systemctl in `home`/bin, to go first on the PATH: the server sets up the
 * agent's units at start, and the stand-in answers as systemd does. It keeps its state beside itself,
 * so each home gets its own copy. Answers the bin folder.
 */
export function installSystemctl(home) {
  const bin = join(home, 'bin');
  mkdirSync(bin, { recursive: true });
  copyFileSync(join(root, 'tests/fixtures/systemd/systemctl'), join(bin, 'systemctl'));
  return bin;
}

/**
 * A home for a run by hand on a copy of a power user's `database` (the original is never written):
 * its own XDG folders, the stand-in systemctl, the copy in the data folder, and every outside request
 * sent to a closed local proxy but those to `direct`. Says when the copy's last measured day is not
 * yesterday's, as a user's would be. Answers the home and the environment to start the program with.
 */
export function powerUserHome(database, prefix, direct = '') {
  const home = mkdtempSync(join(tmpdir(), prefix));
  const data = join(home, 'data', 'app.keldra');
  installSystemctl(home);
  mkdirSync(data, { recursive: true });
  process.stdout.write(`copying ${database}…\n`);
  try {
    const last = execFileSync('sqlite3', ['-readonly', database, 'SELECT MAX(day) FROM observation']).toString().trim();
    const yesterday = new Date(Date.now() - 86_400_000).toISOString().slice(0, 10);
    process.stdout.write(`the database's last measured day: ${last}${last === yesterday ? ' (yesterday, as a user\'s)' : ` (not yesterday, ${yesterday}: powerdb.py --today makes one that is)`}\n`);
  } catch {
    process.stdout.write('the database\'s last measured day: not read (no sqlite3)\n');
  }
  copyFileSync(database, join(data, 'quorvel.sqlite'));
  const closed = 'http://127.0.0.1:9';
  const environment = {
    HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config'), XDG_CACHE_HOME: join(home, 'cache'),
    QUORVEL_DATA_DIR: data, QUORVEL_LANGUAGE: 'en', PATH: `${join(home, 'bin')}:${process.env.PATH}`,
    http_proxy: closed, https_proxy: closed, HTTPS_PROXY: closed, HTTP_PROXY: closed, ALL_PROXY: closed,
    no_proxy: direct, NO_PROXY: direct,
  };
  return { home, environment };
}

/**
 * A fresh home for the real server: its own XDG folders and data folder, and the stand-in systemctl
 * first on the PATH (installSystemctl). Answers the environment to start it with. The home is removed
 * as the test that made it ends, after what it started since (a relay and its server) has stopped.
 */
export function serverHome() {
  const folder = scratch('keldra-home-');
  installSystemctl(folder);
  return {
    HOME: folder, XDG_DATA_HOME: join(folder, 'data'), XDG_CONFIG_HOME: join(folder, 'config'),
    XDG_CACHE_HOME: join(folder, 'cache'), QUORVEL_DATA_DIR: join(folder, 'data', 'app.keldra'),
    PATH: `${join(folder, 'bin')}:${process.env.PATH}`,
  };
}

/**
 * Starts the relay in front of `server` with `environment` added, serving the page built in `page`
 * (the relay's own build folder unless given); answers the page's address, a stop and the relay's
 * process id (its servers are its children). The relay is stopped as the test that started it ends, if
 * the test has not stopped it; a stop ends once the relay and its servers have.
 */
export async function startRelay(server, environment = {}, page = null) {
  const relay = spawn('node', [join(root, 'desktop/web/relay/relay.mjs'), '--server', server, '--port', '0', '--page-port', '0',
    ...(page ? ['--page', page] : [])], {
    env: { ...process.env, ...environment }, stdio: ['ignore', 'pipe', 'inherit'],
  });
  const stop = () => new Promise((resolve) => {
    if (relay.exitCode !== null || relay.signalCode !== null) return resolve();
    relay.on('exit', resolve);
    relay.kill();
  });
  stopAtEnd(stop);
  const address = await new Promise((resolve, reject) => {
    relay.stdout.on('data', (data) => {
      const found = String(data).match(/open (http:\S+)/);
      if (found) resolve(found[1]);
    });
    relay.on('exit', () => reject(new Error('the relay ended')));
  });
  return { address, stop, pid: relay.pid };
}

/**
 * Starts `server` once with `environment` and waits for its first answer: a database made by an
 * older build is migrated then (an index over every result list takes seconds on a power user's),
 * so a timed start after it measures the start itself. Answers the milliseconds it took.
 */
export async function openOnce(server, environment) {
  const started = performance.now();
  const program = spawn(server, [], { env: { ...process.env, ...environment }, stdio: ['pipe', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    let seen = '';
    program.stdout.on('data', (data) => {
      seen += String(data);
      if (seen.includes('"id":1,')) resolve();
    });
    program.on('exit', (code) => reject(new Error(`the server ended (${code}) before its first answer`)));
    program.stdin.write('{"id":1,"method":"root"}\n');
  });
  const took = performance.now() - started;
  await new Promise((resolve) => {
    program.removeAllListeners('exit');
    program.on('exit', resolve);
    program.stdin.end();
  });
  return took;
}

/**
 * Run in the page (Playwright's `evaluate` or the window driver's): resolves once the page has held
 * still for `quiet` ms, no element added, removed or changed and no animation running but the endless
 * ones (as `settled` counts them), so that a figure is taken after an entrance and the refreshes it
 * brings rather than after a guessed pause; at most `cap` ms, and answers whether it held still.
 */
export function heldStill({ quiet = 1000, cap = 20_000 } = {}) {
  return new Promise((resolve) => {
    const started = performance.now();
    let changed = started;
    const seen = new MutationObserver(() => { changed = performance.now(); });
    seen.observe(document.documentElement, { subtree: true, childList: true, attributes: true, characterData: true });
    const check = () => {
      const now = performance.now();
      if (document.getAnimations().some((a) => a.playState === 'running'
        && a.effect?.getComputedTiming().iterations !== Infinity)) changed = now;
      const still = now - changed >= quiet;
      if (still || now - started >= cap) {
        seen.disconnect();
        resolve(still);
      } else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
}

/**
 * Debian's chromium, found on PATH, closed as the test (or the file) that launched it ends. Each page
 * waits as long as the tests do (waitLimit) before an action or a wait fails, and is closed as the test
 * that opened it ends.
 */
export async function launchBrowser() {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
  const browser = await chromium.launch({ executablePath, args: ['--disable-gpu', '--no-first-run'] });
  stopAtEnd(() => browser.close());
  // browser.newPage makes its page's context here too.
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.setDefaultTimeout(waitLimit);
    stopAtEnd(() => context.close());
    return context;
  };
  return browser;
}

/** The heads of the rank scale's needles in drawing order, as points of the window. */
export async function needleHeads(page) {
  const canvas = page.locator('.ruler .needles[data-heads]');
  const box = await canvas.boundingBox();
  const heads = (await canvas.getAttribute('data-heads')).split(' ').filter(Boolean);
  return heads.map((h) => h.split(',').map(Number)).map(([x, y]) => ({ x: box.x + x, y: box.y + y }));
}

// --- Helpers of the tests against the stand-in server.

/** Writes into `folder` a program that runs the stand-in server (standin-server.mjs); answers its path. */
export function standinServer(folder) {
  const server = join(folder, 'server');
  writeFileSync(server, `#!/bin/sh\nexec node ${join(root, 'tests/web/standin-server.mjs')}\n`, { mode: 0o700 });
  return server;
}

/**
 * The test's hand on a stand-in's held work (`held` in standin-requests.mjs), in `folder`:
 * `environment` starts the stand-in with it, and `release(method)` lets go of the work held for a
 * `method` request (its oldest piece not yet let go, of the stand-in serving the page open now):
 * it waits until that work is held (the request may still be on its way), then until it has run,
 * and lets go of nothing else. What the test calls once it has seen the state the work is under
 * way in, or at once where it looks only at the outcome. Work that work queues belongs to the same
 * request: the next `release` of that method lets go of it.
 */
export function releaser(folder) {
  const file = join(mkdtempSync(join(folder, 'release-')), 'release');
  const notes = () => wholeLines(`${file}.held`).map((line) => line.split(' '));
  const ran = (piece) => notes().some(([kind, name]) => kind === 'done' && name === piece);
  return {
    environment: { STANDIN_RELEASE: file },
    async release(method) {
      assert.ok(mapped.has(method), `release() names the request whose work it lets go of, not ${method}`);
      let piece;
      await until(() => (piece = heldFor(notes(), method)), () => `the stand-in holds no work of a ${method} request`);
      appendFileSync(file, piece + '\n');
      await until(() => ran(piece), () => `the stand-in did not do the ${method} work it was let go of`);
    },
  };
}

/**
 * The piece of work held for a `method` request that the stand-in started last holds and has not
 * done, the oldest first: a page's stand-in starts as the page opens, and what an earlier page's
 * still held when it ended is no work to wait for.
 */
function heldFor(notes, method) {
  const latest = notes.findLast(([kind]) => kind === 'start')?.[1];
  const done = new Set(notes.filter(([kind]) => kind === 'done').map(([, piece]) => piece));
  return notes.find(([kind, piece, of]) => kind === 'held' && of === method && piece.startsWith(`${latest}.`) && !done.has(piece))?.[1];
}

/**
 * The stand-in of the first-run flow (or, with `variable` "STANDIN_APPS", of the apps page) for the
 * tests of one file: the relay in front of the stand-in server and a browser, started before the
 * file's tests and stopped after them. `open(start, scheme, options)` is a new 1440 × 900 window on
 * the flow started on the step `start` names (`options.init` a script run before the page's own);
 * `requests()` what the stand-in was asked, `paramsOf(method, mark)` the parameters of every request of a method since a mark,
 * `release(method)` lets go of the work held for a request of that method (releaser).
 */
export function standinFlow(name, variable = 'STANDIN_ONBOARDING') {
  const work = scratch(`keldra-${name}-`);
  const calls = join(work, 'calls');
  const startFile = join(work, 'start');
  const hand = releaser(work);
  let relay, browser;
  before(async () => {
    relay = await startRelay(standinServer(work), { [variable]: startFile, STANDIN_CALLS: calls, ...hand.environment });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await relay?.stop();
  });
  const requests = () => requestsIn(calls);
  return {
    artifacts: process.env.KELDRA_WEB_ARTIFACTS ?? work,
    requests,
    release: hand.release,
    paramsOf: (method, mark = 0) => requests().slice(mark).filter((c) => c.method === method).map((c) => c.params),
    async open(start, scheme, { init, ...options } = {}) {
      writeWhole(startFile, start);
      const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme, ...options });
      if (init) await page.addInitScript(init);
      await page.goto(relay.address);
      return page;
    },
  };
}

/**
 * Every request the stand-in noted in `file` ($STANDIN_CALLS), in order, as { method, params }: the
 * lines there whole, as the stand-in appends to the file while the test reads it.
 */
export function requestsIn(file) {
  return wholeLines(file).map((l) => JSON.parse(l));
}

/**
 * Waits until `check()` holds, failing after the tests' wait limit (at least) with what `explain()`
 * says. The one polling loop of the tests: what it checks is outside the page (a stand-in's log),
 * where there is no event to wait for.
 */
export async function until(check, explain = () => 'waited too long') {
  for (let i = 0; i < waitLimit / 20; i++) {
    if (check()) return;
    if (ended()) assert.fail(`${explain()} (the test ended)`);
    await new Promise((r) => setTimeout(r, 20));
  }
  assert.fail(explain());
}

/**
 * Once the page has held still for `quiet` ms (see heldStill): what a screenshot waits for after an
 * entrance, a scroll or the views a change brings, instead of a guessed pause. Fails if it never does.
 */
export async function still(page, quiet = 300) {
  assert.ok(await page.evaluate(heldStill, { quiet, cap: 15_000 }), 'the page kept changing');
}

/** Once `locator` matches exactly `n` elements, as the page shows them (an element leaving included). */
export async function exactly(locator, n) {
  if (n > 0) await locator.nth(n - 1).waitFor({ state: 'attached' });
  await locator.nth(n).waitFor({ state: 'detached' });
}

/**
 * Once the refresh that a `method` request since `mark` brought has been asked for (its "root" comes
 * after the request) and the page has drawn what it answered. `requests` is the stand-in's log.
 */
export async function refreshedAfter(page, requests, method, mark = 0) {
  await until(() => {
    const since = requests().slice(mark).map((c) => c.method);
    const at = since.indexOf(method);
    return at >= 0 && since.indexOf('root', at + 1) > at;
  });
  await still(page);
}

/** Scrolls `scroller` (a locator) to `top` ('end' for its end) and waits until it is there. */
export async function scrolledTo(scroller, top) {
  await scroller.evaluate((n, to) => new Promise((resolve) => {
    const target = to === 'end' ? n.scrollHeight - n.clientHeight : to;
    n.scrollTo(0, target);
    const there = () => (Math.abs(n.scrollTop - target) < 1 ? resolve() : requestAnimationFrame(there));
    there();
  }), top);
}

/** Once every finite animation and transition has ended. */
export async function settled(page) {
  await page.waitForFunction(() => document.getAnimations().every((a) =>
    a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity));
}

/**
 * A screenshot of the whole window at `path`. When a page scrolls inside the window, the window is
 * made as much taller for the shot as its content is, so that the shot shows all of it in place.
 */
export async function shotWindow(page, path) {
  const viewport = page.viewportSize();
  const hidden = await page.evaluate(() => Math.max(0, ...[...document.querySelectorAll('.page-scroll')]
    .map((n) => n.scrollHeight - n.clientHeight)));
  if (hidden > 0) {
    await page.setViewportSize({ width: viewport.width, height: viewport.height + hidden });
    await still(page); // drawn again at the new size
  }
  await page.screenshot({ path });
  if (hidden > 0) await page.setViewportSize(viewport);
}

/**
 * The fonts the browser drew the text of each element `selector` matches with, as "family" or
 * "family (web font)" (Chromium's own account of the glyphs it laid out).
 */
export async function fontsDrawing(page, selector) {
  const session = await page.context().newCDPSession(page);
  await session.send('DOM.enable');
  await session.send('CSS.enable');
  const { root: document } = await session.send('DOM.getDocument', { depth: -1 });
  const { nodeIds } = await session.send('DOM.querySelectorAll', { nodeId: document.nodeId, selector });
  const fonts = [];
  for (const nodeId of nodeIds) {
    const { fonts: used } = await session.send('CSS.getPlatformFontsForNode', { nodeId });
    fonts.push(used.map((f) => f.familyName + (f.isCustomFont ? ' (web font)' : '')));
  }
  await session.detach();
  return fonts;
}
