// The built page against the real quorvel-server (build/bin), through the development relay, on a
// temporary data folder: the frame the server serves appears, a database that cannot be opened
// shows its problem in the notice strip, and a data folder seeded by keldra-seed shows its apps and,
// over the server's own views, the app's overview, keyword table and grid, a keyword, a market and a
// name watch (screenshots in $KELDRA_WEB_ARTIFACTS).
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, forTheFile, launchBrowser, needleHeads, root, scratch, serverHome, settled, startRelay as relayTo, still, test, until } from './harness.mjs';

const server = join(root, 'build/bin/quorvel-server');
const seeder = join(root, 'build/bin/keldra-seed');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? scratch('keldra-web-');
let browser;

// A relay in front of the real server, with the server's surroundings in a fresh temporary home.
const startRelay = (environment) => relayTo(server, { QUORVEL_LANGUAGE: 'en', ...environment });

function home() {
  const environment = serverHome();
  return { folder: environment.HOME, environment };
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
    // An empty database opens on the first-run flow; set up later leads to the main window, which
    // says that there is no app to show yet.
    await page.getByRole('button', { name: 'Set Up Later' }).click();
    await page.locator('.row[data-item="keywords"]').waitFor();
    await page.getByRole('button', { name: /Add an App/ }).waitFor();
    await page.locator('.toolbar').waitFor();
    await page.locator('.waiting-note', { hasText: 'No app to show: choose one at the top of the sidebar, or add one.' }).waitFor();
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

test('with no app a page shows that, not the daily measurement’s failure, which the strip names', { skip: !existsSync(server) && 'no build/bin/quorvel-server' }, async () => {
  const { folder, environment } = home();
  // systemd refuses the agent's units, as when the user's systemd is not running.
  writeFileSync(join(folder, 'bin', 'fail-enable'), 'Failed to connect to bus: No medium found');
  const relay = await startRelay(environment);
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(relay.address);
    await page.getByRole('button', { name: 'Set Up Later' }).click();
    const strip = page.locator('.strip', { hasText: 'Couldn’t set the daily measurement: Linux refused to start it' });
    await strip.waitFor();
    for (const item of ['keywords', 'competitors', 'reviews', 'traffic']) {
      await page.locator(`.row[data-item="${item}"]`).click();
      await page.locator(`.row.chosen[data-item="${item}"]`).waitFor();
      await page.locator('.content .waiting-note', { hasText: 'No app to show: choose one at the top of the sidebar, or add one.' }).waitFor();
      assert.equal(await page.locator('.content').getByText('Linux refused').count(), 0, item);
      await strip.waitFor();
      await page.screenshot({ path: join(artifacts, `server-no-app-${item}.png`) });
    }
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

// The page's screens over the real server's views on a seeded folder with a name search: what the
// server answers reaches the page as numbers and words, never as a placeholder.
let seededRelay;
async function seededAddress() {
  // Made on first use for every test after too.
  if (!seededRelay) seededRelay = await forTheFile(() => {
    const { environment } = home();
    execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--name-watch'], { env: { ...process.env, ...environment } });
    return startRelay(environment);
  });
  return seededRelay.address;
}
after(async () => seededRelay?.stop());

async function openSeeded(scheme = 'light') {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme });
  await page.goto(await seededAddress());
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  return page;
}

/** Fails on text that a missing or misnamed field leaves behind. */
async function noPlaceholders(page, where) {
  const text = await page.evaluate(() => document.body.innerText);
  const found = text.match(/\b(NaN|undefined|null|\[object Object\])\b/);
  assert.equal(found, null, `${where} shows “${found?.[0]}”`);
}

for (const scheme of ['light', 'dark']) {
  test(`the overview of the first own app, with real data (${scheme})`, { skip: seedSkip }, async () => {
    const page = await openSeeded(scheme);
    await page.locator('.overview .header', { hasText: 'App Store, 9 keywords in 3 countries' }).waitFor();
    // one needle for each of the nine ranked phrases, placed along the ruler
    await page.locator('.ruler .needles[data-needles]').waitFor({ state: 'attached' });
    assert.equal(await page.locator('.ruler .needles').getAttribute('data-needles'), '9');
    const lefts = (await needleHeads(page)).map((h) => h.x);
    assert.ok(lefts.every(Number.isFinite) && new Set(lefts.map(Math.round)).size > 3, `needles at ${lefts}`);
    // the top-ten chart draws thirty measured days
    await page.locator('.top-ten svg path').first().waitFor();
    assert.ok((await page.locator('.panel.top-ten').textContent()).includes('In the Top 10, Each Day'));
    const countries = await page.locator('.countries .country').allInnerTexts();
    assert.equal(countries.length, 3);
    for (const name of ['United States', 'United Kingdom', 'France']) assert.ok(countries.some((c) => c.includes(name)), name);
    await page.locator('.panel.watch', { hasText: 'Budget Bee shows up on your name' }).waitFor();
    await page.getByText('Going Up').waitFor();
    await page.getByText('3 of 5 done').waitFor();
    // glyphs are drawn as glyphs: no panel's own class paints behind one
    const painted = await page.locator('.overview .ph').evaluateAll((n) => n.filter((e) => getComputedStyle(e).backgroundColor !== 'rgba(0, 0, 0, 0)').map((e) => e.className));
    assert.deepEqual(painted, []);
    await still(page); // the entrance settles
    await noPlaceholders(page, 'the overview');
    await page.screenshot({ path: join(artifacts, `server-overview-${scheme}.png`) });
    await page.mouse.move(800, 600);
    await page.mouse.wheel(0, 900);
    await still(page);
    await page.screenshot({ path: join(artifacts, `server-overview-lower-${scheme}.png`) });
    await page.close();
  });
}

test('the keyword table lists the seeded keywords and its grid, and a row opens its keyword', { skip: seedSkip }, async () => {
  const page = await openSeeded();
  await page.getByRole('button', { name: /See All 9 Keywords/ }).click();
  await page.locator('.keywords h1', { hasText: 'Keywords' }).waitFor();
  await page.locator('.table .row').first().waitFor();
  const rows = await page.locator('.table .row').allInnerTexts();
  assert.equal(rows.length, 9);
  for (const keyword of ['budget planner', 'spending tracker', 'money manager', 'planificateur de budget', 'suivi des dépenses', 'gestion argent'])
    assert.ok(rows.some((r) => r.includes(keyword)), keyword);
  await still(page);
  await noPlaceholders(page, 'the keyword table');
  await page.screenshot({ path: join(artifacts, 'server-keywords-list-light.png') });

  await page.getByRole('button', { name: 'By country' }).click();
  await page.locator('.grid .grid-line:not(.head)').first().waitFor();
  // a line per concept, a column per country, a rank in every cell
  assert.equal(await page.locator('.grid .grid-line:not(.head)').count(), 3);
  assert.deepEqual((await page.locator('.grid .grid-line.head .cell').allInnerTexts()).length, 3);
  const cells = await page.locator('.grid .grid-line:not(.head) .cell').allInnerTexts();
  assert.equal(cells.length, 9);
  assert.ok(cells.every((c) => /\d/.test(c)), `cells ${cells}`);
  await still(page);
  await noPlaceholders(page, 'the keyword grid');
  await page.screenshot({ path: join(artifacts, 'server-keywords-grid-light.png') });

  await page.getByRole('button', { name: 'As a list' }).click();
  await page.locator('.table .row', { hasText: 'money manager' }).first().click();
  await page.locator('.keyword h1', { hasText: 'money manager' }).waitFor();
  await page.locator('.keyword .chart svg .drawn path').first().waitFor({ state: 'attached' });
  await still(page);
  await noPlaceholders(page, 'the keyword page');
  await page.screenshot({ path: join(artifacts, 'server-keyword-light.png') });
  // "Where This 8th Comes From": the parts carry their own spaces, nothing is put between them
  assert.equal((await page.locator('.provenance-title').textContent()).trim(), 'Where This 8th Comes From');
  const edges = await page.locator('.provenance-title > span').evaluateAll((n) => n.map((e) => e.getBoundingClientRect()).map((r) => [r.left, r.right]));
  for (let i = 1; i < edges.length; i++) assert.ok(Math.abs(edges[i][0] - edges[i - 1][1]) < 0.5, `part ${i} starts at ${edges[i][0]}, after ${edges[i - 1][1]}`);
  await page.mouse.move(800, 600);
  await page.mouse.wheel(0, 900);
  await still(page);
  await page.screenshot({ path: join(artifacts, 'server-keyword-lower-light.png') });
  await page.close();
});

test('a country opens its market', { skip: seedSkip }, async () => {
  const page = await openSeeded();
  await page.locator('.countries .country', { hasText: 'United Kingdom' }).click();
  await page.locator('.market h1', { hasText: 'United Kingdom' }).waitFor();
  const rows = await page.locator('.market .row').allInnerTexts();
  assert.equal(rows.length, 3);
  for (const keyword of ['budget planner', 'spending tracker', 'money manager']) assert.ok(rows.some((r) => r.includes(keyword)), keyword);
  await still(page);
  await noPlaceholders(page, 'the market page');
  await page.screenshot({ path: join(artifacts, 'server-market-light.png') });
  await page.close();
});

test('the watch item of another app on the name opens its name watch', { skip: seedSkip }, async () => {
  const page = await openSeeded();
  await page.locator('.panel.watch .row-button', { hasText: 'Budget Bee' }).click();
  await page.locator('.name-watch h1', { hasText: 'Budget Bee' }).waitFor();
  assert.equal(await page.locator('.name-watch .strip').count(), 2);
  await still(page); // the lines are drawn in
  await noPlaceholders(page, 'the name watch');
  await page.screenshot({ path: join(artifacts, 'server-name-watch-light.png') });
  await page.locator('.name-watch .chart').scrollIntoViewIfNeeded();
  await still(page); // the toolbar's backdrop fades in over the scrolled page
  await page.screenshot({ path: join(artifacts, 'server-name-watch-chart-light.png') });
  await page.close();
});

test('a needle of the rank scale opens its keyword', { skip: seedSkip }, async () => {
  const page = await openSeeded();
  await page.locator('.ruler .needles[data-heads]:not(.rising)').waitFor({ state: 'attached' }); // the needles have risen
  const [head] = await needleHeads(page);
  await page.mouse.move(head.x, head.y);
  const bubble = page.locator('.ruler .bubble');
  await bubble.waitFor();
  // the read-out names the keyword and its country, e.g. "money manager  United Kingdom, 16th, …"
  const readout = await bubble.innerText();
  const [, country] = readout.match(/(United States|United Kingdom|France), \d+(st|nd|rd|th)/) ?? [];
  assert.ok(country, readout);
  await page.mouse.down();
  await page.mouse.up();
  await page.locator('.keyword h1').waitFor();
  const keyword = await page.locator('.keyword h1').textContent();
  assert.ok(readout.startsWith(keyword), `${keyword} opened from “${readout}”`);
  assert.match(await page.locator('.keyword .eyebrow').first().textContent(), new RegExp(country, 'i'));
  await page.close();
});

// The competitors page over the real server on a folder seeded with competitors: the found apps
// of the measured top 10s, a followed competitor's listing history, and its keywords sheet opened
// and closed. Nothing here asks a store.
for (const scheme of ['light', 'dark']) {
  test(`the competitors page, a history sheet and the keywords sheet (${scheme})`, { skip: seedSkip }, async () => {
    const { environment } = home();
    execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--competitors'], { env: { ...process.env, ...environment } });
    const relay = await startRelay(environment);
    try {
      const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme });
      await page.goto(relay.address);
      await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
      await page.locator('.sidebar').getByRole('button', { name: 'Competitors' }).click();
      await page.locator('[data-page="competitors"] h1', { hasText: 'Competitors' }).waitFor();
      await page.locator('.found-row[data-store-id="6443200009"]').waitFor();
      assert.match(await page.locator('.found-row[data-store-id="6443200009"]').innerText(), /Budget Bee/);
      assert.equal(await page.locator('.found-row[data-store-id="6443200001"] .following').count(), 1);
      assert.equal(await page.locator('.change-row').count(), 2);
      await settled(page);
      await noPlaceholders(page, 'the competitors page');
      await page.screenshot({ path: join(artifacts, `server-competitors-${scheme}.png`), fullPage: true });

      await page.locator('.history', { hasText: 'Coin Keeper' }).click();
      const sheet = page.getByRole('dialog', { name: 'Coin Keeper' });
      await sheet.waitFor();
      assert.equal(await sheet.locator('.day').count(), 2);
      assert.match(await sheet.locator('.reading').innerText(), /\S/);
      await noPlaceholders(page, 'the history sheet');
      await page.keyboard.press('Escape');
      await sheet.waitFor({ state: 'detached' });

      await page.locator('.found-row[data-store-id="6443200001"]').getByRole('button', { name: 'Their Keywords' }).click();
      const keywords = page.locator('[data-sheet="theirKeywords"]');
      await keywords.waitFor();
      await keywords.getByText('Nothing searched yet', { exact: false }).waitFor();
      assert.equal(await keywords.getByRole('button', { name: 'Find Their Keywords' }).isEnabled(), true);
      await noPlaceholders(page, 'the keywords sheet');
      await keywords.getByRole('button', { name: 'Done' }).click();
      await keywords.waitFor({ state: 'detached' });
      await page.close();
    } finally {
      await relay.stop();
    }
  });
}

