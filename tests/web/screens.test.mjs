// The app's screens in a real browser against the stand-in showing an app: the overview with its
// charts, the keyword table and grid, a keyword, a market and a name watch, in light and dark.
// Clicks go through the server's requests (checked in what the stand-in was asked), and each
// screen is saved as a screenshot in $KELDRA_WEB_ARTIFACTS.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, exactly, launchBrowser, needleHeads, requestsIn, root, scratch, startRelay, still, test, until, wholeLines } from './harness.mjs';

const work = scratch('keldra-screens-');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? work;
const log = join(work, 'asked');
const calls = join(work, 'calls');
const server = join(work, 'server');
writeFileSync(server, `#!/bin/sh\nexec node ${join(root, 'tests/web/standin-server.mjs')}\n`, { mode: 0o700 });

let relay, browser, address;

before(async () => {
  relay = await startRelay(server, { STANDIN_LOG: log, STANDIN_CALLS: calls, STANDIN_PAGE: 'overview' });
  address = relay.address;
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await relay?.stop();
});

const asked = () => wholeLines(log);
// What was asked since a mark, so that the tests sharing the log do not count each other's requests.
const since = (mark) => asked().slice(mark);
/** The parameters of every request of a method since a mark, as the stand-in received them. */
const paramsOf = (method, mark) => requestsIn(calls).slice(mark)
  .filter((c) => c.method === method).map((c) => c.params);

async function open(scheme) {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme });
  await page.goto(address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  return page;
}
const shot = (page, name) => page.screenshot({ path: join(artifacts, name + '.png') });

for (const scheme of ['light', 'dark']) {
  test(`the overview draws its rank scale, top-ten, rating and category charts (${scheme})`, async () => {
    const page = await open(scheme);
    await page.locator('.ruler .needles[data-needles]').waitFor({ state: 'attached' });
    assert.equal(await page.locator('.ruler .needles').getAttribute('data-needles'), '13');
    await page.locator('.top-ten svg path').first().waitFor();
    await page.locator('.rating .canvas').waitFor();
    await page.locator('.category .canvas').waitFor();
    await still(page); // the entrance settles
    await shot(page, `overview-${scheme}`);
    await page.mouse.move(800, 600);
    await page.mouse.wheel(0, 900);
    await still(page);
    await shot(page, `overview-lower-${scheme}`);
    await page.close();
  });
}

for (const scheme of ['light', 'dark']) {
  test(`the keyword table in list and grid layouts (${scheme})`, async () => {
    const page = await open(scheme);
    const mark = asked().length;
    await page.getByRole('button', { name: /See all keywords/ }).click();
    await page.locator('.keywords h1', { hasText: 'Keywords' }).waitFor();
    assert.ok(since(mark).includes('openKeywords'));
    assert.equal(await page.locator('.table .row').count(), 39);
    await shot(page, `keywords-list-${scheme}`);
    await page.getByRole('textbox', { name: 'Search keywords' }).pressSequentially('bud', { delay: 20 });
    await until(() => since(mark).filter((m) => m === 'keywordsChoose').length === 3);
    await exactly(page.locator('.table .row'), 6);
    assert.equal(await page.locator('.table .row').count(), 6); // budget planner and family budget, 3 countries each
    await page.getByRole('textbox', { name: 'Search keywords' }).fill('');
    await exactly(page.locator('.table .row'), 39);
    await page.getByRole('button', { name: 'By country' }).click();
    await page.locator('.grid .grid-line').nth(5).waitFor();
    await still(page);
    await shot(page, `keywords-grid-${scheme}`);
    assert.equal(await page.evaluate(() => localStorage.getItem('keywords.layout')), 'grid');
    await page.getByRole('button', { name: 'As a list' }).click();
    const opened = since(mark).filter((m) => m === 'openKeyword').length;
    await page.locator('.table .row', { hasText: 'savings goal' }).first().click();
    await page.locator('.keyword h1', { hasText: 'savings goal' }).waitFor();
    assert.equal(since(mark).filter((m) => m === 'openKeyword').length, opened + 1);
    await page.close();
  });
}

