// The first-run flow's app and countries steps in a real browser, drawn by a test-only page that
// mounts the two screens alone (tests/web/onboarding-first-mount) against a stand-in server
// (standin-onboarding-first.mjs). Each control's request is checked in what the stand-in was
// asked, and each state is saved as a screenshot in $KELDRA_WEB_ARTIFACTS, light and dark.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, root } from './harness.mjs';

const work = mkdtempSync(join(tmpdir(), 'keldra-onboarding-first-'));
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? work;
const web = join(root, 'desktop/web');
const mountFolder = join(root, 'tests/web/onboarding-first-mount');
const pageFolder = join(work, 'page');
const server = join(work, 'server');
writeFileSync(server, `#!/bin/sh\nexec node ${join(root, 'tests/web/standin-onboarding-first.mjs')}\n`, { mode: 0o700 });

/** The development relay in front of the stand-in, serving the test-only page. */
async function startRelay(environment) {
  const relay = spawn('node', [join(web, 'relay/relay.mjs'), '--server', server, '--page', pageFolder, '--port', '0', '--page-port', '0'], {
    env: { ...process.env, ...environment }, stdio: ['ignore', 'pipe', 'inherit'],
  });
  const address = await new Promise((resolve, reject) => {
    relay.stdout.on('data', (data) => {
      const found = String(data).match(/open (http:\S+)/);
      if (found) resolve(found[1]);
    });
    relay.on('exit', () => reject(new Error('the relay ended')));
  });
  const stop = () => new Promise((resolve) => {
    if (relay.exitCode !== null) return resolve();
    relay.on('exit', resolve);
    relay.kill();
  });
  return { address, stop };
}

const relays = {};
const calls = {};
let browser;

before(async () => {
  // The mount's bare imports resolve through the page's own packages.
  if (!existsSync(join(mountFolder, 'node_modules'))) symlinkSync(join(web, 'node_modules'), join(mountFolder, 'node_modules'));
  execFileSync('node', ['scripts/copy-fonts.mjs'], { cwd: web });
  execFileSync('node', ['node_modules/vite/bin/vite.js', 'build', '--config', join(mountFolder, 'vite.config.mjs')], {
    cwd: web, env: { ...process.env, MOUNT_OUT: pageFolder }, stdio: ['ignore', 'ignore', 'inherit'],
  });
  for (const start of ['app', 'countries-reading', 'countries']) {
    calls[start] = join(work, `calls-${start}`);
    relays[start] = await startRelay({ STANDIN_ONBOARDING: start, STANDIN_CALLS: calls[start] });
  }
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  for (const relay of Object.values(relays)) await relay.stop();
});

const asked = (start) => (existsSync(calls[start]) ? readFileSync(calls[start], 'utf8').trim().split('\n').filter(Boolean).map((l) => JSON.parse(l)) : []);
/** The parameters of every request of a method since a mark. */
const paramsOf = (start, method, mark = 0) => asked(start).slice(mark).filter((c) => c.method === method).map((c) => c.params);

async function open(start, scheme) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 860 }, colorScheme: scheme });
  await page.goto(relays[start].address + '&flags=twemoji'); // the flag face, as where the system draws no flags
  await page.locator(start === 'app' ? '.app-step h1' : '.countries-step h1').waitFor();
  await page.waitForTimeout(700); // the panels' entrance settles
  return page;
}
const shot = (page, name) => page.screenshot({ path: join(artifacts, name + '.png'), fullPage: true });
const column = (page, store) => page.locator(`.column[data-store="${store}"]`);