// The apps page over the real server: the seeded apps listed with their details, an app not out yet
// added and removed again through the page's own controls, and a removal put aside. It changes the
// seeded folder, so it runs last.
for (const scheme of ['light', 'dark']) {
  test(`the apps page lists, adds and removes followed apps (${scheme})`, { skip: seedSkip }, async () => {
    const page = await openSeeded(scheme);
    await page.locator('.sidebar').getByRole('button', { name: 'Apps' }).click();
    await page.locator('.apps-page h1', { hasText: 'Apps and Keywords' }).waitFor();
    const rows = page.locator('.tracked .row');
    await rows.first().waitFor();
    const names = await page.locator('.tracked .row .name').allInnerTexts();
    assert.ok(names.includes('Pocket Ledger'), `rows ${names}`);
    const first = rows.filter({ hasText: 'Pocket Ledger' }).first();
    assert.match(await first.locator('.detail').innerText(), /my app · \d+ keywords tracked/);
    // every followed app can be tracked by hand
    assert.equal(await page.locator('.track-card option').count() - 1, names.length);

    // a removal can be put aside
    await first.getByRole('button', { name: 'Remove' }).click();
    const question = page.getByRole('alertdialog');
    await question.waitFor();
    await question.getByRole('button', { name: 'Cancel' }).click();
    await question.waitFor({ state: 'detached' });

    if (scheme === 'light') {
      const name = 'Night Owl';
      const notOut = page.locator('section', { has: page.getByPlaceholder('Its name') });
      await notOut.getByPlaceholder('Its name').fill(name);
      await notOut.getByRole('button', { name: 'Add' }).click();
      const added = rows.filter({ hasText: name });
      await added.waitFor();
      assert.match(await added.innerText(), /Not out yet/);
      await still(page);
      await noPlaceholders(page, 'the apps page');
      await page.screenshot({ path: join(artifacts, `server-apps-${scheme}.png`), fullPage: true });
      await added.getByRole('button', { name: 'Remove' }).click();
      await page.getByRole('alertdialog').getByRole('button', { name: /^Remove/ }).click();
      await added.waitFor({ state: 'detached' });
      assert.deepEqual(await page.locator('.tracked .row .name').allInnerTexts(), names);
    } else {
      await still(page);
      await noPlaceholders(page, 'the apps page');
      await page.screenshot({ path: join(artifacts, `server-apps-${scheme}.png`), fullPage: true });
    }
    await page.close();
  });
}

