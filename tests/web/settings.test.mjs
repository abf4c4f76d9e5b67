// The settings page in a real browser, at the window's minimum size, against the stand-in showing
// it (standin-settings.mjs). Every control's request is checked in what the stand-in was asked, and
// each state is saved as a screenshot in $KELDRA_WEB_ARTIFACTS, light and dark.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { settled, shotWindow, standinFlow, test, until } from './harness.mjs';
import { served } from './standin-requests.mjs';

const flow = standinFlow('settings', 'STANDIN_SETTINGS');
const { artifacts, paramsOf, release } = flow;
const asked = flow.requests;
async function sent(method, mark, count = 1) {
  await until(() => paramsOf(method, mark).length >= count);
  return paramsOf(method, mark);
}
const smallest = { viewport: { width: 1120, height: 720 } };

async function open(scheme, start = 'settings') {
  const page = await flow.open(start, scheme, smallest);
  await page.locator('.settings h1', { hasText: 'Settings' }).waitFor();
  return page;
}
const shot = (page, name) => shotWindow(page, join(artifacts, `settings-${name}.png`));
const section = (page, name) => page.locator(`[data-section="${name}"]`);
// The window's open dialog, standing in: each call answers the next path.
async function dialogAnswers(page, paths) {
  await page.evaluate((answers) => {
    const queue = [...answers];
    window.__KELDRA_HOST__ = { open: async () => queue.shift() ?? null };
  }, paths);
}

for (const scheme of ['light', 'dark']) {
  test(`the page with nothing connected, the guide, and with everything connected (${scheme})`, async () => {
    const page = await open(scheme);
    for (const name of ['language', 'introduction', 'daily', 'network', 'alerts', 'appleAds', 'stores', 'aiAssistant', 'data'])
      assert.equal(await section(page, name).count(), 1, name);
    await settled(page);
    await shot(page, `page-${scheme}`);
    await section(page, 'stores').scrollIntoViewIfNeeded();
    await shot(page, `stores-${scheme}`);

    await section(page, 'appleAds').getByRole('button', { name: 'How to Connect' }).click();
    const sheet = page.getByRole('dialog', { name: 'Connection Guide' });
    await sheet.waitFor();
    await settled(page);
    await shotWindow(page, join(artifacts, `settings-guide-${scheme}.png`));
    await page.close();

    const full = await open(scheme, 'connected');
    await full.locator('.key[data-name="appstoreconnect"]').waitFor();
    await settled(full);
    await section(full, 'stores').scrollIntoViewIfNeeded();
    await shot(full, `connected-${scheme}`);
    await full.close();
  });
}

test('language, introduction, daily time and the network switch send their requests', async () => {
  const page = await open('light');
  const mark = asked().length;
  await section(page, 'language').getByRole('radio', { name: 'Français' }).click();
  assert.deepEqual(await sent('setLanguage', mark), [{ choice: 'fr' }]);
  await page.locator('.segment.chosen', { hasText: 'Français' }).waitFor();
  assert.equal(await section(page, 'language').getByRole('radio', { name: 'Français' }).getAttribute('aria-checked'), 'true');

  await section(page, 'introduction').getByRole('button', { name: 'Show the Introduction Again' }).click();
  await sent('showIntroduction', mark);

  const hour = page.locator('.stepper[data-unit="hour"]');
  const minute = page.locator('.stepper[data-unit="minute"]');
  await hour.getByRole('button', { name: '+' }).click();
  await page.locator('.stepper[data-unit="hour"] .value', { hasText: '10 h' }).waitFor();
  await minute.getByRole('button', { name: '−' }).click();
  await page.locator('.stepper[data-unit="minute"] .value', { hasText: '06 min' }).waitFor();
  assert.deepEqual(await sent('scheduleStep', mark, 2), [{ hour: 1 }, { minute: -1 }]);
  await hour.getByRole('button', { name: '−' }).click();
  await minute.getByRole('button', { name: '+' }).click();
  assert.deepEqual((await sent('scheduleStep', mark, 4)).slice(2), [{ hour: -1 }, { minute: 1 }]);

  await section(page, 'daily').getByRole('button', { name: 'Apply' }).click();
  await section(page, 'daily').locator('button.working', { hasText: 'Applying…' }).waitFor();
  assert.equal(await section(page, 'daily').locator('button.working').isDisabled(), true);
  await release('scheduleApply'); // the timers are set
  await section(page, 'daily').getByText('Daily measurement at 09:07.').waitFor();
  await sent('scheduleApply', mark);

  const toggle = section(page, 'network').getByRole('checkbox');
  assert.equal(await toggle.isChecked(), true);
  await toggle.click();
  assert.equal(await toggle.isChecked(), false);
  assert.deepEqual(await sent('backupSet', mark), [{ on: false }]);
  await toggle.click();
  assert.deepEqual(await sent('backupSet', mark, 2), [{ on: false }, { on: true }]);
  await page.close();
});

