// The sizes the page draws its text at, read back from the browser at 1440 × 900 over the stand-in
// server: one element for each size a screen is drawn with, among them every half pixel and the
// titles and figures of 17, 19, 21, 22, 26, 28 and 42 px, so that a size moved to a neighbour shows;
// the frames and entries of the menus, whose sizes are part of the same design; and, in light and
// dark, the face of each heading, figure and label drawn in the display face, since a face named
// through a custom property no stylesheet defines falls back to the text face without a word.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, launchBrowser, root, scratch, serverHome, standinServer, startRelay, still, test } from './harness.mjs';

// The welcome step is the real server's, on an empty database; the reviews page with none read its
// own, on a seeded folder without store data.
const server = join(root, 'build/bin/quorvel-server');
const seeder = join(root, 'build/bin/keldra-seed');

const work = scratch('keldra-type-sizes-');
let browser;
const relays = [];
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await Promise.all(relays.map((r) => r.stop()));
});

// How each screen is reached: the stand-in's variable and start, what shows once it is drawn, and
// what the test does first (a sheet opened, a layout chosen, a bubble shown).
const screens = {
  'notice strip': { environment: {}, ready: '.strip-text' },
  keywords: { page: 'keywords', ready: '.keywords h1' },
  'keywords country menu': {
    page: 'keywords', ready: '.keywords h1',
    async then(page) {
      await page.locator('.keywords .controls button[aria-expanded]').first().click();
      await page.locator('.keywords [role="menu"]').waitFor();
    },
  },
  'export menu': {
    page: 'keywords', ready: '.keywords h1',
    async then(page) {
      await page.getByRole('button', { name: 'Export' }).click();
      await page.locator('.toolbar [role="menu"]').waitFor();
    },
  },
  'keywords by country': {
    page: 'keywords', ready: '.keywords h1',
    async then(page) {
      await page.getByRole('button', { name: 'By country' }).click();
      await page.locator('.grid .grid-line').nth(5).waitFor();
    },
  },
  overview: { page: 'overview', ready: '.overview h1' },
  keyword: { page: 'keyword', ready: '.keyword h1' },
  'keyword help bubble': {
    page: 'keyword', ready: '.keyword h1',
    async then(page) {
      await page.locator('.notes .help .mark').click();
      await page.locator('.help .bubble').waitFor();
    },
  },
  market: { page: 'market', ready: '.market h1' },
  'name watch': { page: 'nameWatch', ready: '.cards .card' },
  competitors: { variable: 'STANDIN_COMPETITORS', start: 'competitors', ready: 'main h1' },
  'competitor history sheet': {
    variable: 'STANDIN_COMPETITORS', start: 'competitors', ready: 'main h1',
    async then(page) {
      await page.locator('.change-row').first().click();
      await page.getByRole('dialog', { name: 'Budget Bee' }).waitFor();
    },
  },
  'competitor keywords sheet': {
    variable: 'STANDIN_COMPETITORS', start: 'competitors', ready: 'main h1',
    async then(page) {
      await page.locator('.found-row').first().getByRole('button', { name: 'Their Keywords' }).click();
      const sheet = page.locator('[data-sheet="theirKeywords"]');
      await sheet.getByRole('button', { name: 'Find Their Keywords' }).click();
      await sheet.locator('.row .position:not(.numeral)').first().waitFor();
    },
  },
  'first run: welcome': { real: true, ready: '.page[data-step="welcome"] .rank-line' },
  'first run: app': { variable: 'STANDIN_ONBOARDING', start: 'app', ready: 'h1' },
  'first run: countries': { variable: 'STANDIN_ONBOARDING', start: 'countries', ready: '.chosen-panel .per-keyword' },
  'first run: keywords': { variable: 'STANDIN_ONBOARDING', start: 'keywords', ready: '.searches' },
  'first run: competitors': { variable: 'STANDIN_ONBOARDING', start: 'competitors', ready: '.competitor-words .name' },
  'first run: measure': { variable: 'STANDIN_ONBOARDING', start: 'measure', ready: '.summary-row .figure' },
  settings: { variable: 'STANDIN_SETTINGS', start: 'settings', ready: '.settings h1' },
  'to do': { page: 'nextSteps', ready: '.todo-frame .legend' },
  traffic: { variable: 'STANDIN_REVIEWS', start: 'traffic', ready: 'td.figure' },
  ideas: { variable: 'STANDIN_IDEAS', start: 'ideas', ready: '.ideas h1' },
  'plan sheet': {
    variable: 'STANDIN_IDEAS', start: 'ideas', ready: '.ideas h1',
    async then(page) {
      await page.locator('.sidebar-column').getByText('Plan an app').click();
      await page.getByRole('dialog', { name: 'Plan an App' }).waitFor();
    },
  },
  'launch plan': { variable: 'STANDIN_IDEAS', start: 'launchPlan', ready: 'main h1' },
  'draft editor': { variable: 'STANDIN_PROPOSER', start: 'draft', ready: '.draft-editor .preview .phone' },
  proposer: { variable: 'STANDIN_PROPOSER', start: 'prepared', ready: '[data-column="proposal"] .chip' },
  reviews: { variable: 'STANDIN_REVIEWS', start: 'reviews', ready: 'article.card' },
  'reviews with none read': {
    real: 'seeded', ready: '.overview h1',
    async then(page) {
      await page.locator('.sidebar .row[data-item="reviews"]').click();
      await page.locator('.reviews .empty-glyph').waitFor();
    },
  },
  apps: { variable: 'STANDIN_APPS', start: 'apps', ready: '.apps-page h1' },
  'catalogue sheet': {
    variable: 'STANDIN_APPS', start: 'apps', ready: '.apps-page h1',
    async then(page) {
      await page.getByRole('button', { name: 'Add All Your Apps…' }).click();
      await page.getByRole('dialog', { name: 'All Your Apps' }).waitFor();
    },
  },
  'local words sheet': {
    page: 'keyword', environment: { STANDIN_LOCALWORDS: '1' }, ready: '.keyword h1',
    async then(page) {
      await page.getByRole('button', { name: 'Find local words' }).click();
      await page.locator('[data-sheet="localWords"] h2').waitFor();
    },
  },
};