// Planning an app over the real server: the sheet creates it in one write, its launch plan opens, its
// brief is saved from the plan, and the switcher lists it as not out yet.
test('a planned app gets its launch plan and brief, and the switcher shows it not out yet', { skip: seedSkip }, async () => {
  const { environment } = home();
  execFileSync(seeder, [environment.QUORVEL_DATA_DIR], { env: { ...process.env, ...environment } });
  const relay = await startRelay(environment);
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(relay.address);
    await page.locator('.band .card .name', { hasText: 'Pocket Ledger' }).waitFor();
    await page.locator('.row[data-item="planApp"]').click();
    const sheet = page.getByRole('dialog', { name: 'Plan an App' });
    await sheet.waitFor();
    const create = sheet.getByRole('button', { name: 'Create' });
    assert.equal(await create.getAttribute('data-tip'), 'Give the app a name, even a working one.');
    await sheet.getByPlaceholder('A working name is fine').fill('Habit Loop');
    await sheet.getByRole('textbox', { name: 'What the App Does' }).fill('Habits that stick.');
    await sheet.getByPlaceholder('habit tracker, daily habits').fill('habit tracker, daily habits');
    await page.waitForFunction(() => !document.querySelector('.sheet .create')?.disabled);
    await create.click();
    await sheet.waitFor({ state: 'detached' });

    await page.locator('.launch h1', { hasText: 'Habit Loop' }).waitFor();
    await page.locator('.step .detail', { hasText: 'Habits that stick.' }).waitFor();
    await page.getByRole('button', { name: 'Edit' }).click();
    const area = page.locator('.brief-editor textarea');
    await area.fill('Habits that stick, one day at a time.');
    await page.locator('.brief-editor .count', { hasText: '37/500' }).waitFor();
    await page.locator('.brief-editor').getByRole('button', { name: 'Save' }).click();
    await page.locator('.brief-editor').waitFor({ state: 'detached' });
    await page.locator('.step .detail', { hasText: 'Habits that stick, one day at a time.' }).waitFor();
    await noPlaceholders(page, 'the launch plan');
    await page.screenshot({ path: join(artifacts, 'server-launch-plan.png') });

    await page.locator('.band .card').click();
    const entry = page.locator('.band .popover .entry', { hasText: 'Habit Loop' });
    await entry.waitFor();
    await entry.getByText('Not Out Yet').waitFor();

    // Find Keywords opens the ideas page of the new app.
    await page.keyboard.press('Escape');
    await page.locator('.row[data-item="findKeywords"]').click();
    await page.locator('.ideas h1', { hasText: 'Find Keywords' }).waitFor();
    assert.equal(await page.locator('.ideas .eyebrow').first().textContent(), 'App Store · Habit Loop');
    await page.close();
  } finally {
    await relay.stop();
  }
});