for (const scheme of ['light', 'dark']) {
  test(`the app step searches only on the button or Enter, and marks the user's app (${scheme})`, async () => {
    const page = await open('app', scheme);
    const mark = asked('app').length;
    const field = page.getByPlaceholder('Your app’s name, or its store link');
    const button = page.getByRole('button', { name: 'Search', exact: true });
    assert.equal(await page.evaluate(() => document.activeElement?.tagName), 'INPUT');
    assert.equal(await column(page, 'ios').getAttribute('data-state'), 'ghosts');
    assert.equal(await column(page, 'ios').locator('.ghost').count(), 3);
    await shot(page, `onboarding-app-ghosts-${scheme}`);

    // Blank text: the button stays disabled and Enter sends nothing.
    await field.fill('   ');
    assert.equal(await button.isDisabled(), true);
    await field.press('Enter');
    // Enter in the field goes no further than the field: the frame's main-button key never sees it.
    await page.evaluate(() => { window.enters = 0; window.addEventListener('keydown', (e) => { if (e.key === 'Enter') window.enters++; }); });
    await field.fill('  pocket ledgr ');
    assert.equal(await button.isDisabled(), false);
    await field.press('Enter');
    await column(page, 'ios').and(page.locator('[data-state="searching"]')).waitFor();
    assert.deepEqual(paramsOf('app', 'onboardingSearch', mark), [{ query: '  pocket ledgr ' }]);
    assert.equal(await page.evaluate(() => window.enters), 0);
    assert.equal(await button.isDisabled(), true); // busy
    await page.locator('.answering').first().waitFor();
    await page.waitForTimeout(200);
    await shot(page, `onboarding-app-searching-${scheme}`);

    await column(page, 'ios').and(page.locator('[data-state="rows"]')).waitFor();
    assert.equal(await column(page, 'ios').locator('.app-row').count(), 4);
    assert.equal(await column(page, 'android').locator('.app-row').count(), 3);
    await page.getByText('The App Store searched “ledger” instead', { exact: false }).waitFor();
    await page.getByText('Not listed? Paste its store link').waitFor();

    await column(page, 'ios').locator('.app-row').first().getByRole('button', { name: 'My app' }).click();
    await column(page, 'ios').locator('.app-row.mine').waitFor();
    assert.deepEqual(paramsOf('app', 'onboardingMine', mark), [{ store: 'ios', id: 'ios:1500000001' }]);
    assert.equal(await column(page, 'ios').locator('.app-row.mine [aria-pressed="true"]').count(), 1);
    await page.waitForTimeout(600);
    await page.mouse.move(5, 5);
    await shot(page, `onboarding-app-rows-${scheme}`);
    await page.close();
  });
}

test('the search field keeps what is typed while focused, and takes the server query otherwise', async () => {
  const page = await open('app', 'light');
  const field = page.getByPlaceholder('Your app’s name, or its store link');
  await field.fill('coin jar');
  await field.press('Enter');
  await column(page, 'ios').and(page.locator('[data-state="rows"]')).waitFor();
  await field.fill('typing on');
  // A change arrives (the search country) while the field has the focus: the typed text stays.
  const mark = asked('app').length;
  await page.evaluate(() => document.querySelector('.country-label')?.closest('button')?.click());
  await page.locator('.popover input').fill('france');
  await page.locator('.popover input').press('Enter');
  await page.getByText('France', { exact: false }).first().waitFor();
  assert.deepEqual(paramsOf('app', 'onboardingSearchCountry', mark), [{ country: 'fr' }]);
  await page.waitForTimeout(200);
  // The chooser's find field took the focus; the search field is not focused, so it took the query.
  assert.equal(await field.inputValue(), 'coin jar');
  // Typing again, focused: marking an app (a click that leaves the focus in place) brings a new view.
  await field.fill('typing on');
  await page.evaluate(() => document.querySelector('.column[data-store="ios"] .app-row button')?.click());
  await page.locator('.app-row.mine').waitFor();
  await page.waitForTimeout(200);
  assert.equal(await page.evaluate(() => document.activeElement?.tagName), 'INPUT');
  assert.equal(await field.inputValue(), 'typing on');
  await page.close();
});

for (const scheme of ['light', 'dark']) {
  test(`a store that does not answer shows its watch block (${scheme})`, async () => {
    const page = await open('app', scheme);
    await page.getByPlaceholder('Your app’s name, or its store link').fill('ledger offline');
    await page.getByRole('button', { name: 'Search', exact: true }).click();
    await column(page, 'android').and(page.locator('[data-state="noAnswer"]')).waitFor();
    await page.getByText('No answer from Google Play').waitFor();
    await page.getByText('Try again in a moment.').waitFor();
    assert.equal(await column(page, 'ios').locator('.app-row').count(), 4);
    await page.waitForTimeout(600);
    await shot(page, `onboarding-app-no-answer-${scheme}`);
    await page.close();
  });
}

for (const scheme of ['light', 'dark']) {
  test(`the countries step while the reviews are read (${scheme})`, async () => {
    const page = await open('countries-reading', scheme);
    assert.equal(await page.locator('.suggestions-panel .ghost').count(), 3);
    assert.equal(await page.locator('.proposal').count(), 0);
    await page.getByText('Reading your reviews: 3 of 20 countries…').waitFor();
    assert.equal(await page.locator('.suggestions-panel .dotted-ring').count(), 1);
    assert.equal(await page.getByRole('button', { name: /suggested/ }).count(), 0);
    await shot(page, `onboarding-countries-reading-${scheme}`);
    await page.close();
  });
}

