// Where two texts of a row meet on the page (a change row's title and its summary), they keep the
// space between them, in both languages, over the real quorvel-server on a seeded folder.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, root, startRelay } from './harness.mjs';

const server = join(root, 'build/bin/quorvel-server');
const seeder = join(root, 'build/bin/keldra-seed');
const skip = (!existsSync(server) && 'no build/bin/quorvel-server') || (!existsSync(seeder) && 'no build/bin/keldra-seed');

function home() {
  const folder = mkdtempSync(join(tmpdir(), 'keldra-home-'));
  mkdirSync(join(folder, 'bin'));
  copyFileSync(join(root, 'tests/fixtures/systemd/systemctl'), join(folder, 'bin', 'systemctl'));
  return {
    HOME: folder, XDG_DATA_HOME: join(folder, 'data'), XDG_CONFIG_HOME: join(folder, 'config'),
    XDG_CACHE_HOME: join(folder, 'cache'), QUORVEL_DATA_DIR: join(folder, 'data', 'app.keldra'),
    PATH: `${join(folder, 'bin')}:${process.env.PATH}`,
  };
}

let browser;
const relays = [];
before(async () => { if (!skip) browser = await launchBrowser(); });
after(async () => {
  await browser?.close();
  for (const relay of relays) await relay.stop();
});

for (const [language, heading] of [['en', 'to do for Pocket Ledger'], ['fr', 'Pocket Ledger']]) {
  test(`a change row's title and summary keep their space (${language})`, { skip }, async () => {
    const environment = home();
    execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--to-do'], { env: { ...process.env, ...environment } });
    const relay = await startRelay(server, { QUORVEL_LANGUAGE: language, ...environment });
    relays.push(relay);
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(relay.address);
    await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
    await page.locator('.row[data-item="toDo"]').click();
    await page.locator('.todo-screen h1', { hasText: heading }).waitFor();
    await page.locator('.change-row .summary').first().waitFor();
    const rows = await page.locator('.change-row .title').evaluateAll((titles) => titles
      .filter((title) => title.querySelector('.summary'))
      .map((title) => ({ whole: title.innerText, summary: title.querySelector('.summary').innerText })));
    assert.ok(rows.length > 0);
    for (const row of rows) {
      assert.ok(row.whole.endsWith(` ${row.summary}`), row.whole);
      assert.ok(!row.whole.startsWith(row.summary), row.whole);
    }
    await page.close();
  });
}
