// The page's own look over the stand-in's app pages (standin-views.mjs), in a real browser: its
// tooltips (themed, gone when the page changes), the rank chart's day labels over a long period,
// the sidebar's highlight under reduced motion, and the sections that come in one after another.
// Screenshots in $KELDRA_WEB_ARTIFACTS.
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, settled, standinServer, startRelay } from './harness.mjs';

const work = mkdtempSync(join(tmpdir(), 'keldra-look-'));
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? work;
// Each test has a stand-in of its own, starting on the overview: the stand-in follows the pages.
const relays = [];
let browser;

before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await Promise.all(relays.map((r) => r.stop()));
});

async function open(scheme, options = {}) {
  const relay = await startRelay(standinServer(work), { STANDIN_PAGE: 'overview' });
  relays.push(relay);
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme, ...options });
  await page.goto(relay.address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  await settled(page);
  return page;
}
const tooltip = (page) => page.getByRole('tooltip');
// The keyword page of "money manager" in the United States, from the overview.
async function openMoneyManager(page) {
  await page.locator('.countries .country', { hasText: 'United States' }).click();
  await page.locator('.market .row', { hasText: 'money manager' }).click();
  await page.locator('.keyword h1', { hasText: 'money manager' }).waitFor();
}

test('no element asks for a system tooltip; the page\'s own shows in dark colours and goes when a click changes the page', async () => {
  const page = await open('dark');
  assert.equal(await page.locator('[title]').count(), 0);
  assert.equal(await page.locator('svg title').count(), 0);

  const row = page.locator('.countries .country', { hasText: 'United Kingdom' });
  // Scrolled to first: a scroll rightly puts a tip away, and the row sits below the fold.
  await row.scrollIntoViewIfNeeded();
  await settled(page);
  await hoverForTip(page, row, 'Open United Kingdom');
  const colours = await tooltip(page).evaluate((n) => [getComputedStyle(n).backgroundColor, getComputedStyle(n).color]);
  assert.deepEqual(colours, ['rgb(24, 28, 33)', 'rgb(236, 239, 241)']); // --surface and --ink of the dark theme
  assert.equal(await row.getAttribute('aria-describedby'), await tooltip(page).getAttribute('id'));
  // Under the row, not over it.
  const [r, t] = await Promise.all([row.boundingBox(), tooltip(page).boundingBox()]);
  assert.ok(t.y >= r.y + r.height);

  await row.click();
  await page.locator('.market h1', { hasText: 'United Kingdom' }).waitFor();
  assert.equal(await tooltip(page).count(), 0);
  await settled(page);
  assert.equal(await tooltip(page).count(), 0);
  assert.equal(await page.locator('.countries .country[aria-describedby]').count(), 0);

  // The new page's own tips show as the pointer moves on to them.
  await page.locator('.market .gauge').first().hover();
  await tooltip(page).waitFor();
  await settled(page);
  await page.screenshot({ path: join(artifacts, 'tooltip-dark-after-navigation.png') });
  await page.close();
});

// Hovers `target` until its tooltip shows: a view arriving under the pointer rightly takes a tip away,
// and on a loaded machine one can land between the hover and the tip's delay.
async function hoverForTip(page, target, text) {
  for (let attempt = 0; ; attempt++) {
    await page.mouse.move(0, 0);
    await target.hover();
    try {
      await tooltip(page).filter({ hasText: text }).waitFor({ timeout: 5000 });
      return;
    } catch (e) {
      if (attempt === 3) throw e;
    }
  }
}

test('a tooltip goes with a key, and when the page changes under a still pointer', async () => {
  const page = await open('light');
  await hoverForTip(page, page.locator('.countries .country', { hasText: 'France' }), 'Open France');
  await page.keyboard.press('Shift');
  await tooltip(page).waitFor({ state: 'detached' });

  await hoverForTip(page, page.locator('.countries .country', { hasText: 'United States' }), 'Open United States');
  // What a view arriving does: the rows move away from under the pointer, no input at all.
  await page.locator('.countries').evaluate((n) => n.before(Object.assign(document.createElement('div'), { style: 'height: 120px' })));
  await tooltip(page).waitFor({ state: 'detached' });
  await page.close();
});

