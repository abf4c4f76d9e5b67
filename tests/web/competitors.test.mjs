// The competitors page, a competitor's history sheet and the competitor keywords sheet in a real
// browser, against the stand-in showing the competitors page (standin-competitors.mjs). Each
// control's request is checked in what the stand-in was asked, and each state is saved as a
// screenshot in $KELDRA_WEB_ARTIFACTS, light and dark.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { settled, shotWindow, standinFlow, test, until } from './harness.mjs';
import { served } from './standin-requests.mjs';

const flow = standinFlow('competitors', 'STANDIN_COMPETITORS');
const { artifacts, paramsOf } = flow;
async function sent(method, mark, count = 1) {
  await until(() => paramsOf(method, mark).length >= count);
  return paramsOf(method, mark);
}
async function open(scheme) {
  const page = await flow.open('competitors', scheme);
  await page.locator('[data-page="competitors"] h1', { hasText: 'Competitors' }).waitFor();
  return page;
}
const shot = (page, name) => shotWindow(page, join(artifacts, `competitors-${name}.png`));
const shotSheet = async (page, name) => { await settled(page); await page.screenshot({ path: join(artifacts, `competitors-${name}.png`) }); };
const foundRow = (page, storeID) => page.locator(`.found-row[data-store-id="${storeID}"]`);

for (const scheme of ['light', 'dark']) {
  test(`the page, its folds, the follows and the follow run (${scheme})`, async () => {
    const page = await open(scheme);
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await page.locator('[data-page="competitors"] h1').waitFor();
    // Ten found apps and two change rows while folded.
    assert.equal(await page.locator('.found-row').count(), 10);
    assert.equal(await page.locator('.change-row').count(), 2);
    assert.equal(await page.locator('.change-row').first().locator('.more').textContent(), '+1');
    assert.equal(await page.locator('.history').count(), 2);
    await settled(page);
    await shot(page, `page-${scheme}`);

    const mark = flow.requests().length;
    await page.getByRole('button', { name: 'Show All 3' }).click();
    assert.equal(await page.locator('.change-row').count(), 3);
    assert.equal(await page.evaluate(() => localStorage.getItem('competitors.changes.showsAll')), '1');
    await page.getByRole('button', { name: 'Show 1 More' }).click();
    assert.equal(await page.locator('.found-row').count(), 11);
    assert.equal(await page.evaluate(() => localStorage.getItem('competitors.showsAll')), '1');

    // A found app not followed yet: adding, then following.
    await foundRow(page, '2000000003').getByRole('button', { name: 'Follow' }).click();
    assert.deepEqual(await sent('followFound', mark), [{ storeID: '2000000003' }]);
    await foundRow(page, '2000000003').locator('.following').waitFor();
    assert.equal(await foundRow(page, '2000000001').locator('.following').count(), 1);

    await foundRow(page, '2000000004').getByRole('button', { name: 'Their Keywords' }).click();
    assert.deepEqual(await sent('theirKeywordsOpen', mark), [{ storeID: '2000000004' }]);
    await page.locator('[data-sheet="theirKeywords"]').waitFor();
    await page.getByRole('button', { name: 'Done' }).click();
    await sent('theirKeywordsClose', mark);
    await page.locator('[data-sheet="theirKeywords"]').waitFor({ state: 'detached' });

    await page.getByRole('button', { name: 'Add by Link' }).click();
    await sent('addByLink', mark);

    await page.getByRole('button', { name: 'Follow the Top 5' }).click();
    assert.deepEqual(await sent('followAll', mark), [{ which: 'top' }]);
    await page.locator('.actions .working', { hasText: 'Adding 1 of 3…' }).waitFor();
    assert.equal(await foundRow(page, '2000000005').getByRole('button', { name: 'Follow' }).isDisabled(), true);
    await settled(page);
    await shot(page, `running-${scheme}`);
    await page.getByRole('button', { name: 'Stop' }).click();
    await sent('stopFollow', mark);
    await page.getByRole('button', { name: 'Follow All 9' }).click();
    assert.deepEqual((await sent('followAll', mark, 2))[1], { which: 'all' });
    await page.getByRole('button', { name: 'Stop' }).click();
    await sent('stopFollow', mark, 2);
    // Every request is a view the page asks for, or one the server serves for these controls.
    const unknown = flow.requests().slice(mark).map((r) => r.method).filter((m) => !served.has(m));
    assert.deepEqual(unknown, []);
    await page.close();
  });

  test(`a change row and a history button open the history sheet (${scheme})`, async () => {
    const page = await open(scheme);
    const mark = flow.requests().length;
    await page.locator('.change-row').first().click();
    assert.deepEqual(await sent('rivalHistory', mark), [{ storeID: '2000000001' }]);
    const sheet = page.getByRole('dialog', { name: 'Budget Bee' });
    await sheet.waitFor();
    assert.equal(await sheet.locator('.day').count(), 2);
    await shotSheet(page, `history-${scheme}`);
    await page.keyboard.press('Escape');
    await sheet.waitFor({ state: 'detached' });

    await page.locator('.history', { hasText: 'Coin Jar' }).click();
    assert.deepEqual((await sent('rivalHistory', mark, 2))[1], { storeID: '2000000002' });
    await page.getByRole('dialog', { name: 'Coin Jar' }).waitFor();
    await page.locator('.scrim').click({ position: { x: 5, y: 5 } });
    await page.getByRole('dialog', { name: 'Coin Jar' }).waitFor({ state: 'detached' });
    await page.locator('.history', { hasText: 'Budget Bee' }).click();
    await page.getByRole('dialog', { name: 'Budget Bee' }).getByRole('button', { name: 'Done' }).click();
    await page.getByRole('dialog', { name: 'Budget Bee' }).waitFor({ state: 'detached' });
    await page.close();
  });

  test(`the keyword sheet: country, search, stop and track (${scheme})`, async () => {
    const page = await open(scheme);
    const mark = flow.requests().length;
    await foundRow(page, '2000000001').getByRole('button', { name: 'Their Keywords' }).click();
    const sheet = page.locator('[data-sheet="theirKeywords"]');
    await sheet.waitFor();
    await sheet.getByText('Nothing searched yet', { exact: false }).waitFor();
    await shotSheet(page, `keywords-empty-${scheme}`);

    await sheet.getByRole('button', { name: 'Country' }).click();
    await sheet.getByRole('menuitem', { name: /United Kingdom/ }).click();
    assert.deepEqual(await sent('theirKeywordsCountry', mark), [{ country: 'gb' }]);

    await sheet.getByRole('button', { name: 'Find Their Keywords' }).click();
    await sent('theirKeywordsStart', mark);
    await sheet.locator('.working', { hasText: 'Searching 2 of 8…' }).waitFor();
    assert.equal(await sheet.getByRole('button', { name: 'Country' }).isDisabled(), true);
    assert.equal(await sheet.locator('.row').count(), 2);
    await shotSheet(page, `keywords-running-${scheme}`);
    await sheet.getByRole('button', { name: 'Stop' }).click();
    await sent('theirKeywordsStop', mark);
    await sheet.locator('.ending', { hasText: 'Stopped after 2 searches' }).waitFor();
    await sheet.getByRole('button', { name: 'Continue' }).waitFor();

    // Where a value and its word meet, they keep their separator.
    const popularity = await sheet.locator('.row .popularity', { hasText: 'estimate' }).first().innerText();
    assert.match(popularity, /^~\d+ · estimate$/);
    await sheet.locator('.row[data-row="budget planner"]').getByRole('button', { name: 'Track' }).click();
    assert.deepEqual(await sent('theirKeywordsTrack', mark), [{ id: 'budget planner' }]);
    await sheet.locator('.row[data-row="budget planner"] .tracked').waitFor();
    await shotSheet(page, `keywords-stopped-${scheme}`);
    await page.keyboard.press('Escape');
    await sent('theirKeywordsClose', mark);
    await sheet.waitFor({ state: 'detached' });
    await page.close();
  });
}