// The settings page over the real server on a seeded folder: the language stored for the next start,
// the daily time stepped and installed through the stand-in systemctl, the network switch off and on
// in the preferences file, a webhook saved and removed, and the introduction shown again.
test('the settings page sets the language, the daily time, the network switch, a webhook and shows the introduction', { skip: seedSkip }, async () => {
  const { folder, environment } = home();
  execFileSync(seeder, [environment.QUORVEL_DATA_DIR], { env: { ...process.env, ...environment } });
  const relay = await startRelay(environment);
  const preferences = () => {
    const file = execFileSync('find', [join(folder, 'config'), '-name', 'preferences.json']).toString().trim().split('\n')[0];
    return file ? JSON.parse(readFileSync(file, 'utf8')) : {};
  };
  try {
    const page = await browser.newPage({ viewport: { width: 1120, height: 720 } });
    await page.goto(relay.address);
    await page.locator('.row[data-item="settings"]').click();
    await page.locator('.settings h1', { hasText: 'Settings' }).waitFor();
    for (const name of ['language', 'introduction', 'daily', 'network', 'appleAds', 'stores', 'data'])
      await page.locator(`[data-section="${name}"]`).waitFor();
    await noPlaceholders(page, 'the settings page');
    // The alert block carries its sample e-mail.
    const mail = page.locator('[data-section="alerts"] .mail');
    await mail.waitFor();
    assert.match(await mail.locator('.mail-subject').textContent(), /^“Another App” now ranks for “.+” in [A-Z]{2}$/);

    await page.getByRole('radio', { name: 'Français' }).click();
    await page.locator('.segment.chosen', { hasText: 'Français' }).waitFor();
    assert.equal(preferences().language, 'fr');
    await page.getByRole('heading', { name: 'Settings' }).waitFor();

    await page.locator('.stepper[data-unit="hour"]').getByRole('button', { name: '+' }).click();
    await page.locator('.stepper[data-unit="hour"] .value', { hasText: '10 h' }).waitFor();
    await page.locator('[data-section="daily"]').getByRole('button', { name: 'Apply' }).click();
    await page.locator('[data-section="daily"]').getByText('Daily measurement at 10:07.').waitFor();
    const timer = readFileSync(join(folder, 'config', 'systemd', 'user', 'app.keldra.agent.timer'), 'utf8');
    assert.match(timer, /10:07/);

    const toggle = page.locator('[data-section="network"]').getByRole('checkbox');
    await toggle.click();
    await until(() => preferences()['backup.enabled'] === '0');
    await toggle.click();
    await until(() => preferences()['backup.enabled'] === '1');
    // A webhook saved and removed: its address reaches the secret store only.
    const channel = page.locator('[data-channel="webhook"]');
    await channel.getByRole('button', { name: 'Add' }).click();
    await channel.getByLabel('Address').fill('https://hooks.slack.com/services/T1/B1/very-secret-part');
    await channel.getByLabel('Address').press('Enter');
    await channel.getByText('hooks.slack.com').waitFor();
    // grep answers 1 when no file holds the text.
    let holding = '';
    try { holding = execFileSync('grep', ['-rl', 'very-secret-part', folder], { encoding: 'utf8' }); } catch (error) { if (error.status !== 1) throw error; }
    assert.equal(holding, '');
    await page.screenshot({ path: join(artifacts, 'server-settings-light.png'), fullPage: true });
    await channel.getByRole('button', { name: 'Remove' }).click();
    await page.getByRole('alertdialog', { name: 'Remove This Address?' }).getByRole('button', { name: 'Remove' }).click();
    await channel.getByRole('button', { name: 'Add' }).waitFor();

    await page.getByRole('button', { name: 'Show the Introduction Again' }).click();
    await page.getByRole('button', { name: 'Set Up Later' }).waitFor();
    await page.close();
  } finally {
    await relay.stop();
  }
});

