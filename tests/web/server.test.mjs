// The built page against the real quorvel-server (build/bin), through the development relay, on a
// temporary data folder: the frame the server serves appears, a database that cannot be opened
// shows its problem in the notice strip, and a data folder seeded by keldra-seed shows its apps.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, root, startRelay as relayTo } from './harness.mjs';

const server = join(root, 'build/bin/quorvel-server');
const seeder = join(root, 'build/bin/keldra-seed');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? mkdtempSync(join(tmpdir(), 'keldra-web-'));
let browser;

// A relay in front of the real server, with the server's surroundings in a fresh temporary home.
const startRelay = (environment) => relayTo(server, { QUORVEL_LANGUAGE: 'en', ...environment });

function home() {
  const folder = mkdtempSync(join(tmpdir(), 'keldra-home-'));
  // The server sets up the agent's systemd units at start: the tests' stand-in systemctl answers
  // instead, as systemd does. It keeps its state beside itself, so each home gets its own copy.
  mkdirSync(join(folder, 'bin'));
  copyFileSync(join(root, 'tests/fixtures/systemd/systemctl'), join(folder, 'bin', 'systemctl'));
  return {
    folder,
    environment: {
      HOME: folder, XDG_DATA_HOME: join(folder, 'data'), XDG_CONFIG_HOME: join(folder, 'config'),
      XDG_CACHE_HOME: join(folder, 'cache'), QUORVEL_DATA_DIR: join(folder, 'data', 'app.keldra'),
      PATH: `${join(folder, 'bin')}:${process.env.PATH}`,
    },
  };
}

// Once the page's transitions have ended (the sidebar's tab glides when the switcher card grows).
async function settled(page) {
  await page.waitForFunction(() => document.getAnimations().every((a) =>
    a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity));
}

before(async () => {
  browser = await launchBrowser();
});
after(async () => browser?.close());

test('the real server serves the sidebar, the toolbar and the notices', { skip: !existsSync(server) && 'no build/bin/quorvel-server' }, async () => {
  const { environment } = home();
  const relay = await startRelay(environment);
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(relay.address);
    await page.locator('.row[data-item="keywords"]').waitFor();
    await page.getByRole('button', { name: /Add an App/ }).waitFor();
    await page.locator('.toolbar').waitFor();
    await page.locator('.not-yet').waitFor();
    await page.screenshot({ path: join(artifacts, 'server-frame.png') });
    await page.close();
  } finally {
    await relay.stop();
  }
});

test('a database that cannot be opened shows its problem in the strip', { skip: !existsSync(server) && 'no build/bin/quorvel-server' }, async () => {
  const { folder, environment } = home();
  const notAFolder = join(folder, 'not-a-folder');
  writeFileSync(notAFolder, 'x');
  const relay = await startRelay({ ...environment, QUORVEL_DATA_DIR: notAFolder });
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(relay.address);
    const strip = page.locator('.strip', { hasText: 'The database couldn’t be opened' });
    await strip.waitFor();
    const height = await strip.evaluate((e) => e.getBoundingClientRect().height);
    const property = await page.evaluate(() => getComputedStyle(document.querySelector('main')).getPropertyValue('--strip'));
    assert.equal(property, `${Math.round(height)}px`);
    await page.screenshot({ path: join(artifacts, 'server-database-problem.png') });
    await page.close();
  } finally {
    await relay.stop();
  }
});

const seedSkip = (!existsSync(server) && 'no build/bin/quorvel-server') || (!existsSync(seeder) && 'no build/bin/keldra-seed');

test('a seeded data folder shows its first own app in the switcher and both in the popover', { skip: seedSkip }, async () => {
  const { environment } = home();
  execFileSync(seeder, [environment.QUORVEL_DATA_DIR], { env: { ...process.env, ...environment } });
  const relay = await startRelay(environment);
  try {
    for (const scheme of ['light', 'dark']) {
      const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme });
      await page.goto(relay.address);
      const card = page.locator('.band .card');
      await card.locator('.name', { hasText: 'Pocket Ledger' }).waitFor();
      await settled(page);
      await page.screenshot({ path: join(artifacts, `server-seeded-${scheme}.png`) });
      await card.click();
      const popover = page.locator('.band .popover');
      await popover.waitFor();
      const names = await popover.locator('.entry .name').allTextContents();
      assert.deepEqual(names.slice(0, 2), ['Pocket Ledger', 'Ledger Lite']);
      await popover.locator('.entry.current .name', { hasText: 'Pocket Ledger' }).waitFor();
      await settled(page);
      await page.screenshot({ path: join(artifacts, `server-seeded-switcher-${scheme}.png`) });
      await page.close();
    }
  } finally {
    await relay.stop();
  }
});