for (const scheme of ['light', 'dark']) {
  test(`the countries step proposes, adds and removes countries and cuts long lists (${scheme})`, async () => {
    const page = await open('countries', scheme);
    const start = asked('countries').length;
    // 8 proposals: the first 6 shown, with the show-all link.
    assert.equal(await page.locator('.proposal').count(), 6);
    await page.getByRole('button', { name: 'Show all 8' }).click();
    assert.equal(await page.locator('.proposal').count(), 8);
    await page.getByRole('button', { name: 'Show less' }).click();
    await page.waitForTimeout(300);
    assert.equal(await page.locator('.proposal').count(), 6);

    // An added proposal takes itself back; one not added adds itself.
    await page.locator('.proposal[data-country="gb"]').getByRole('button').click();
    await page.locator('.proposal[data-country="ca"]').getByRole('button').click();
    await page.locator('.country-chip[data-country="ca"]').waitFor();
    assert.deepEqual(paramsOf('countries', 'onboardingCountry', start), [{ country: 'gb', way: 'remove' }, { country: 'ca', way: 'add' }]);
    await page.locator('.proposal[data-country="de"]').getByRole('button').click();
    await page.locator('.country-chip[data-country="de"]').waitFor();
    await page.waitForTimeout(400);
    assert.equal(await page.locator('.country-chip').count(), 3);
    await page.mouse.move(5, 5);
    await shot(page, `onboarding-countries-proposals-${scheme}`);

    // A chip's remove button, and the chooser of the other countries.
    let mark = asked('countries').length;
    await page.getByRole('button', { name: 'Remove Germany' }).click();
    await page.locator('.country-chip[data-country="de"]').waitFor({ state: 'detached' });
    await page.locator('.add-country').click();
    await page.locator('.popover input').fill('ital');
    await page.locator('.popover .country').first().click();
    await page.locator('.country-chip[data-country="it"]').waitFor();
    assert.deepEqual(paramsOf('countries', 'onboardingCountry', mark), [{ country: 'de', way: 'remove' }, { country: 'it', way: 'add' }]);

    // Adding the suggested ones makes nine chosen: eight shown, then "more" until the toggle.
    mark = asked('countries').length;
    await page.getByRole('button', { name: /Add \d suggested/ }).click();
    await page.getByText('Every suggested country is in your list.').waitFor();
    assert.deepEqual(paramsOf('countries', 'onboardingAddSuggested', mark), [null]);
    await page.waitForTimeout(400);
    assert.equal(await page.locator('.country-chip').count(), 8);
    await page.getByText('+ 1 more').waitFor();
    await page.mouse.move(5, 5);
    await shot(page, `onboarding-countries-many-${scheme}`);
    await page.getByRole('button', { name: 'Show all 9' }).click();
    await page.waitForTimeout(400);
    assert.equal(await page.locator('.country-chip').count(), 9);
    assert.equal(await page.getByText('+ 1 more').count(), 0);

    // Every country chosen: the keep-suggested button takes the add-all button's place.
    mark = asked('countries').length;
    await page.getByRole('button', { name: 'Add all 20' }).click();
    await page.getByRole('button', { name: 'Keep only the suggested' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Add all 20' }).count(), 0);
    await page.getByText('Google Play is not available in China', { exact: false }).waitFor();
    await page.getByRole('button', { name: 'Keep only the suggested' }).click();
    await page.getByRole('button', { name: 'Add all 20' }).waitFor();
    assert.deepEqual(asked('countries').slice(mark).map((c) => c.method).filter((m) => m.startsWith('onboarding') && m !== 'onboarding'),
      ['onboardingAddAllCountries', 'onboardingKeepSuggested']);
    await page.close();
  });
}

test('with exactly eight chosen countries there is no toggle and no more line', async () => {
  const page = await open('countries', 'light');
  await page.getByRole('button', { name: /Add \d suggested/ }).click();
  await page.getByText('Every suggested country is in your list.').waitFor();
  await page.waitForTimeout(400);
  assert.equal(await page.locator('.country-chip').count(), 8);
  assert.equal(await page.getByRole('button', { name: /Show all 8/ }).count(), 1); // the proposals' link, not the chips'
  assert.equal(await page.locator('.chosen-panel .text-link').count(), 0);
  assert.equal(await page.locator('.more').count(), 0);
  await page.close();
});

test('under reduced motion the dotted ring stands still and the panels do not reveal', async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 860 }, reducedMotion: 'reduce' });
  await page.goto(relays['countries-reading'].address + '&flags=twemoji');
  await page.locator('.suggestions-panel .dotted-ring').waitFor();
  assert.equal(await page.locator('.dotted-ring').evaluate((e) => getComputedStyle(e).animationName), 'none');
  assert.equal(await page.locator('.suggestions-panel').evaluate((e) => getComputedStyle(e).animationName), 'none');
  await page.close();
});