// The reviews and traffic pages over the real server's views on a folder seeded with stored reviews
// and a quarter of App Store search traffic (keldra-seed --store-data), and one review more whose text
// holds markup (--markup-review).
let storeDataRelay;
async function openStoreData(scheme) {
  // Made on first use for every test after too.
  if (!storeDataRelay) storeDataRelay = await forTheFile(() => {
    const { environment } = home();
    execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--store-data', '--markup-review'], { env: { ...process.env, ...environment } });
    return startRelay(environment);
  });
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme });
  await page.goto(storeDataRelay.address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  return page;
}
after(async () => storeDataRelay?.stop());

for (const scheme of ['light', 'dark']) {
  test(`the reviews and traffic pages with real data (${scheme})`, { skip: seedSkip }, async () => {
    const page = await openStoreData(scheme);
    await page.locator('.row[data-item="reviews"]').click();
    await page.locator('.reviews h1', { hasText: 'Reviews' }).waitFor();
    assert.equal(await page.locator('.reviews article').count(), 20);
    // The stored markup of a review is shown as text.
    const first = page.locator('.reviews article').first();
    assert.match(await first.locator('.body').textContent(), /<b>Not bold<\/b>/);
    assert.equal(await first.locator('.body b').count(), 0);
    // Without the store's key nothing can be sent: Reply, Edit Reply and Delete Reply are off, and
    // each says why, in the same words.
    const controls = await page.locator('.reviews article button.answer, .reviews article .reply-head button.text-link')
      .evaluateAll((buttons) => buttons.map((b) => ({
        label: [...b.childNodes].filter((n) => !n.classList?.contains('ph')).map((n) => n.textContent).join('').trim(),
        off: b.disabled, tip: b.getAttribute('data-tip'),
      })));
    const labels = new Set(controls.map((c) => c.label));
    for (const label of ['Reply', 'Edit Reply', 'Delete Reply']) assert.ok(labels.has(label), `${label} in ${[...labels]}`);
    assert.ok(controls.every((c) => c.off), JSON.stringify(controls));
    const reasons = new Set(controls.map((c) => c.tip));
    assert.equal(reasons.size, 1, JSON.stringify([...reasons]));
    assert.match([...reasons][0] ?? '', /App Store Connect key/);
    await page.getByRole('button', { name: 'All Stars' }).click();
    await page.getByRole('menuitem', { name: '5 Stars' }).click();
    await page.getByRole('button', { name: '5 Stars' }).waitFor();
    await page.waitForFunction(() => document.querySelectorAll('.reviews article').length === 11);
    await page.getByRole('tab', { name: /Unanswered/ }).click();
    await page.locator('[role=tab][aria-selected=true]', { hasText: 'Unanswered' }).waitFor();
    await still(page);
    await noPlaceholders(page, 'the reviews page');
    await page.screenshot({ path: join(artifacts, `server-reviews-${scheme}.png`) });

    await page.locator('.row[data-item="traffic"]').click();
    await page.locator('.store-history h1', { hasText: 'Traffic' }).waitFor();
    await page.locator('.traffic svg path.line').waitFor();
    assert.ok((await page.locator('.months tbody tr').count()) >= 3);
    await page.locator('.traffic .state', { hasText: 'Read up to' }).waitFor();
    await still(page);
    await noPlaceholders(page, 'the traffic page');
    await page.screenshot({ path: join(artifacts, `server-traffic-${scheme}.png`) });
    await page.close();
  });
}

