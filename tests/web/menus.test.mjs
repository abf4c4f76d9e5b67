// The page's popovers over the stand-in server: the overview's and the keyword table's country
// menus are one menu (the same entries, frame and closing), and the launch plan's editors close the
// way every popover of the page does.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, launchBrowser, requestsIn, scratch, standinFlow, standinServer, startRelay, test, until } from './harness.mjs';

const work = scratch('keldra-menus-');
const relays = [];
let browser;

before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await Promise.all(relays.map((r) => r.stop()));
});

// Where each country menu is: the page the stand-in starts on, what shows once it is drawn, the
// button that opens the menu and the request a choice is sent as.
const places = [
  { start: 'overview', drawn: '.overview h1', opener: (page) => page.getByRole('button', { name: 'Choose a country' }), method: 'overviewChoose' },
  { start: 'keywords', drawn: '.keywords h1', opener: (page) => page.locator('.controls button[aria-expanded]').first(), method: 'keywordsChoose' },
];

/** The look of an open menu's frame and of its first entry. */
const look = (menu) => menu.evaluate((node) => {
  const frame = getComputedStyle(node);
  const entry = getComputedStyle(node.querySelector('button'));
  return { padding: frame.padding, radius: frame.borderRadius, shadow: frame.boxShadow, entry: entry.height, size: entry.fontSize };
});

/** Where an open menu lies against the button it opened from: the gap under it and its sides' offsets. */
async function placed(menu, opener) {
  const [m, b] = await Promise.all([menu.boundingBox(), opener.boundingBox()]);
  return { below: Math.round((m.y - (b.y + b.height)) * 2) / 2, left: Math.round(m.x - b.x), right: Math.round(m.x + m.width - (b.x + b.width)) };
}

describe('the country menu', () => {
  const looks = [];
  for (const place of places) {
    test(`on the ${place.start} page: radio entries, Escape and an outside press close it, the chosen entry asks nothing`, async () => {
      const calls = join(work, `calls-${place.start}`);
      const relay = await startRelay(standinServer(work), { STANDIN_PAGE: place.start, STANDIN_CALLS: calls });
      relays.push(relay);
      const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, reducedMotion: 'reduce' });
      await page.goto(relay.address);
      await page.locator(place.drawn).waitFor();
      const menu = page.getByRole('menu');

      await place.opener(page).click();
      assert.deepEqual(await page.getByRole('menuitemradio').allTextContents(), ['All countries', '🇺🇸  United States', '🇬🇧  United Kingdom', '🇫🇷  France']);
      assert.equal(await page.locator('[role=menuitemradio][aria-checked=true]').textContent(), 'All countries');
      looks.push(await look(menu));
      const { below, left } = await placed(menu, place.opener(page));
      assert.deepEqual({ below, left }, { below: 4, left: 0 });
      // As many countries as a store has: the menu stops at 420px and scrolls, its entries keep their height.
      const long = await menu.evaluate((node) => {
        const entry = node.querySelector('[role=menuitemradio]:last-child');
        for (let i = 0; i < 60; i++) node.append(entry.cloneNode(true));
        const sizes = { height: node.getBoundingClientRect().height, scrolls: node.scrollHeight > node.clientHeight, entry: node.lastElementChild.getBoundingClientRect().height, rule: node.querySelector('.divider').getBoundingClientRect().height };
        for (let i = 0; i < 60; i++) node.lastElementChild.remove();
        return sizes;
      });
      assert.deepEqual(long, { height: 420, scrolls: true, entry: 24, rule: 1 });
      await page.keyboard.press('Escape');
      await menu.waitFor({ state: 'detached' });

      await place.opener(page).click();
      await page.locator(place.drawn).click(); // outside the menu
      await menu.waitFor({ state: 'detached' });

      const mark = requestsIn(calls).length;
      await place.opener(page).click();
      await page.getByRole('menuitemradio', { name: 'All countries' }).click(); // already chosen
      await menu.waitFor({ state: 'detached' });
      await place.opener(page).click();
      await page.getByRole('menuitemradio', { name: /France/ }).click();
      const chosen = () => requestsIn(calls).slice(mark).filter((c) => c.method === place.method && 'country' in c.params).map((c) => c.params.country);
      await until(() => chosen().length > 0);
      assert.deepEqual(chosen(), ['fr']);
      await page.close();
    });
  }
  test('draws one frame and one entry in both places', () => {
    assert.equal(looks.length, places.length);
    assert.deepEqual(looks[1], looks[0]);
  });
});

test('the export menu opens 4px under its button, right-aligned with it', async () => {
  const relay = await startRelay(standinServer(work), { STANDIN_PAGE: 'keywords' });
  relays.push(relay);
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, reducedMotion: 'reduce' });
  await page.goto(relay.address);
  await page.locator('.keywords h1').waitFor();
  const opener = page.getByRole('button', { name: 'Export' });
  await opener.click();
  const { below, right } = await placed(page.getByRole('menu'), opener);
  assert.deepEqual({ below, right }, { below: 4, right: 0 });
  await page.close();
});

describe('the launch plan', () => {
  const flow = standinFlow('menus-plan', 'STANDIN_IDEAS');
  test('closes the brief editor on Escape and keeps it open while pressed inside', async () => {
    const page = await flow.open('launchPlan', 'light', { reducedMotion: 'reduce' });
    await page.locator('.launch h1', { hasText: 'Habit Loop' }).waitFor();
    const editor = page.locator('.brief-editor');
    await page.getByRole('button', { name: 'Edit' }).click();
    await editor.locator('textarea').waitFor();
    await editor.locator('.eyebrow').click();
    await editor.locator('textarea').press('x');
    assert.equal(await editor.count(), 1);
    await page.keyboard.press('Escape');
    await editor.waitFor({ state: 'detached' });
    await page.close();
  });
});