// [screen, element, the size it is drawn at, and the property when it is not the font size]
const sizes = [
  ['notice strip', '.strip-text', '12.5px'],

  ['keywords', '.sidebar .row .title', '13.5px'],
  ['keywords', '.sidebar .row .glyph', '17px'],
  ['keywords', '.band .card .stage', '11.5px'],
  ['keywords', '.keywords .lead', '13.5px'],
  ['keywords', '.keywords .segment', '12.5px'],
  ['keywords', '.table .row .keyword', '13.5px'],
  ['keywords', '.table .row .country-name', '12.5px'],
  ['keywords', '.table .row .numeral.position', '17px'],
  ['keywords', '.table .row .c-popularity .word', '11.5px'],
  ['keywords', '.table .head-cell .sort', '11.5px'],
  ['keywords by country', '.grid .numeral.rank', '21px'],
  ['keywords country menu', '.keywords [role="menu"]', '220px', 'min-width'],
  ['keywords country menu', '.keywords [role="menu"]', '420px', 'max-height'],
  ['keywords country menu', '.keywords [role="menu"]', 'auto', 'overflow-y'],
  ['keywords country menu', '.keywords [role="menu"]', '5px', 'padding'],
  ['keywords country menu', '.keywords [role="menu"]', '10px', 'border-radius'],
  ['keywords country menu', '.keywords [role="menu"] .divider', '1px', 'height'],
  ['keywords country menu', '.keywords [role="menu"] .divider', '4px 10px', 'margin'],
  ['keywords country menu', '.keywords [role="menuitemradio"]:last-child', '24px', 'height'],
  ['export menu', '.toolbar [role="menu"]', '248px', 'min-width'],
  ['export menu', '.toolbar [role="menu"]', '5px', 'padding'],
  ['export menu', '.toolbar [role="menu"]', '10px', 'border-radius'],
  ['export menu', '.toolbar [role="menuitem"]', '24px', 'height'],
  ['export menu', '.toolbar [role="menuitem"] .ph', '15px'],

  ['overview', '.overview h1', '28px'],
  ['overview', '.overview .headline', '15.5px'],
  ['overview', '.overview .figure-detail', '11.5px'],
  ['overview', '.overview .instruments .pill', '12.5px'],
  ['overview', '.panel.steps .open-row .mark', '17px'],
  ['overview', '.panel.steps .open-row .legend', '9.5px'],
  ['overview', '.panel.steps .open-row .title', '13.5px'],
  ['overview', '.panel.moves .flag', '16.5px'],
  ['overview', '.panel.rivals .ahead-label', '10.5px'],
  ['overview', '.panel .head .detail', '11.5px'],
  ['overview', '.plate .plate-line', '10.5px'],
  ['overview', '.numeral.count', '26px'],
  ['overview', '.top-ten .numeral.average', '22px'],
  ['overview', '.top-ten .average-label', '12.5px'],
  ['overview', '.panel.rating .move', '12.5px'],
  ['overview', '.panel.category .hatched', '11.5px'],
  ['overview', '.panel.category .ordinal .suffix', '18.6px'],

  ['keyword', '.heading .line .detail', '11.5px'],
  ['keyword', '.chart text.label', '10.5px'],
  ['keyword', '.chart text.day-label', '10.5px'],
  ['keyword', '.dial .parts .numeral.delta', '14px'],
  ['keyword', '.dial .parts .caret', '10px'],
  ['keyword', '.top .numeral.rank', '22px'],
  ['keyword', '.top .who .detail', '11.5px'],
  ['keyword', '.top .new', '11.5px'],
  ['keyword', '.experiment .replaces', '12.5px'],
  ['keyword', '.notes .tags-title', '11.5px'],
  ['keyword help bubble', '.help .bubble', '12.5px'],

  ['market', '.market .identity .flag', '28px'],
  ['market', '.market .in-top', '12.5px'],
  ['market', '.market .gauge-label', '11.5px'],
  ['market', '.market .row .phrase', '13.5px'],

  ['name watch', '.cards .card .numeral.rank', '22px'],

  ['competitors', '.changes .title-block .detail', '11.5px'],
  ['competitors', '.change .first .name', '13.5px'],
  ['competitors', '.change .first .field', '12.5px'],
  ['competitors', '.change .first .chip', '9.5px'],
  ['competitor history sheet', '[role="dialog"] h2', '22px'],
  ['competitor keywords sheet', '[data-sheet="theirKeywords"] h2', '22px'],
  ['competitor keywords sheet', '[data-sheet="theirKeywords"] .row .position.numeral', '17px'],
  ['competitor keywords sheet', '[data-sheet="theirKeywords"] .row .position:not(.numeral)', '12px'],

  ['first run: welcome', '.rank-line .suffix', '21px'],
  ['first run: welcome', '.searches .label', '9.5px'],
  ['first run: welcome', '.search-rank', '17px'],
  ['first run: welcome', '.search-suffix', '10.54px'],
  ['first run: welcome', '.feature .line', '13.5px'],
  ['first run: app', '.heading .line .detail', '11.5px'],
  ['first run: app', '.footer .note-text', '12.5px'],
  ['first run: countries', '.suggestions-panel .languages', '11.5px'],
  ['first run: countries', '.proposal .name', '13.5px'],
  ['first run: countries', '.country-chip .chip-name', '12.5px'],
  ['first run: keywords', '.words .ticked', '11.5px'],
  ['first run: keywords', '.words .engraved', '9.5px'],
  ['first run: keywords', '.words .chip .detail', '10.5px'],
  ['first run: keywords', '.cost .numeral.searches', '42px'],
  ['first run: keywords', '.plan .each', '12.5px'],
  ['first run: competitors', '.competitor-words .name', '13.5px'],
  ['first run: measure', '.summary-row .numeral.figure', '19px'],

  ['settings', '.settings h1', '26px'],
  ['to do', '.todo-frame .legend', '9.5px'],
  ['to do', '.todo-frame h1.headline', '30px'],
  ['to do', '.todo-frame .better h2', '18px'],
  ['to do', '.todo-frame .changes h2', '18px'],
  ['to do', '.better-card .phrase', '20px'],
  ['to do', '.better .place sup', '18.6px'],
  ['traffic', 'td.figure', '17px'],
  ['ideas', '.ideas h1', '28px'],
  ['launch plan', 'main h1', '28px'],
  ['plan sheet', '[role="dialog"] h2', '24px'],
  ['draft editor', '.preview .phone [data-line="first"]', '16px'],
  ['draft editor', '.preview .phone [data-line="second"]', '14px'],
  ['draft editor', '.preview .phone .badge', '12px'],
  ['proposer', '.proposer h1', '30px'],
  ['proposer', '[data-column="live"] [data-slot="name"] .count', '15px'],
  ['proposer', '[data-column="live"] .chip .place', '14px'],
  ['proposer', '[data-column="proposal"] .chip .place', '12.5px'],
  ['reviews', '.reviews .note-text', '12.5px'],
  ['reviews with none read', '.reviews .empty-glyph', '28px'],
  ['apps', '.apps-page h1', '26px'],
  ['catalogue sheet', '[role="dialog"] h2', '22px'],
  ['local words sheet', '[data-sheet="localWords"] h2', '22px'],
];