// The local-words sheet over the real server: the keyword page's link of a keyword copied into
// Germany opens it; an own word checked (no store is asked under QUORVEL_PERF) and used takes the
// keyword's place, and the keyword table shows it after the sheet closes.
/**
 * Kept in the page from its first script: each answer's method and how it came (whole, null, as the
 * same text as an earlier one, or an error), and the requests not yet answered.
 */
function watchAnswers() {
  window.__asked = new Map();
  window.__answers = [];
  let inLine = false;
  const Socket = window.WebSocket;
  window.WebSocket = class extends Socket {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', ({ data }) => {
        const text = String(data);
        // A long line comes in pieces, each but the last marked with "+": the first names it.
        const head = inLine ? null : /^\+?\{"id":(\d+),"(result|same|error)":(null\}$)?/.exec(text);
        if (head) {
          window.__answers.push([window.__asked.get(head[1]), head[3] ? 'null' : head[2] === 'result' ? 'whole' : head[2]]);
          window.__asked.delete(head[1]);
        }
        inLine = text.startsWith('+');
      });
    }
    send(data) {
      const request = /^\{"id":(\d+),"method":"([^"]+)"/.exec(String(data));
      if (request) window.__asked.set(request[1], request[2]);
      super.send(data);
    }
  };
}

/** Once `shown` holds in the page and every request sent has its answer; answers those since the last call. */
async function answeredOnce(page, shown) {
  await page.waitForFunction(`window.__asked.size === 0 && (${shown})()`);
  return page.evaluate(() => window.__answers.splice(0));
}