test('no sheet is drawn over the first-run flow, even one the server still has open', async () => {
  const page = await flow.open('firstRun', 'light');
  await page.locator('[data-page="competitors"] h1', { hasText: 'Competitors' }).waitFor();
  await foundRow(page, '2000000001').getByRole('button', { name: 'Their Keywords' }).click();
  const sheet = page.locator('[data-sheet="theirKeywords"]');
  await sheet.waitFor();
  await sheet.getByRole('button', { name: 'Find Their Keywords' }).click();
  await page.locator('.frame nav.scale').waitFor();
  await sheet.waitFor({ state: 'detached' });
  assert.equal(await page.getByRole('dialog').count(), 0);
  await page.close();
});

test('a sheet keeps the focus: Tab goes round its controls, Escape closes its menu before the sheet', async () => {
  const page = await open('light');
  const mark = flow.requests().length;
  await foundRow(page, '2000000001').getByRole('button', { name: 'Their Keywords' }).click();
  const sheet = page.getByRole('dialog', { name: 'Budget Bee' });
  await sheet.waitFor();
  // Focus moved into the sheet; Tab and Shift+Tab, however often, never leave it.
  const inside = () => page.evaluate(() => !!document.activeElement?.closest('[role="dialog"]'));
  assert.ok(await inside());
  const stops = await sheet.evaluate((n) => [...n.querySelectorAll('button:not([disabled])')].length);
  for (let i = 0; i < stops + 2; i++) {
    await page.keyboard.press('Tab');
    assert.ok(await inside(), `after ${i + 1} Tab`);
  }
  await sheet.getByRole('button', { name: 'Done' }).focus();
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Done');

  await sheet.getByRole('button', { name: 'Country' }).click();
  await sheet.getByRole('menu').waitFor();
  await page.keyboard.press('Escape');
  await sheet.getByRole('menu').waitFor({ state: 'detached' });
  assert.deepEqual(paramsOf('theirKeywordsClose', mark), []);
  await page.keyboard.press('Escape');
  await sent('theirKeywordsClose', mark);
  await sheet.waitFor({ state: 'detached' });
  await page.close();
});

test('the history sheet keeps the focus inside, closes on Enter and gives the focus back to its opener', async () => {
  const page = await open('light');
  const opener = page.locator('.history', { hasText: 'Coin Jar' });
  await opener.click();
  const sheet = page.getByRole('dialog', { name: 'Coin Jar' });
  await sheet.waitFor();
  const inside = () => page.evaluate(() => !!document.activeElement?.closest('[role="dialog"]'));
  assert.ok(await inside());
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press(i === 1 ? 'Shift+Tab' : 'Tab');
    assert.ok(await inside(), `after key ${i + 1}`);
  }
  await page.keyboard.press('Enter');
  await sheet.waitFor({ state: 'detached' });
  assert.equal(await opener.evaluate((n) => n === document.activeElement), true);
  await page.close();
});