// The display face (tokens.css's --archivo) as the browser computes it: Archivo, then the text face.
const display = 'Archivo, "Twemoji Country Flags", "Inter Variable", "Segoe UI Variable Text", system-ui, sans-serif';
// [screen, heading or label, its face]
const faces = [
  ['first run: welcome', '.rank-line', display],
  ['overview', '.engraved.top-ten', display],
  ['to do', '.todo-frame h1.headline', display],
  ['to do', '.todo-frame .better h2', display],
  ['to do', '.todo-frame .changes h2', display],
  ['to do', '.better-card .phrase', display],
  ['ideas', '.ideas h1', display],
  ['launch plan', 'main h1', display],
  ['plan sheet', '[role="dialog"] h2', display],
  ['overview', '.overview h1', display],
  ['settings', '.settings h1', display],
  ['apps', '.apps-page h1', display],
  ['competitor history sheet', '[role="dialog"] h2', display],
  ['competitor keywords sheet', '[data-sheet="theirKeywords"] h2', display],
  ['catalogue sheet', '[role="dialog"] h2', display],
  ['local words sheet', '[data-sheet="localWords"] h2', display],
];

async function open(screen, colorScheme = 'light') {
  const { page: shown, variable, start, environment = {}, real, ready, then } = screens[screen];
  const startFile = join(mkdtempSync(join(work, 'start-')), 'start');
  if (variable) writeFileSync(startFile, start);
  const home = { QUORVEL_LANGUAGE: 'en', ...serverHome() };
  if (real === 'seeded') execFileSync(seeder, [home.QUORVEL_DATA_DIR], { env: { ...process.env, ...home } });
  const relay = real ? await startRelay(server, home) : await startRelay(standinServer(work), {
    ...environment, ...(shown ? { STANDIN_PAGE: shown } : {}), ...(variable ? { [variable]: startFile } : {}),
  });
  relays.push(relay);
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme });
  await page.goto(relay.address);
  await page.locator(ready).first().waitFor();
  await page.evaluate(() => document.fonts.ready);
  if (then) await then(page);
  await still(page);
  return page;
}

