// The window's notice over the real quorvel-server on a seeded folder, offline (every request goes to
// a closed local port): Measure Now's failure stands over the bottom of the keyword table, which
// scrolls past it so that nothing it covers is out of reach, and it follows the user to the next page,
// which leaves the same room, until it is closed.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, launchBrowser, root, scratch, scrolledTo, serverHome, settled, startRelay, test } from './harness.mjs';

const server = join(root, 'build/bin/quorvel-server');
const seeder = join(root, 'build/bin/keldra-seed');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? scratch('keldra-web-');
const skip = (!existsSync(server) && 'no build/bin/quorvel-server') || (!existsSync(seeder) && 'no build/bin/keldra-seed');

let browser, relay;
before(async () => {
  if (skip) return;
  browser = await launchBrowser();
  const environment = serverHome();
  execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--store-data'], { env: { ...process.env, ...environment } });
  // Port 9 of 127.0.0.1 takes no connection: the machine is as good as offline.
  relay = await startRelay(server, { QUORVEL_LANGUAGE: 'en', QUORVEL_STANDIN_HOST: '127.0.0.1:9', ...environment });
});
after(async () => {
  await browser?.close();
  await relay?.stop();
});

test('a failure notice leaves the table reachable below it, and stays until it is closed', { skip }, async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  await page.goto(relay.address);
  await page.locator('.overview h1').waitFor();
  await page.locator('.row[data-item="keywords"]').click();
  await page.locator('.keywords .table .row').first().waitFor();
  await page.getByRole('button', { name: 'Measure Now' }).click();
  const failure = page.getByRole('alert').filter({ hasText: 'No connection: the measurement stopped.' });
  await failure.waitFor();
  await settled(page);

  // Scrolled to its end, the page's last line and the table's last row are above the notice.
  const scroller = page.locator('main .page-scroll');
  await scrolledTo(scroller, 'end');
  const [noticeTop, lastLine, lastRow] = await page.evaluate(() => {
    const frame = document.querySelector('main .page-scroll').firstElementChild;
    const rows = document.querySelectorAll('.keywords .table .row');
    return [document.querySelector('[role="alert"]').getBoundingClientRect().top,
      frame.lastElementChild.getBoundingClientRect().bottom, rows[rows.length - 1].getBoundingClientRect().bottom];
  });
  await page.screenshot({ path: join(artifacts, 'notices-keywords-end.png') });
  assert.ok(lastRow <= noticeTop, `the last row ends at ${lastRow}, under the notice from ${noticeTop}`);
  assert.ok(lastLine <= noticeTop, `the page's last line ends at ${lastLine}, under the notice from ${noticeTop}`);

  // Another page keeps it, and the room for it at its end, until the user closes it.
  const room = () => page.evaluate(() => parseFloat(getComputedStyle(document.querySelector('main .page-scroll')).paddingBottom));
  await page.locator('.row[data-item="overview"]').click();
  await page.locator('.overview h1').waitFor();
  await settled(page);
  assert.equal(await failure.count(), 1);
  const noticeHeight = await failure.evaluate((pill) => pill.getBoundingClientRect().height);
  assert.ok(await room() >= noticeHeight, `the overview leaves ${await room()} px at its end for a notice of ${noticeHeight} px`);
  await failure.getByRole('button').click();
  await failure.waitFor({ state: 'detached' });
  assert.equal(await page.locator('.bottom-notice').count(), 0);
  assert.equal(await room(), 0);
  await page.close();
});
