// The alert settings in a real browser against the stand-in: the name watch's "Alert settings" opens
// the settings page on its alert block, with the sample e-mail, and every control (the notices switch, the e-mail flow from adding an address to removing
// it, the e-mail switch, the topic switches) sends its "alertsAct", in light and dark.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import { after, before, launchBrowser, requestsIn, root, scratch, startRelay, test, until } from './harness.mjs';

const work = scratch('keldra-alerts-');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? work;
const server = join(work, 'server');
writeFileSync(server, `#!/bin/sh\nexec node ${join(root, 'tests/web/standin-server.mjs')}\n`, { mode: 0o700 });

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

for (const scheme of ['light', 'dark']) {
  test(`the name watch's alert settings open the settings page's alert block and every control acts (${scheme})`, async () => {
    const calls = join(work, `calls-${scheme}`);
    const relay = await startRelay(server, { STANDIN_CALLS: calls, STANDIN_PAGE: 'nameWatch' });
    const acts = () => requestsIn(calls)
      .filter((c) => c.method === 'alertsAct').map((c) => c.params);
    const lastAct = () => acts().at(-1);
    // Waits until the stand-in has received the action.
    const sent = async (expected) => {
      await until(() => isDeepStrictEqual(lastAct(), expected), () => `the last action is ${JSON.stringify(lastAct())}`);
    };
    try {
      const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme });
      await page.goto(relay.address);
      await page.getByRole('button', { name: 'Alert settings' }).click();
      await page.locator('.settings h1', { hasText: 'Settings' }).waitFor();
      const block = page.locator('[data-section="alerts"] section.alerts');
      await block.locator('h2', { hasText: 'Alerts' }).waitFor();
      const mail = block.locator('.mail');
      assert.equal(await mail.locator('.mail-subject').textContent(), '“Another App” now ranks for “Pocket Ledger” in US');
      assert.ok((await mail.locator('p').count()) > 0);
      await mail.scrollIntoViewIfNeeded();
      assert.ok(await mail.isVisible());
      await page.screenshot({ path: join(artifacts, `alerts-${scheme}.png`) });
      // The block is the settings page's: the page asked for no view of its own for it.
      assert.ok(!requestsIn(calls).some((c) => c.method === 'alerts'));

      const notices = page.getByRole('switch', { name: 'Notifications on this computer' });
      await notices.click();
      await sent({ action: 'notifications', on: false });
      await page.locator('[role=switch][aria-label="Notifications on this computer"][aria-checked=false]').waitFor();

      await block.getByRole('button', { name: 'Add an address' }).click();
      await sent({ action: 'add' });
      const field = block.getByRole('textbox', { name: 'E-mail address' });
      await field.fill('not an address');
      await block.getByRole('button', { name: 'Send code' }).click();
      await block.locator('.problem', { hasText: 'doesn’t look like' }).waitFor();
      await field.fill('anna@example.com');
      await field.press('Enter');
      await sent({ action: 'sendCode', text: 'anna@example.com' });
      await block.locator('.detail', { hasText: 'Enter the code sent to anna@example.com.' }).waitFor();

      // Another code, then another address, then this one again.
      await block.getByRole('button', { name: 'Send a new code' }).click();
      await sent({ action: 'newCode' });
      await block.getByRole('button', { name: 'Use another address' }).click();
      await sent({ action: 'otherAddress' });
      await field.waitFor();
      await field.fill('anna@example.com');
      await block.getByRole('button', { name: 'Send code' }).click();
      await block.locator('.detail', { hasText: 'Enter the code sent to' }).waitFor();

      const code = block.getByRole('textbox', { name: 'Code' });
      await code.pressSequentially('123456');
      await block.locator('.done', { hasText: 'Address confirmed.' }).waitFor();
      await sent({ action: 'code', text: '123456' });
      assert.equal(await block.locator('.masked').textContent(), 'a•••@example.com');
      await page.screenshot({ path: join(artifacts, `alerts-verified-${scheme}.png`) });

      // Changing the address, then giving up on it, keeps the confirmed one.
      await block.getByRole('button', { name: 'Change' }).click();
      await sent({ action: 'change' });
      await block.getByRole('button', { name: 'Cancel' }).click();
      await sent({ action: 'cancel' });
      await block.locator('.masked').waitFor();

      await page.getByRole('switch', { name: 'E-mail' }).click();
      await sent({ action: 'emailOn', on: false });
      await block.locator('.status', { hasText: 'E-mails are paused' }).waitFor();

      const topic = page.getByRole('switch', { name: 'Better keywords found for your apps' });
      await topic.click();
      await sent({ action: 'topic', topic: 'betterKeywords', on: false });
      await block.locator('[data-topic=betterKeywords][aria-checked=false]').waitFor();

      await block.getByRole('button', { name: 'Remove' }).click();
      const dialog = block.getByRole('alertdialog', { name: 'Remove this address?' });
      await dialog.waitFor();
      assert.notEqual(lastAct().action, 'remove'); // nothing is removed before the confirmation
      await dialog.getByRole('button', { name: 'Remove' }).click();
      await sent({ action: 'remove' });
      await block.getByRole('button', { name: 'Add an address' }).waitFor();
      await page.close();
    } finally {
      await relay.stop();
    }
  });
}