for (const screen of Object.keys(screens)) {
  const { real } = screens[screen];
  const skip = (real && !existsSync(server) && 'no build/bin/quorvel-server') || (real === 'seeded' && !existsSync(seeder) && 'no build/bin/keldra-seed');
  test(`the ${screen} draws its text at the sizes of its design`, { skip }, async () => {
    const page = await open(screen);
    const rows = sizes.filter(([s]) => s === screen);
    const named = ([, selector, , property = 'font-size']) => `${selector} ${property}`;
    const drawn = {};
    for (const row of rows)
      drawn[named(row)] = await page.locator(row[1]).first().evaluate((n, property) => getComputedStyle(n).getPropertyValue(property), row[3] ?? 'font-size');
    assert.deepEqual(drawn, Object.fromEntries(rows.map((row) => [named(row), row[2]])));
    await page.close();
  });
}

for (const screen of new Set(faces.map(([s]) => s))) {
  const { real } = screens[screen];
  const skip = real && !existsSync(server) && 'no build/bin/quorvel-server';
  for (const scheme of ['light', 'dark']) {
    test(`the ${screen} draws its headings in the faces of its design (${scheme})`, { skip }, async () => {
      const page = await open(screen, scheme);
      const rows = faces.filter(([s]) => s === screen);
      const drawn = {};
      for (const [, selector] of rows)
        drawn[selector] = await page.locator(selector).first().evaluate((n) => getComputedStyle(n).fontFamily);
      assert.deepEqual(drawn, Object.fromEntries(rows.map(([, selector, face]) => [selector, face])));
      await page.close();
    });
  }
}
