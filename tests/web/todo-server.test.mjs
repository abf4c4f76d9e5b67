// The to-do page over the real quorvel-server on a folder seeded with a keyword the store corrects
// (keldra-seed --to-do): the sidebar's To Do lands on the page, a step hidden for now leaves and
// comes back on Undo, and tracking the store's word from its row makes it a tracked keyword.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, launchBrowser, root, scratch, serverHome, startRelay, test } from './harness.mjs';

const server = join(root, 'build/bin/quorvel-server');
const seeder = join(root, 'build/bin/keldra-seed');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? scratch('keldra-web-');
const skip = (!existsSync(server) && 'no build/bin/quorvel-server') || (!existsSync(seeder) && 'no build/bin/keldra-seed');

let browser, relay;
before(async () => {
  if (skip) return;
  browser = await launchBrowser();
  const environment = serverHome();
  execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--to-do'], { env: { ...process.env, ...environment } });
  relay = await startRelay(server, { QUORVEL_LANGUAGE: 'en', ...environment });
});
after(async () => {
  await browser?.close();
  await relay?.stop();
});

test('a step hidden for now comes back on Undo, and tracking its word makes it a tracked keyword', { skip }, async () => {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.goto(relay.address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  await page.locator('.row[data-item="toDo"]').click();
  await page.locator('.todo-screen h1', { hasText: 'to do for Pocket Ledger' }).waitFor();
  const row = page.locator('.change-row', { hasText: 'collage' });
  await row.waitFor();
  const id = await row.getAttribute('data-row');
  const text = await page.evaluate(() => document.body.innerText);
  assert.equal(text.match(/\b(NaN|undefined|null|\[object Object\])\b/), null);

  // Not now: the row leaves, the notice offers undo, and undo brings the row back.
  await row.locator('.head').click();
  await row.getByRole('button', { name: 'Not Now' }).click();
  await page.locator(`[data-row="${id}"]`).waitFor({ state: 'detached' });
  const notice = page.getByRole('status').filter({ hasText: 'Hidden for 14 days.' });
  await notice.waitFor();
  await page.screenshot({ path: join(artifacts, 'server-todo-hidden.png') });
  await notice.getByRole('button', { name: 'Undo' }).click();
  await page.locator(`[data-row="${id}"]`).waitFor();

  // Track the store's word from the row: the window's notice names it, and the keyword table lists it.
  const back = page.locator(`[data-row="${id}"]`);
  if ((await back.getByRole('button', { name: 'Show the Details' }).count()) > 0) await back.locator('.head').click();
  await back.getByRole('button', { name: 'Track', exact: true }).click();
  await page.locator('.bottom-notice', { hasText: 'Tracked: “collage” (US). First measurement at the next run.' }).waitFor();
  await page.screenshot({ path: join(artifacts, 'server-todo-tracked.png') });
  await page.locator('.row[data-item="keywords"]').click();
  await page.locator('.keywords .table').getByText('collage', { exact: true }).first().waitFor();
  await page.close();
});