/** Clicks the needle of a keyword on the rank scale: the pointer over its head. */
async function clickNeedle(page, index) {
  const head = (await needleHeads(page))[index];
  await page.mouse.move(head.x, head.y);
  await page.locator('.ruler .bubble').waitFor();
  await page.mouse.down();
  await page.mouse.up();
}

for (const scheme of ['light', 'dark']) {
  test(`a needle opens its keyword's page over the overview (${scheme})`, async () => {
    const page = await open(scheme);
    const mark = asked().length;
    await page.locator('.ruler .needles[data-heads]:not(.rising)').waitFor({ state: 'attached' }); // the needles have risen
    assert.equal((await needleHeads(page)).length, 13);
    // the drawing order puts the app's own needles last; the fourth drawn is "spending log" (id 103)
    await clickNeedle(page, 0);
    await page.locator('.keyword h1').waitFor();
    const opened = since(mark).filter((m) => m === 'openKeyword');
    assert.equal(opened.length, 1);
    assert.equal(await page.locator('.keyword h1').textContent(), 'spending log');
    assert.deepEqual(paramsOf('openKeyword', mark), [{ id: 109 }]);
    assert.equal(await page.locator('.overview-scroll').getAttribute('aria-hidden'), 'true');
    await still(page);
    await shot(page, `keyword-${scheme}`);

    await page.getByRole('radio', { name: '90 days' }).click();
    await until(() => since(mark).includes('keywordDays'));
    assert.deepEqual(paramsOf('keywordDays', mark), [{ days: 90 }]);
    await page.getByText('Last 90 days').waitFor();
    await page.getByRole('textbox', { name: 'Notes' }).fill('Peaks in January and September.');
    await page.getByRole('button', { name: 'Save' }).click();
    await page.locator('.notes .saved', { hasText: 'Saved' }).waitFor();
    await page.getByRole('textbox', { name: 'New tag' }).fill('  long   tail ');
    await page.locator('.notes button.add').click();
    await until(() => paramsOf('tagAdd', mark).length === 1);
    assert.deepEqual(paramsOf('tagAdd', mark), [{ concept: 503, tag: '  long   tail ' }]); // sent as typed
    assert.deepEqual(paramsOf('noteSave', mark), [{ concept: 503, text: 'Peaks in January and September.' }]);
    await page.getByRole('button', { name: 'Remove long   tail' }).or(page.getByRole('button', { name: 'Remove long tail' })).first().waitFor();
    await page.close();
  });
}

for (const scheme of ['light', 'dark']) {
  test(`a country row opens its market, and a market row its keyword (${scheme})`, async () => {
    const page = await open(scheme);
    const mark = asked().length;
    await page.locator('.countries .country', { hasText: 'United Kingdom' }).click();
    await page.locator('.market h1', { hasText: 'United Kingdom' }).waitFor();
    assert.deepEqual(paramsOf('openCountry', mark), [{ country: 'gb' }]);
    assert.equal(await page.locator('.market .row').count(), 13);
    await still(page);
    await shot(page, `market-${scheme}`);
    await page.locator('.market .row', { hasText: 'money manager' }).click();
    await page.locator('.keyword h1', { hasText: 'money manager' }).waitFor();
    assert.deepEqual(paramsOf('openKeyword', mark), [{ id: 107 }]);
    await page.close();
  });
}

