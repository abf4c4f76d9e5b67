// The settings page over the real quorvel-server after it was left and opened again: the first action
// of every section (the e-mail's Add, the webhook's Save, the alert switches and the network's, the
// daily time's step, the store keys' guide, the language) shows its effect on the second visit as on
// the first, because the server's change after each one brings the page a new view.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, launchBrowser, root, scratch, serverHome, settled, shotWindow, startRelay, test, until } from './harness.mjs';

const server = join(root, 'build/bin/quorvel-server');
const seeder = join(root, 'build/bin/keldra-seed');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? scratch('keldra-web-');
const skip = (!existsSync(server) && 'no build/bin/quorvel-server') || (!existsSync(seeder) && 'no build/bin/keldra-seed');

let browser;
before(async () => { if (!skip) browser = await launchBrowser(); });
after(async () => browser?.close());

// A fresh seeded home, the real server behind a relay, and a window whose requests and answers the
// test reads.
async function window() {
  const environment = serverHome();
  execFileSync(seeder, [environment.QUORVEL_DATA_DIR], { env: { ...process.env, ...environment } });
  const relay = await startRelay(server, environment);
  const page = await browser.newPage({ viewport: { width: 1440, height: 1400 } });
  const sent = [];
  const answers = new Map();
  const lines = (message) => String(message).split('\n').filter(Boolean).map((line) => JSON.parse(line));
  await page.routeWebSocket(/./, (ws) => {
    const relaySide = ws.connectToServer();
    ws.onMessage((message) => { sent.push(...lines(message)); relaySide.send(message); });
    relaySide.onMessage((message) => {
      for (const line of lines(message)) if (line.id !== undefined) answers.set(line.id, line);
      ws.send(message);
    });
  });
  await page.goto(relay.address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  return {
    page,
    mark: () => sent.length,
    /**
     * Waits for a settings view the page asked for after `mark`, once the request of `method` sent
     * after it was answered, that `holds`: what the page then shows.
     */
    async viewAfter(mark, method, holds) {
      await until(() => {
        const acted = sent.slice(mark).find((m) => m.method === method);
        if (!acted || !answers.has(acted.id)) return false;
        const index = sent.indexOf(acted);
        return sent.slice(index + 1).some((m) => m.method === 'settings' && answers.get(m.id)?.result && holds(answers.get(m.id).result));
      }, () => `no settings view after ${method} shows it`);
    },
    async stop() { await page.close(); await relay.stop(); },
  };
}

test('every section of the settings page acts on a second visit as on the first', { skip }, async () => {
  const run = await window();
  const { page } = run;
  const section = (name) => page.locator(`[data-section="${name}"]`);
  try {
    // The first visit, then another page, then Settings again.
    await page.locator('.row[data-item="settings"]').click();
    await section('alerts').locator('[data-channel="email"]').waitFor();
    await page.locator('.row[data-item="keywords"]').click();
    await page.locator('[data-section="alerts"]').waitFor({ state: 'detached' });
    await page.locator('.row[data-item="settings"]').click();
    const alerts = section('alerts');
    const email = alerts.locator('[data-channel="email"]');
    await email.waitFor();

    // E-mail: Add opens the address field.
    await email.getByRole('button', { name: 'Add' }).click();
    await email.getByRole('textbox', { name: 'E-mail address' }).waitFor();

    // An alert topic switched off: the next view carries it off.
    const topic = alerts.locator('.topic').first();
    const topicID = await topic.getAttribute('data-topic');
    assert.equal(await topic.getAttribute('aria-checked'), 'true');
    let mark = run.mark();
    await topic.click();
    await run.viewAfter(mark, 'alertsAct', (view) => view.alerts?.topics.find((t) => t.id === topicID)?.on === false);
    assert.equal(await topic.getAttribute('aria-checked'), 'false');

    // The webhook: the address saved shows as kept.
    const webhook = alerts.locator('[data-channel="webhook"]');
    await webhook.locator('button.add').click();
    await webhook.locator('input').fill('https://hooks.slack.com/services/T000/B000/XXXXXXXX');
    await webhook.getByRole('button', { name: 'Save' }).click();
    await webhook.locator('.kept').waitFor();

    // The network switch turned off: the next view carries it off.
    const network = section('network').locator('input.switch');
    assert.equal(await network.isChecked(), true);
    mark = run.mark();
    await network.click();
    await run.viewAfter(mark, 'backupSet', (view) => view.network.on === false);
    assert.equal(await network.isChecked(), false);

    // The daily time steps an hour on.
    const hour = section('daily').locator('[data-unit="hour"] .value');
    const before = await hour.innerText();
    await section('daily').locator('[data-unit="hour"]').getByRole('button', { name: '+' }).click();
    await until(async () => (await hour.innerText()) !== before, () => `the hour stayed ${before}`);

    // The store keys: the guide opens.
    await section('stores').locator('.text-link').first().click();
    await page.getByRole('dialog').waitFor();
    await settled(page);
    await shotWindow(page, join(artifacts, 'settings-return-guide.png'));
    await page.keyboard.press('Enter');
    await page.getByRole('dialog').waitFor({ state: 'detached' });

    // The language: French is chosen.
    const french = section('language').getByRole('radio', { name: 'Français' });
    await french.click();
    await until(async () => (await french.getAttribute('aria-checked')) === 'true', () => 'French is not chosen');
    await settled(page);
    await shotWindow(page, join(artifacts, 'settings-return.png'));
  } finally {
    await run.stop();
  }
});
