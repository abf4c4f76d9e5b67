// The to-do page in a real browser against the stand-in showing an app: the overview's "See all"
// and the sidebar's "To do" land on the page, and every control of a card, a row and the page sends
// its request (checked in what the stand-in was asked) and draws what the next view says.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, launchBrowser, requestsIn, root, scratch, startRelay, test, until, waitLimit } from './harness.mjs';

const work = scratch('keldra-todo-');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? work;
const calls = join(work, 'calls');
const server = join(work, 'server');
writeFileSync(server, `#!/bin/sh\nexec node ${join(root, 'tests/web/standin-server.mjs')}\n`, { mode: 0o700 });

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => browser?.close());

const sent = () => requestsIn(calls);
const acts = (mark) => sent().slice(mark).filter((c) => c.method === 'stepAct').map((c) => c.params);

async function opened(how, { init, ...options } = {}) {
  const relay = await startRelay(server, { STANDIN_CALLS: calls, STANDIN_PAGE: 'overview' });
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, ...options });
  if (init) await page.addInitScript(init);
  await page.goto(relay.address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  await how(page);
  await page.locator('.todo-screen h1').waitFor();
  return { relay, page };
}

test('the overview’s next steps and the sidebar’s To do land on the to-do page, not a spinner', async () => {
  for (const how of [
    (page) => page.locator('.steps').getByRole('button', { name: 'See all' }).click(),
    (page) => page.locator('.row[data-item="nextSteps"]').click(),
  ]) {
    const { relay, page } = await opened(how);
    try {
      assert.equal(await page.locator('.todo-screen h1').innerText(), '3 things to do for Pocket Ledger');
      assert.equal(await page.locator('.content > .waiting').count(), 0); // the root's spinner
      await page.getByRole('button', { name: 'Put “budget” in the subtitle' }).waitFor();
    } finally {
      await page.close();
      await relay.stop();
    }
  }
});

test('every control of the to-do page sends its request and the page follows the next view', async () => {
  const { relay, page } = await opened((p) => p.locator('.steps').getByRole('button', { name: 'See all' }).click());
  try {
    let mark = sent().length;
    const row = page.locator('[data-row="near:budget"]');

    // A row opens at once on its head, then shows its evidence, edits and actions.
    await row.locator('.head').click();
    await row.getByText('What Was Measured').waitFor();
    assert.deepEqual(acts(mark), [{ id: 'near:budget', action: 'toggle' }]);
    assert.equal(await row.locator('.evidence-line').count(), 3 + 1); // three of five, then the edit
    await row.getByRole('button', { name: 'Show All 5' }).click();
    assert.equal(await row.locator('.evidence-line').count(), 5 + 1);
    assert.equal(await row.locator('.day.gap').count(), 1);

    for (const [name, action] of [['Track', 'track'], ['Keyword Page', 'keyword']]) {
      mark = sent().length;
      await row.getByRole('button', { name, exact: true }).click();
      await until(() => acts(mark).length);
      assert.deepEqual(acts(mark), [{ id: 'near:budget', action }]);
    }
    await row.getByText('Tracked').waitFor(); // the stand-in tracked it: the row says so

    // The chevron folds the row again.
    mark = sent().length;
    await row.getByRole('button', { name: 'Hide the Details' }).click();
    await row.getByText('What Was Measured').waitFor({ state: 'detached' });
    assert.deepEqual(acts(mark), [{ id: 'near:budget', action: 'toggle' }]);

    // A local-words row opens the local words sheet.
    const local = page.locator('[data-row="local:fr"]');
    await local.locator('.head').click();
    mark = sent().length;
    await local.getByRole('button', { name: 'Find the Local Words' }).click();
    await until(() => sent().slice(mark).some((c) => c.method === 'localWordsOpen'));

    // Show more brings the third row; the working row's track button is disabled.
    mark = sent().length;
    await page.getByRole('button', { name: 'Show 1 More' }).click();
    const working = page.locator('[data-row="word:ledger"]');
    await working.waitFor();
    assert.deepEqual(acts(mark), [{ action: 'showMore' }]);
    await working.locator('.head').click();
    assert.equal(await working.locator('button.track').isDisabled(), true);

    // The card: a country, the track button showing its tick at once, then the undo notice.
    const card = page.locator('[data-card="better:money"]');
    mark = sent().length;
    await card.getByRole('button', { name: 'France' }).click();
    await card.getByText('Searched more than your keywords in France.').waitFor();
    assert.deepEqual(acts(mark), [{ id: 'better:money', action: 'choose', country: 'fr' }]);
    assert.equal(await card.getByRole('button', { name: 'France' }).getAttribute('aria-pressed'), 'true');
    mark = sent().length;
    await card.locator('button.track').click();
    await card.locator('button.track', { hasText: 'Tracked' }).waitFor();
    const pill = page.getByRole('status').filter({ hasText: 'Tracked: “money”' });
    await pill.waitFor();
    assert.deepEqual(acts(mark), [{ id: 'better:money', action: 'trackCard' }]);

    // Not now: the row leaves at once; its notice offers undo, which brings it back.
    mark = sent().length;
    await row.getByRole('button', { name: 'Show the Details' }).click();
    await row.getByRole('button', { name: 'Not Now' }).click();
    await row.waitFor({ state: 'detached' });
    await page.getByRole('status').filter({ hasText: 'Hidden for 14 days.' }).waitFor();
    await shot(page, 'todo-notice');
    await page.getByRole('button', { name: 'Undo' }).click();
    await page.locator('[data-row="near:budget"]').waitFor();
    assert.deepEqual(acts(mark).map((p) => p.action), ['toggle', 'notNow', 'undo']);

    // The hidden note and the other store's link.
    mark = sent().length;
    await page.getByRole('button', { name: 'Show Them Again' }).click();
    await page.getByText('1 step hidden until Mar 21').waitFor({ state: 'detached' });
    assert.deepEqual(acts(mark), [{ action: 'showHidden' }]);
    mark = sent().length;
    await page.getByRole('button', { name: '2 more on Google Play' }).click();
    await until(() => sent().slice(mark).some((c) => c.method === 'stepsStore'));
    assert.deepEqual(sent().slice(mark).filter((c) => c.method === 'stepsStore').map((c) => c.params), [{ store: 'android' }]);
    await shot(page, 'todo-page');
  } finally {
    await page.close();
    await relay.stop();
  }
});