test('a switch or a language that cannot be saved says so and shows what is stored', async () => {
  const page = await open('light', 'unwritable');
  const mark = asked().length;
  const toggle = section(page, 'network').getByRole('checkbox');
  await toggle.click();
  assert.deepEqual(await sent('backupSet', mark), [{ on: false }]);
  await section(page, 'network').locator('.outcome.refused', { hasText: 'Couldn’t save: ' }).waitFor();
  await section(page, 'network').locator('input.switch:checked').waitFor();
  assert.equal(await toggle.isChecked(), true);

  await section(page, 'language').getByRole('radio', { name: 'Français' }).click();
  assert.deepEqual(await sent('setLanguage', mark), [{ choice: 'fr' }]);
  await section(page, 'language').locator('.outcome.refused', { hasText: 'No space left on device' }).waitFor();
  assert.equal(await section(page, 'language').getByRole('radio', { name: 'System' }).getAttribute('aria-checked'), 'true');
  assert.equal(await section(page, 'language').getByRole('radio', { name: 'Français' }).getAttribute('aria-checked'), 'false');

  const topic = section(page, 'alerts').locator('[data-topic="dailyMoves"]');
  assert.equal(await topic.getAttribute('aria-checked'), 'true');
  await topic.click();
  assert.deepEqual((await sent('alertsAct', mark)).at(-1), { action: 'topic', topic: 'dailyMoves', on: false });
  await section(page, 'alerts').locator('.problem', { hasText: 'Couldn’t save: ' }).waitFor();
  await section(page, 'alerts').locator('[data-topic="dailyMoves"][aria-checked="true"]').waitFor();
  await settled(page);
  await shot(page, 'unsaved-light');
  await page.close();
});

test('the webhook: blanks cannot be sent, a save forgets the address, a test and a confirmed removal', async () => {
  const page = await open('light');
  const mark = asked().length;
  const channel = page.locator('[data-channel="webhook"]');
  await channel.getByRole('button', { name: 'Add' }).click();
  const field = channel.getByLabel('Address');
  await field.fill('   ');
  assert.equal(await channel.getByRole('button', { name: 'Save' }).isDisabled(), true);
  await field.press('Enter');
  await field.fill('https://hooks.slack.com/services/T/B/secret');
  await field.press('Enter');
  assert.deepEqual(await sent('hookSave', mark), [{ text: 'https://hooks.slack.com/services/T/B/secret' }]);
  assert.equal(await field.inputValue(), '');
  await release('hookSave');
  await channel.getByText('Saved: every alert goes there too from now on.').waitFor();
  await channel.getByText('hooks.slack.com').waitFor();

  await channel.getByRole('button', { name: 'Send a Test' }).click();
  await sent('hookTest', mark);
  await release('hookTest');
  await channel.getByText('Sent: have a look in Slack.').waitFor();
  await channel.getByRole('button', { name: 'Remove' }).click();
  const confirm = page.getByRole('alertdialog', { name: 'Remove This Address?' });
  await confirm.getByRole('button', { name: 'Cancel' }).click();
  assert.equal(paramsOf('hookRemove', mark).length, 0);
  await channel.getByRole('button', { name: 'Remove' }).click();
  await confirm.getByRole('button', { name: 'Remove' }).click();
  await sent('hookRemove', mark);
  await channel.getByRole('button', { name: 'Add' }).waitFor();
  await page.close();
});

