// Every page of the sidebar over the real server on a seeded data folder: each one draws within two
// seconds of its click (no spinner left, no empty main area), and nothing the page asks on the way is
// answered "unknown method". Screenshots of every page in $KELDRA_WEB_ARTIFACTS.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, launchBrowser, root, scratch, serverHome, settled, startRelay, test, waitLimit } from './harness.mjs';

const server = join(root, 'build/bin/quorvel-server');
const seeder = join(root, 'build/bin/keldra-seed');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? scratch('keldra-web-');
const skip = (!existsSync(server) && 'no build/bin/quorvel-server') || (!existsSync(seeder) && 'no build/bin/keldra-seed');

let browser, relay;

before(async () => {
  if (skip) return;
  const environment = { ...serverHome(), QUORVEL_LANGUAGE: 'en' };
  execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--name-watch', '--listings', '--to-do', '--store-data', '--competitors'],
    { env: { ...process.env, ...environment } });
  relay = await startRelay(server, environment);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await relay?.stop();
});

/** The answers of the server that name a method it does not know, as the page received them. */
function watchUnknown(page) {
  const unknown = [];
  page.on('websocket', (socket) => socket.on('framereceived', ({ payload }) => {
    if (String(payload).includes('unknown method')) unknown.push(String(payload).slice(0, 200));
  }));
  return unknown;
}

/** Waits for the main area to show a page: something drawn, and no spinner left in it. */
async function drawn(page, item) {
  await page.waitForFunction(() => {
    const main = document.querySelector('main');
    if (!main) return false;
    // The page before stays, marked busy, until the new page's own view has come.
    if (main.querySelector('.waiting, .spinner, [aria-busy="true"]')) return false;
    const text = main.innerText.trim();
    return text.length > 0 || main.querySelector('svg, canvas, img');
  }, undefined, { timeout: waitLimit }).catch(() => {
    throw new Error(`the page of "${item}" did not draw`);
  });
}

test('every page of the sidebar draws and asks nothing the server does not know', { skip }, async () => {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  const unknown = watchUnknown(page);
  await page.goto(relay.address);
  await page.locator('.overview h1').waitFor();
  const items = await page.locator('.sidebar .row[data-item]').evaluateAll((rows) => rows.map((r) => r.dataset.item));
  assert.ok(items.length >= 8, `sidebar rows: ${items}`);
  const visited = [];
  for (const item of items) {
    if (item === 'reportBug') continue; // hands a report to the mail program: no page of its own
    const row = page.locator(`.sidebar .row[data-item="${item}"]`);
    await row.click();
    // A row that opens a sheet over the page (planning an app) draws the sheet instead.
    const sheet = page.locator('[role="dialog"][aria-modal="true"]');
    const opened = await Promise.race([
      sheet.first().waitFor({ timeout: waitLimit }).then(() => 'sheet'),
      page.locator(`.sidebar .row.chosen[data-item="${item}"]`).waitFor({ timeout: waitLimit }).then(() => 'page'),
    ]).catch(() => assert.fail(`"${item}" opened neither its page nor a sheet`));
    if (opened === 'sheet') {
      await settled(page);
      await page.screenshot({ path: join(artifacts, `every-page-${item}.png`) });
      await page.keyboard.press('Escape');
      await sheet.first().waitFor({ state: 'detached' });
    } else {
      await drawn(page, item);
      await settled(page);
      await page.screenshot({ path: join(artifacts, `every-page-${item}.png`) });
    }
    visited.push(item);
  }
  assert.ok(visited.length >= 8, `visited ${visited}`);
  assert.deepEqual(unknown, [], 'answers naming an unknown method');
  await page.close();
});