test('a row’s Prepare lands on Write Your Listing with the step’s change in it', async () => {
  const { relay, page } = await opened((p) => p.locator('.steps').getByRole('button', { name: 'See all' }).click());
  try {
    const row = page.locator('[data-row="near:budget"]');
    await row.locator('.head').click();
    const mark = sent().length;
    await row.getByRole('button', { name: 'Prepare', exact: true }).click();
    await page.locator('h1', { hasText: 'Write Your Listing' }).waitFor();
    assert.deepEqual(acts(mark), [{ id: 'near:budget', action: 'prepare' }]);
    await page.getByText('Prepared from To Do').waitFor();
    assert.equal(await page.locator('.todo-screen').count(), 0);
    assert.equal(await page.locator('.content > .waiting').count(), 0); // not the root's spinner
  } finally {
    await page.close();
    await relay.stop();
  }
});

test('a card’s meters: the needle and the middle of yours on a scale, the band when there is no value', async () => {
  const { relay, page } = await opened((p) => p.locator('.steps').getByRole('button', { name: 'See all' }).click());
  try {
    const card = page.locator('[data-card="better:money"]');
    const popularity = card.getByRole('img', { name: 'Popularity: 42, estimated. Your keywords’ middle: 35.' });
    await popularity.waitFor();
    const box = async (locator) => locator.evaluate((e) => {
      const r = e.getBoundingClientRect();
      const s = e.closest('.scale').getBoundingClientRect();
      return { left: r.left - s.left, width: r.width, scale: s.width, visible: getComputedStyle(e).visibility !== 'hidden' };
    });
    const at = (x, W) => 1 + (x / 100) * (W - 2);
    const needle = await box(popularity.locator('.needle'));
    assert.ok(Math.abs(needle.left - (at(42, needle.scale) - 1)) < 0.6, JSON.stringify(needle));
    assert.equal(await popularity.locator('.value').textContent(), '42');
    assert.equal(await popularity.locator('.label.reference').textContent(), 'yours: 35');
    const tick = await box(popularity.locator('.reference-tick'));
    assert.ok(Math.abs(tick.left - (at(35.4, tick.scale) - 0.75)) < 0.6, JSON.stringify(tick));
    assert.equal(await popularity.locator('.quarter').count(), 5);
    assert.deepEqual(await Promise.all((await popularity.locator('.label.end').all()).map(async (l) => (await box(l)).visible)), [true, true]);

    const difficulty = card.getByRole('img', { name: 'Difficulty: too few review counts in its top 10.' });
    assert.equal(await difficulty.locator('.needle').count(), 0);
    assert.equal(await difficulty.locator('svg.band pattern').count(), 1);
    assert.equal(await difficulty.locator('.absent').textContent(), 'too few review counts in its top 10');

    // France: the middle of yours sits near the start, so its label covers the 0, whose place stays.
    await card.getByRole('button', { name: 'France' }).click();
    const french = card.getByRole('img', { name: 'Popularity: 12. Your keywords’ middle: 3.' });
    await french.waitFor();
    // The needle glides to 12: wait for it to arrive rather than for a time.
    const arrived = await page.waitForFunction((expected) => {
      const n = document.querySelector('[data-card="better:money"] .needle');
      const s = n?.closest('.scale');
      if (!n || !s) return false;
      const W = s.getBoundingClientRect().width;
      return Math.abs(n.getBoundingClientRect().left - s.getBoundingClientRect().left - (1 + (expected / 100) * (W - 2) - 1)) < 0.6;
    }, 12, { timeout: waitLimit }).catch(async () => assert.fail(JSON.stringify(await box(french.locator('.needle')))));
    assert.ok(arrived);
    assert.equal(await french.locator('.value').textContent(), '12');
    const [zero, hundred] = await Promise.all((await french.locator('.label.end').all()).map(box));
    assert.equal(zero.visible, false);
    assert.equal(hundred.visible, true);
    assert.equal(await french.locator('.label.reference').textContent(), 'yours: 3');
  } finally {
    await page.close();
    await relay.stop();
  }
});

