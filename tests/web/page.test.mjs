// The built page in a real browser (Debian's chromium through playwright-core), connected through
// the development relay to a stand-in server: the root page's refresh, the notice strip, a change
// event that re-asks every view, and both themes. Screenshots are kept in $KELDRA_WEB_ARTIFACTS.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, launchBrowser, root, scratch, startRelay, test, until, wholeLines } from './harness.mjs';

const work = scratch('keldra-web-');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? work;
const log = join(work, 'asked');
const server = join(work, 'server');
writeFileSync(server, `#!/bin/sh\nexec node ${join(root, 'tests/web/standin-server.mjs')}\n`, { mode: 0o700 });

let relay, browser, address;

before(async () => {
  relay = await startRelay(server, { STANDIN_LOG: log });
  address = relay.address;
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await relay?.stop();
});

const asked = () => wholeLines(log);
async function askedAtLeast(count) {
  await until(() => asked().length >= count);
  return asked();
}

test('a refresh asks every view, shows the strip, and a change event asks them all again', async () => {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: 'light' });
  await page.goto(address);
  const strip = page.locator('.strip', { hasText: 'Two countries could not be read today.' });
  await strip.waitFor();
  const first = await askedAtLeast(22);
  assert.deepEqual(first.slice(0, 3), ['root', 'notices', 'nameWatch']);
  assert.equal(first.length, 22);
  await page.screenshot({ path: join(artifacts, 'page-light.png') });

  await page.getByRole('button', { name: 'Try again' }).click();
  await strip.waitFor({ state: 'detached' });
  const all = await askedAtLeast(1 + 2 * 22);
  assert.equal(all.filter((m) => m === 'retryProblems').length, 1);
  assert.equal(all.filter((m) => m === 'root').length, 2); // the event re-asked every view
  assert.equal(all.length, 1 + 2 * 22);
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('main')).getPropertyValue('--strip')), '0px');
  await page.close();
});

test('an event during the start’s refresh asks every view once more after it, not beside it', async () => {
  const startLog = join(work, 'asked-at-start');
  const own = await startRelay(server, { STANDIN_LOG: startLog, STANDIN_EVENT_AT_START: '1' });
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: 'light' });
    await page.goto(own.address);
    await until(() => wholeLines(startLog).length >= 2 * 22);
    const all = wholeLines(startLog);
    assert.equal(all.length, 2 * 22);
    for (const refresh of [all.slice(0, 22), all.slice(22)]) {
      assert.deepEqual(refresh.slice(0, 3), ['root', 'notices', 'nameWatch']);
      assert.equal(refresh.filter((m) => m === 'root').length, 1);
    }
    await page.close();
  } finally {
    await own.stop();
  }
});

test('the page asks for every face it draws with before it sends its first request', async () => {
  // Otherwise a face is fetched when text in it is first laid out, and the first page is laid out
  // again, whole, when the faces arrive.
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.addInitScript(() => {
    const send = WebSocket.prototype.send;
    WebSocket.prototype.send = function (data) {
      window.__facesAtFirstSend ??= [...document.fonts].filter((face) => face.status !== 'unloaded').map((face) => face.family);
      return send.call(this, data);
    };
  });
  await page.goto(address);
  await page.locator('.sidebar').waitFor();
  const asked = new Set(await page.evaluate(() => window.__facesAtFirstSend.map((family) => family.replace(/"/g, ''))));
  for (const family of ['Inter Variable', 'Archivo', 'Phosphor', 'Phosphor Bold', 'Phosphor Fill', 'Twemoji Country Flags'])
    assert.ok(asked.has(family), `${family} was not asked for before the first request (asked: ${[...asked]})`);
  await page.close();
});

test('the dark theme follows the system and the stored choice', async () => {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: 'dark' });
  await page.goto(address);
  await page.getByText('Nothing measured yet.').or(page.locator('.waiting')).first().waitFor();
  const paper = () => page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--paper').trim());
  assert.equal(await paper(), '#111418');
  await page.screenshot({ path: join(artifacts, 'page-dark.png') });
  await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'light'));
  assert.equal(await paper(), '#f4f6f6');
  await page.close();
});

test('the chrome draws the sidebar and toolbar, and a late switcher answer is dropped', async () => {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: 'light' });
  await page.goto(address);
  await page.locator('.row[data-item="keywords"]').waitFor();
  assert.equal(await page.locator('.row.chosen').getAttribute('aria-current'), 'page');
  await page.getByRole('radio', { name: 'Google Play' }).waitFor();
  await page.getByRole('button', { name: 'Export' }).waitFor();

  await page.getByRole('button', { name: /Pocket Ledger/ }).click();
  const field = page.getByRole('textbox', { name: 'Find an app' });
  // Every text the list shows on its way, however briefly.
  await page.evaluate(() => {
    window.shown = new Set();
    new MutationObserver(() => {
      for (const n of document.querySelectorAll('[role=dialog] *'))
        if (n.childElementCount === 0 && n.textContent.startsWith('Found ')) window.shown.add(n.textContent.trim());
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
  await field.pressSequentially('ab', { delay: 30 }); // "a" is answered late, just after "ab"
  await page.getByText('Found ab').waitFor();
  await page.screenshot({ path: join(artifacts, 'page-switcher.png') });
  // The answers come in order: once "abc" is shown, the late "a" has come and gone.
  await field.press('c');
  await page.getByText('Found abc').waitFor();
  assert.deepEqual(await page.evaluate(() => [...window.shown]), ['Found ab', 'Found abc']);
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await page.getByRole('dialog').waitFor({ state: 'detached' });
  await page.close();
});