for (const scheme of ['light', 'dark']) {
  test(`a watch item opens the name watch; Escape goes back (${scheme})`, async () => {
    const page = await open(scheme);
    const mark = asked().length;
    await page.locator('.panel.watch .row-button', { hasText: 'shows up when people search' }).click();
    await page.locator('.name-watch h1', { hasText: 'Budget Bee' }).waitFor();
    assert.ok(since(mark).includes('openNameWatch'));
    assert.equal(await page.locator('.strip').count(), 2);
    // One way back, the toolbar's, as on the other pages drawn over the overview.
    await page.locator('.toolbar button', { hasText: 'Back' }).waitFor();
    assert.equal(await page.locator('main button', { hasText: /Back|Overview/ }).count(), 1);
    await still(page); // the lines are drawn in
    await shot(page, `name-watch-${scheme}`);
    await page.locator('.name-watch .chart').scrollIntoViewIfNeeded();
    await still(page); // the toolbar's backdrop fades in over the scrolled page
    await shot(page, `name-watch-chart-${scheme}`);
    await page.getByRole('radio', { name: 'United States' }).click();
    assert.equal(await page.getByRole('radio', { name: 'United States' }).getAttribute('aria-checked'), 'true');
    await page.getByRole('button', { name: /Follow Budget Bee/ }).click();
    await page.locator('.name-watch .actions .following', { hasText: 'Following' }).waitFor();
    await page.keyboard.press('Escape');
    await page.locator('.overview-scroll:not(.under)').waitFor();
    assert.ok(since(mark).includes('back'));
    await page.close();
  });
}

test('the overview under reduced motion, its span and country choices', async () => {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: 'light', reducedMotion: 'reduce' });
  await page.goto(address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  await page.locator('.ruler .needles[data-needles]').waitFor({ state: 'attached' });
  assert.equal(await page.locator('.ruler .needles.rising').count(), 0);
  // the top-ten chart is drawn whole at once: its reveal clip spans the plot
  const clip = await page.locator('clipPath[id^="daily-drawn-"] rect').getAttribute('width');
  const plot = await page.locator('.top-ten .chart').evaluate((n) => n.clientWidth - 6 - 30);
  assert.equal(Number(clip), 30 + plot + 1);

  const mark = asked().length;
  await page.getByRole('radio', { name: '30 days' }).click(); // already chosen: nothing is sent
  await page.getByRole('radio', { name: '90 days' }).click();
  await until(() => since(mark).includes('overviewChoose'));
  await page.getByRole('button', { name: 'Choose a country' }).click();
  await page.getByRole('menuitemradio', { name: 'All countries' }).click(); // already chosen
  await page.getByRole('button', { name: 'Choose a country' }).click();
  await page.getByRole('menuitemradio', { name: 'France' }).click();
  await until(() => paramsOf('overviewChoose', mark).length === 2);
  assert.deepEqual(paramsOf('overviewChoose', mark), [{ span: 90 }, { country: 'fr' }]);
  await page.close();
});

test('the overview in a narrow window lays its rows in one column', async () => {
  const page = await browser.newPage({ viewport: { width: 1000, height: 900 }, colorScheme: 'light' });
  await page.goto(address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  assert.equal(await page.locator('.columns.wide').count(), 0);
  const [rating, topTen] = await Promise.all([page.locator('.panel.rating').boundingBox(), page.locator('.panel.top-ten').boundingBox()]);
  assert.ok(rating.y > topTen.y + topTen.height - 1);
  await still(page);
  await shot(page, 'overview-narrow');
  await page.close();
});

test('the charts read out the hovered day, and the unranked block and segment cells open the table', async () => {
  const page = await open('light');
  const mark = asked().length;
  const chart = await page.locator('.top-ten .chart').boundingBox();
  await page.mouse.move(chart.x + 30 + (chart.width - 36) * 0.02, chart.y + 100); // the first day
  await page.locator('.top-ten .bubble', { hasText: 'Nov 19' }).waitFor();
  assert.match(await page.locator('.top-ten .bubble').textContent(), /in the top 10/);
  const rating = await page.locator('.rating .canvas').boundingBox();
  await page.mouse.move(rating.x + rating.width - 3, rating.y + 60); // past the last point, within 2 %
  await page.locator('.rating .bubble', { hasText: 'Day 30' }).waitFor();
  await shot(page, 'overview-hover');

  const ruler = await page.locator('.ruler').boundingBox();
  await page.mouse.move(ruler.x + ruler.width - 20, ruler.y + 80);
  await page.locator('.ruler .bubble', { hasText: 'pay day · United States' }).waitFor();
  await page.mouse.down();
  await page.mouse.up();
  await page.locator('.keywords h1').waitFor();
  assert.deepEqual(paramsOf('openSegment', mark), [{ segment: 'notRanked', country: '' }]);
  await page.close();
});
