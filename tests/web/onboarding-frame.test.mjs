// The first-run flow against the real quorvel-server (build/bin) on an empty database: the welcome
// step in its frame, light and dark, the main button moving on to the app step and back, and the
// Enter key acting as the main button (screenshots in $KELDRA_WEB_ARTIFACTS).
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, launchBrowser, root, scratch, serverHome, settled, startRelay, test } from './harness.mjs';

const server = join(root, 'build/bin/quorvel-server');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? scratch('keldra-web-');
const skip = !existsSync(server) && 'no build/bin/quorvel-server';
let browser;

// A fresh home for the server, with the tests' stand-in systemctl for the agent's units.
const emptyHome = () => ({ QUORVEL_LANGUAGE: 'en', ...serverHome() });

before(async () => {
  browser = await launchBrowser();
});
after(async () => browser?.close());

for (const scheme of ['light', 'dark']) {
  test(`an empty database opens on the welcome step (${scheme})`, { skip }, async () => {
    const relay = await startRelay(server, emptyHome());
    try {
      const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme });
      await page.goto(relay.address);
      await page.locator('.page[data-step="welcome"]').waitFor();
      await page.getByRole('heading', { name: 'What Keldra Does' }).waitFor();
      assert.equal(await page.locator('nav.scale').getAttribute('aria-label'), 'Step 1 of 6: What Keldra Does');
      assert.equal(await page.locator('.stop').count(), 6);
      assert.equal(await page.locator('.stop.current .stop-title').textContent(), 'Welcome');
      assert.equal(await page.locator('.feature').count(), 5);
      // The example shows the depth first, then the day's rank with its suffix.
      await page.locator('.rank-line', { hasText: '5th' }).waitFor();
      assert.equal(await page.locator('.day').count(), 7);
      assert.equal(await page.locator('.day .cell svg').count(), 1);
      assert.equal(await page.getByRole('figure').getAttribute('aria-label'),
        'Example: “habit tracker” on the App Store in United States: 5th today, the middle of the day’s searches. ' +
        'One day of the week has no rank: the PC was off, and the grid says so.');
      // Welcome has no back button.
      assert.equal(await page.getByRole('button', { name: 'Back' }).count(), 0);
      await page.getByRole('button', { name: 'Set Up Later' }).waitFor();
      await settled(page);
      await page.screenshot({ path: join(artifacts, `onboarding-welcome-${scheme}.png`) });
      await page.close();
    } finally {
      await relay.stop();
    }
  });
}

test('the main button and Enter move through the steps, back returns', { skip }, async () => {
  const relay = await startRelay(server, emptyHome());
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: 'light' });
    await page.goto(relay.address);
    await page.locator('.page[data-step="welcome"]').waitFor();
    // Enter anywhere presses the main button on the welcome step.
    await page.keyboard.press('Enter');
    await page.locator('.page[data-step="app"]').waitFor();
    await page.locator('.page[data-step="welcome"]').waitFor({ state: 'detached' });
    assert.equal(await page.locator('nav.scale').getAttribute('aria-label'), 'Step 2 of 6: Your App');
    assert.equal(await page.locator('.stop.passed').count(), 1);
    // The footer's note says what is still to do; the app step's own screen draws above it.
    await page.locator('.footer .note.waiting').waitFor();
    await settled(page);
    await page.screenshot({ path: join(artifacts, 'onboarding-app-frame.png') });
    // No pick yet: the main button is disabled, and Enter does not move on the app step.
    assert.equal(await page.getByRole('button', { name: 'Continue' }).isDisabled(), true);
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('.page[data-step="app"]').count(), 1);
    // The server answers in order: had the Enter moved on, back would land on the app step again.
    await page.getByRole('button', { name: 'Back' }).click();
    await page.locator('.page[data-step="welcome"]').waitFor();
    await page.locator('.page[data-step="app"]').waitFor({ state: 'detached' });
    await page.close();
  } finally {
    await relay.stop();
  }
});