test('a keyword opened from the table and the way back carry no view the page holds, and the overview shown again is current', { skip: seedSkip }, async () => {
  const { environment } = home();
  execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--local-words'], { env: { ...process.env, ...environment } });
  const relay = await startRelay(environment);
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.addInitScript(watchAnswers);
    await page.goto(relay.address);
    await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
    const suggested = 'Use the local word for “budget planner”';
    await page.locator('.overview', { hasText: suggested }).waitFor();
    // Run in the page, as answeredOnce's condition.
    const keywordsShown = () => !!document.querySelector('.keywords .table .row') && !document.querySelector('.overview');
    // The app sweeps in once: the overview's first answer carries the entrance, and the next one, the
    // same view without it, comes whole, whenever the start's last reads or a page shown bring it. Shown
    // a second time, the overview is held as every later answer gives it.
    await page.locator('.row[data-item="keywords"]').click();
    await answeredOnce(page, keywordsShown);
    await page.locator('.row[data-item="overview"]').click();
    await answeredOnce(page, () => !!document.querySelector('.overview h1'));
    await page.locator('.row[data-item="keywords"]').click();
    await answeredOnce(page, keywordsShown);

    // The overview is the one drawn under a keyword page, which the table's keyword is not drawn
    // over: its text, and the table's on the way back, are the ones the page holds.
    await page.locator('.table .row', { hasText: 'budget planner' }).filter({ hasText: 'Germany' }).click();
    const opening = await answeredOnce(page, () => !!document.querySelector('.keyword h1'));
    await page.locator('.toolbar .leading button').click();
    const back = await answeredOnce(page, () => !!document.querySelector('.keywords .table .row') && !document.querySelector('.keyword h1'));
    const whole = (answers, method) => answers.filter(([asked, how]) => asked === method && how === 'whole').length;
    assert.equal(whole(opening, 'overview'), 0, `the opening's answers: ${JSON.stringify(opening)}`);
    assert.ok(opening.some(([asked, how]) => asked === 'overview' && how === 'same'), 'the overview is still answered');
    assert.equal(whole(opening, 'keyword'), 1);
    assert.equal(whole(back, 'keywords'), 0, `the way back's answers: ${JSON.stringify(back)}`);
    assert.ok(back.some(([asked, how]) => asked === 'keywords' && how === 'same'), 'the table is still answered');
    await noPlaceholders(page, 'the keyword table shown again');

    // The suggested word used from the keyword page: the overview, hidden meanwhile, no longer
    // suggests it from the moment it is shown again.
    await page.locator('.table .row', { hasText: 'budget planner' }).filter({ hasText: 'Germany' }).click();
    await page.locator('.keyword h1', { hasText: 'budget planner' }).waitFor();
    await page.locator('.local-word').getByRole('button').click();
    const sheet = page.locator('[data-sheet="localWords"]');
    const germany = sheet.locator('.row', { hasText: 'Germany' });
    const field = germany.locator('.own-field');
    await field.fill('Haushaltsplaner');
    await field.press('Enter');
    await germany.getByRole('button', { name: 'Use' }).click();
    await germany.locator('.settled', { hasText: 'haushaltsplaner' }).waitFor();
    await sheet.getByRole('button', { name: 'Done' }).click();
    await sheet.waitFor({ state: 'detached' });
    await page.locator('.row[data-item="keywords"]').click();
    await page.locator('.table .row', { hasText: 'haushaltsplaner' }).waitFor();
    await answeredOnce(page, () => !document.querySelector('.overview'));
    await page.locator('.row[data-item="overview"]').click();
    const shown = await answeredOnce(page, () => !!document.querySelector('.overview h1'));
    assert.equal(whole(shown, 'overview'), 1, `the overview's answers: ${JSON.stringify(shown)}`);
    assert.ok(!(await page.locator('.overview').innerText()).includes(suggested), 'the overview drawn as it was');
    await page.locator('.overview', { hasText: 'being measured' }).waitFor();
    await noPlaceholders(page, 'the overview shown again');
    await page.close();
  } finally {
    await relay.stop();
  }
});