test('Apple Ads: a key pair fills the private key, save waits for all four and forgets them', async () => {
  const page = await open('light');
  const mark = asked().length;
  const ads = section(page, 'appleAds');
  const save = ads.getByRole('button', { name: 'Save in protected storage' });
  assert.equal(await save.isDisabled(), true);
  await ads.getByRole('button', { name: 'Create a Key Pair' }).click();
  await sent('adsKeyPair', mark);
  await ads.locator('.public-key').waitFor();
  assert.match(await page.locator('#ads-privateKey').inputValue(), /BEGIN PRIVATE KEY/);
  assert.equal(await page.locator('#ads-clientID').inputValue(), '');
  await ads.getByRole('button', { name: 'Copy the Public Key' }).click();
  await sent('adsCopyPublicKey', mark);
  await page.locator('#ads-clientID').fill('SEARCHADS.1');
  await page.locator('#ads-teamID').fill('SEARCHADS.2');
  assert.equal(await save.isDisabled(), true);
  await page.locator('#ads-keyID').fill('  ');
  assert.equal(await save.isDisabled(), true);
  await page.locator('#ads-keyID').fill('K1');
  await save.click();
  const [saved] = await sent('adsSave', mark);
  assert.equal(saved.clientID, 'SEARCHADS.1');
  assert.equal(saved.keyID, 'K1');
  assert.match(saved.privateKey, /BEGIN PRIVATE KEY/);
  await ads.getByText('Keys saved in the protected storage.').waitFor();
  await ads.getByRole('button', { name: 'Delete' }).click();
  await sent('adsDelete', mark);
  await ads.getByRole('button', { name: 'Create a Key Pair' }).waitFor();
  await section(page, 'appleAds').getByRole('button', { name: 'How to Connect' }).click();
  assert.deepEqual(await sent('guide', mark), [{ service: 'appleAds' }]);
  await page.close();
});

test('store accounts: keys chosen in the open dialog, tests, removal, Google Play and the bucket', async () => {
  const page = await open('light');
  const mark = asked().length;
  const stores = section(page, 'stores');
  await dialogAnswers(page, ['/home/user/AuthKey_KEY9.p8', '/home/user/play.json']);
  const saveKey = stores.getByRole('button', { name: 'Save in protected storage' });
  await page.locator('#asc-issuer').fill(' issuer-1 ');
  await page.locator('#asc-key').fill(' KEY9 ');
  assert.equal(await saveKey.isDisabled(), true);
  await stores.getByRole('button', { name: 'Choose the .p8 File…' }).click();
  await stores.getByText('AuthKey_KEY9.p8').waitFor();
  await saveKey.click();
  assert.deepEqual(await sent('ascSave', mark), [{ issuerID: 'issuer-1', keyID: 'KEY9', keyPath: '/home/user/AuthKey_KEY9.p8' }]);
  const row = stores.locator('.key[data-name="appstoreconnect:KEY9"]');
  await row.waitFor();
  assert.equal(await page.locator('#asc-issuer').count(), 0);

  await row.getByRole('button', { name: 'Test' }).click();
  assert.deepEqual(await sent('ascTest', mark), [{ name: 'appstoreconnect:KEY9' }]);
  await release('ascTest');
  await row.getByText('Sees 1 app: Pocket Ledger').waitFor();
  await stores.getByRole('button', { name: 'Add Another Key' }).click();
  assert.deepEqual(await sent('ascAdding', mark), [{ on: true }]);
  await stores.getByRole('button', { name: 'Cancel' }).click();
  assert.deepEqual(await sent('ascAdding', mark, 2), [{ on: true }, { on: false }]);
  await row.getByRole('button', { name: 'Remove' }).click();
  const confirm = page.getByRole('alertdialog', { name: 'Remove key KEY9?' });
  await confirm.getByRole('button', { name: 'Cancel' }).click();
  await sent('ascRemoveCancel', mark);
  await row.getByRole('button', { name: 'Remove' }).click();
  await confirm.getByRole('button', { name: 'Remove' }).click();
  await sent('ascRemoveConfirm', mark);
  await stores.locator('#asc-issuer').waitFor();

  await stores.getByRole('button', { name: 'Choose the JSON File…' }).click();
  assert.deepEqual(await sent('playSave', mark), [{ path: '/home/user/play.json' }]);
  await stores.getByRole('button', { name: 'Delete' }).click();
  await sent('playDelete', mark);
  const bucket = stores.getByLabel('Google Play Reports');
  const saveBucket = stores.getByRole('button', { name: 'Save', exact: true });
  await bucket.fill('  ');
  assert.equal(await saveBucket.isDisabled(), true);
  await bucket.fill('gs://pubsite_prod_42/stats');
  await saveBucket.click();
  assert.deepEqual(await sent('bucketSave', mark), [{ bucket: 'gs://pubsite_prod_42/stats' }]);
  await stores.getByText('Saved: read after the next measurement.').waitFor();
  assert.equal(await bucket.inputValue(), 'gs://pubsite_prod_42');
  for (const service of ['appStoreConnect', 'googlePlay']) {
    await stores.getByRole('button', { name: 'How to Connect' }).nth(service === 'appStoreConnect' ? 0 : 1).click();
    await page.getByRole('dialog', { name: 'Connection Guide' }).waitFor();
    await page.keyboard.press('Escape');
    await page.getByRole('dialog').waitFor({ state: 'detached' });
  }
  assert.deepEqual((await sent('guide', mark, 4)).map((p) => p.service ?? null), ['appStoreConnect', null, 'googlePlay', null]);
  await page.close();
});