// Notes every transition that starts on a card's underline, from the page's first script on.
const notingSlides = () => {
  window.slides = [];
  window.addEventListener('transitionrun', (e) => { if (e.target.classList?.contains('underline')) window.slides.push(e.propertyName); }, true);
};

for (const reducedMotion of ['no-preference', 'reduce']) {
  test(`a card’s underline lies under the shown country, follows it and its row, and never slides into its first place (${reducedMotion})`, async () => {
    const { relay, page } = await opened((p) => p.locator('.steps').getByRole('button', { name: 'See all' }).click(), { reducedMotion, init: notingSlides });
    try {
      const card = page.locator('[data-card="better:money"]');
      // The underline against the pressed country's button: 0 when it lies exactly under it.
      const offsets = () => {
        const c = document.querySelector('[data-card="better:money"]');
        const line = c?.querySelector('.underline')?.getBoundingClientRect();
        const button = c?.querySelector('button.country[aria-pressed="true"]');
        if (!line || !button) return null;
        const shown = button.getBoundingClientRect();
        const off = (a, b) => Math.round(Math.abs(a - b) * 4) / 4;
        return { country: button.textContent, left: off(line.left, shown.left), width: off(line.width, shown.width), bottom: off(line.bottom, shown.bottom), height: line.height };
      };
      const under = async (country) => {
        const expected = { country, left: 0, width: 0, bottom: 0, height: 1.5 };
        const arrived = await page.waitForFunction(([measure, want]) => JSON.stringify((0, eval)(measure)()) === want,
          [`(${offsets})`, JSON.stringify(expected)]).then(() => true, () => false);
        assert.ok(arrived, JSON.stringify(await page.evaluate((measure) => (0, eval)(measure)(), `(${offsets})`)));
      };
      await under('United States');
      // Two frames on, the motion is on where it may be: the first placement did not slide.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      assert.deepEqual(await page.evaluate(() => window.slides), []);
      assert.equal(await card.locator('.underline').evaluate((n) => getComputedStyle(n).transitionDuration), reducedMotion === 'reduce' ? '0s' : '0.38s, 0.38s');

      await card.getByRole('button', { name: 'France' }).click();
      await under('France');
      const slid = await page.evaluate(() => [...new Set(window.slides)].sort());
      assert.deepEqual(slid, reducedMotion === 'reduce' ? [] : ['left', 'width']);

      // The row changes size: the country before the shown one grows, and the line follows.
      await card.getByRole('button', { name: 'United States' }).evaluate((b) => { b.style.paddingRight = '40px'; });
      await under('France');
    } finally {
      await page.close();
      await relay.stop();
    }
  });
}

const shot = (page, name) => page.screenshot({ path: join(artifacts, name + '.png') });