test('a word used through the local-words sheet shows in the keyword table', { skip: seedSkip }, async () => {
  const { environment } = home();
  execFileSync(seeder, [environment.QUORVEL_DATA_DIR, '--local-words'], { env: { ...process.env, ...environment } });
  const relay = await startRelay({ ...environment, QUORVEL_PERF: '' });
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(relay.address);
    await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
    await page.locator('.row[data-item="keywords"]').click();
    await page.locator('.table .row').first().waitFor();
    await page.locator('.table .row', { hasText: 'budget planner' }).filter({ hasText: 'Germany' }).click();
    await page.locator('.keyword h1', { hasText: 'budget planner' }).waitFor();
    await page.locator('.local-word').getByRole('button').click();

    const sheet = page.locator('[data-sheet="localWords"]');
    const germany = sheet.locator('.row', { hasText: 'Germany' });
    await germany.waitFor();
    const field = germany.locator('.own-field');
    await field.fill('Haushaltsplaner');
    await field.press('Enter');
    await germany.locator('.chip.chosen', { hasText: 'haushaltsplaner' }).waitFor();
    await settled(page);
    await page.screenshot({ path: join(artifacts, 'server-local-words.png') });
    await germany.getByRole('button', { name: 'Use' }).click();
    await germany.locator('.settled', { hasText: 'haushaltsplaner' }).waitFor();
    await sheet.getByRole('button', { name: 'Done' }).click();
    await sheet.waitFor({ state: 'detached' });
    await page.locator('.bottom-notice', { hasText: /1 local word/i }).waitFor();

    await page.locator('.row[data-item="keywords"]').click();
    await page.locator('.table .row', { hasText: 'haushaltsplaner' }).waitFor();
    await noPlaceholders(page, 'the keyword table after a local word');
    await page.close();
  } finally {
    await relay.stop();
  }
});