test('the rank chart over ten years draws day labels that never overlap', async () => {
  const page = await open('light');
  await openMoneyManager(page);
  await page.getByRole('radio', { name: 'All' }).click();
  await page.getByRole('radio', { name: 'All', checked: true }).waitFor();
  await page.evaluate(() => document.fonts.ready);
  const boxes = await page.locator('.chart .day-label').evaluateAll((nodes) => nodes.map((n) => {
    const b = n.getBoundingClientRect();
    return { text: n.textContent, left: b.left, right: b.right };
  }));
  assert.ok(boxes.length >= 3, JSON.stringify(boxes));
  boxes.forEach((b, i) => i > 0 && assert.ok(b.left >= boxes[i - 1].right + 4, `${boxes[i - 1].text} runs into ${b.text}`));
  const chart = await page.locator('.keyword .chart svg').boundingBox();
  assert.ok(boxes.at(-1).right <= chart.x + chart.width);
  assert.ok(boxes.every((b) => b.text.startsWith('Jan ')), JSON.stringify(boxes)); // quarters thinned to years
  await page.locator('.keyword .chart').scrollIntoViewIfNeeded();
  await settled(page);
  await page.screenshot({ path: join(artifacts, 'keyword-chart-ten-years.png') });
  await page.close();
});

test('a keyword\'s sections come in one after another, each delay its own and not handed down', async () => {
  const page = await open('light');
  await openMoneyManager(page);
  // The delay is set on each section drawn anew at every opening; were it inherited, the web
  // process would keep a new set of its descendants' styles at each opening.
  const sections = await page.locator('.keyword .reveal').evaluateAll((nodes) => nodes.map((n) => {
    const inside = n.querySelector('*');
    return {
      set: n.style.getPropertyValue('--delay'),
      delay: getComputedStyle(n).animationDelay,
      inside: inside ? getComputedStyle(inside).getPropertyValue('--delay') : '0s',
    };
  }));
  assert.ok(sections.length >= 4, JSON.stringify(sections));
  for (const section of sections) {
    assert.ok(Math.abs(parseFloat(section.delay) - parseFloat(section.set)) < 1e-3, JSON.stringify(section));
    assert.equal(section.inside, '0s', JSON.stringify(section)); // the property's own start, not the section's
  }
  assert.ok(new Set(sections.map((s) => s.delay)).size >= 3, JSON.stringify(sections));
  await page.close();
});

// The first-run flow's app step and the ideas page head their pages with eyebrows that reveal first,
// with no delay of their own.
for (const [variable, start, drawn] of [['STANDIN_ONBOARDING', 'app', 'h1'], ['STANDIN_IDEAS', 'ideas', '.ideas h1']]) {
  test(`a section that sets no delay of its own reveals at once (${start})`, async () => {
    const startFile = join(mkdtempSync(join(work, 'start-')), 'start');
    writeFileSync(startFile, start);
    const relay = await startRelay(standinServer(work), { [variable]: startFile });
    relays.push(relay);
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(relay.address);
    await page.locator(drawn).waitFor();
    const undelayed = await page.locator('.reveal').evaluateAll((nodes) => nodes
      .filter((n) => n.style.getPropertyValue('--delay') === '')
      .map((n) => ({ text: n.textContent.trim().slice(0, 40), name: getComputedStyle(n).animationName, delay: getComputedStyle(n).animationDelay })));
    assert.ok(undelayed.length >= 1, 'no section without a delay of its own');
    for (const section of undelayed) assert.deepEqual(section, { ...section, name: 'reveal', delay: '0s' });
    await page.close();
  });
}

test('under reduced motion the sidebar\'s highlight moves without gliding', async () => {
  const page = await open('light', { reducedMotion: 'reduce' });
  const tab = page.locator('.sidebar .tab');
  await page.locator('.sidebar .row[data-item="keywords"]').click();
  const moving = await tab.evaluate((n) => n.getAnimations().map((a) => a.transitionProperty ?? a.animationName));
  assert.deepEqual(moving, []);
  const [t, r] = await Promise.all([tab.boundingBox(), page.locator('.sidebar .row[data-item="keywords"]').boundingBox()]);
  assert.equal(Math.round(t.y), Math.round(r.y));
  await page.close();
});