test('the guide: chips switch, a step link opens, Enter and Done close; the snippet copies; the folders open', async () => {
  const page = await open('light');
  const mark = asked().length;
  await section(page, 'stores').getByRole('button', { name: 'How to Connect' }).first().click();
  const sheet = page.getByRole('dialog', { name: 'Connection Guide' });
  await sheet.getByRole('button', { name: 'Google Play' }).click();
  await sheet.getByRole('button', { name: 'Open the API' }).waitFor();
  assert.equal(await sheet.locator('.step').count(), 6);
  await sheet.getByRole('button', { name: 'Open Google Cloud' }).click();
  assert.deepEqual(await sent('openLink', mark), [{ url: 'https://console.cloud.google.com/iam-admin/serviceaccounts' }]);
  await page.keyboard.press('Enter');
  await sheet.waitFor({ state: 'detached' });
  await section(page, 'appleAds').getByRole('button', { name: 'How to Connect' }).click();
  await sheet.getByRole('button', { name: 'Done' }).click();
  await sheet.waitFor({ state: 'detached' });

  const copy = section(page, 'aiAssistant').getByRole('button', { name: 'Copy' });
  await copy.click();
  await section(page, 'aiAssistant').getByRole('button', { name: 'Copied' }).waitFor();
  await section(page, 'aiAssistant').getByRole('button', { name: 'Copy' }).waitFor();

  await section(page, 'data').getByRole('button', { name: 'Show the Folder' }).click();
  await section(page, 'data').getByRole('button', { name: 'Backups' }).click();
  assert.deepEqual(await sent('openFolder', mark, 2), [{ which: 'data' }, { which: 'backups' }]);
  // The save dialog proposes the view's name; cancelling it sends nothing.
  await page.evaluate(() => {
    window.__saves = [];
    window.__KELDRA_HOST__ = { save: async (options) => { window.__saves.push(options); return window.__saves.length === 1 ? null : '/home/user/all.csv'; } };
  });
  const exportButton = section(page, 'data').getByRole('button', { name: 'Export All History…' });
  await exportButton.click();
  await exportButton.click();
  assert.deepEqual(await sent('exportHistory', mark), [{ path: '/home/user/all.csv' }]);
  const saves = await page.evaluate(() => window.__saves);
  assert.deepEqual(saves[0], { defaultPath: 'Export All History….csv', filters: [{ name: 'CSV', extensions: ['csv'] }] });
  await page.close();
});

// The web view's clipboard refusing, as it does without the user's leave.
const refusingClipboard = () => {
  Object.defineProperty(navigator.clipboard, 'writeText', { value: () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError')) });
};

test('a copy the web view refuses is the window\'s: copied once it answers, not when it fails', async () => {
  const page = await flow.open('settings', 'light', { ...smallest, init: refusingClipboard });
  const assistant = section(page, 'aiAssistant');
  await assistant.getByRole('button', { name: 'Copy' }).waitFor();
  const mark = asked().length;
  await assistant.getByRole('button', { name: 'Copy' }).click();
  assert.deepEqual(await sent('copyText', mark), [{ text: await assistant.locator('pre').textContent() }]);
  // Asked and not yet answered: nothing is copied yet.
  assert.equal(await assistant.locator('button.copy').textContent(), 'Copy');
  await release('copyText');
  await assistant.getByRole('button', { name: 'Copied' }).waitFor();
  await page.close();

  const failing = await flow.open('uncopyable', 'light', { ...smallest, init: refusingClipboard });
  const button = section(failing, 'aiAssistant').locator('button.copy');
  await button.waitFor();
  const failed = failing.waitForEvent('console', (message) => message.type() === 'error' && message.text().startsWith('copyText failed'));
  await button.click();
  await failed;
  assert.equal(await button.textContent(), 'Copy');
  await failing.close();
});

test('every request the page sent is one the server serves', async () => {
  const unknown = asked().map((c) => c.method).filter((m) => !served.has(m));
  assert.deepEqual([...new Set(unknown)], []);
});
