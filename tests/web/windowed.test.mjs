// A long keyword table and grid in a real browser against the stand-in: only the rows in view and a
// margin are in the page, scrolling brings the others in under the same keys, and the keyboard
// walks past the drawn rows. Then opening a keyword whose view is not ready: the table stays,
// marked busy, until the keyword's own view arrives; a failed view shows its error.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, launchBrowser, requestsIn, scratch, shotWindow, standinServer, startRelay, test, until, writeWhole } from './harness.mjs';

const work = scratch('keldra-windowed-');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? work;
const calls = join(work, 'calls');
const hold = join(work, 'hold', 'state');
let relay, browser;

before(async () => {
  const { mkdirSync } = await import('node:fs');
  mkdirSync(join(work, 'hold'));
  writeWhole(hold, 'ready');
  relay = await startRelay(standinServer(work), {
    STANDIN_PAGE: 'keywords', STANDIN_KEYWORDS: '3000', STANDIN_HOLD: hold, STANDIN_CALLS: calls,
  });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await relay?.stop();
});

async function open() {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.goto(relay.address);
  await page.locator('.table .row').first().waitFor();
  return page;
}

/** The keywords of the rows in the page, in order. */
const drawn = (page) => page.locator('.table .row .keyword').allTextContents();
/** Scrolls the page to `top` pixels and waits until the row at that height is drawn. */
async function scrollTo(page, top) {
  await page.locator('.page-scroll').evaluate((n, y) => { n.scrollTop = y; }, top);
  await page.waitForFunction(() => {
    const scroller = document.querySelector('.page-scroll').getBoundingClientRect();
    const hit = document.elementFromPoint(scroller.left + 400, scroller.top + scroller.height / 2);
    return !!hit?.closest('.table .row, .grid-line');
  });
}

test('the first frame of a long table draws the rows the window shows, and its margin comes in a later task', async () => {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  // At the first frame with rows: the rows drawn and where they stand against the view; and, at the
  // frame's size reports, after the list's own, whether rows were added inside that frame.
  await page.addInitScript(() => {
    const look = () => {
      const rows = [...document.querySelectorAll('.table .row')];
      if (!rows.length) return void requestAnimationFrame(look);
      const view = document.querySelector('.page-scroll').getBoundingClientRect();
      const first = {
        drawn: rows.length, inFrame: null, listTop: Math.round(rows[0].getBoundingClientRect().top - view.top),
        below: rows.filter((row) => row.getBoundingClientRect().top >= view.bottom).length,
        covered: rows.at(-1).getBoundingClientRect().bottom >= view.bottom,
      };
      window.__firstFrame = first;
      const sized = new ResizeObserver(() => {
        sized.disconnect();
        first.inFrame = document.querySelectorAll('.table .row').length;
      });
      sized.observe(rows[0].parentElement);
    };
    requestAnimationFrame(look);
  });
  await page.goto(relay.address);
  await page.waitForFunction(() => window.__firstFrame?.inFrame != null);
  const first = await page.evaluate(() => window.__firstFrame);
  const seen = JSON.stringify(first);
  assert.ok(first.covered, `the rows drawn end above the window's bottom: ${seen}`);
  // What stands above the list (its tags here) is counted: one row at most starts under the window.
  assert.ok(first.below <= 1, `rows drawn below the window in the first frame: ${seen}`);
  assert.equal(first.inFrame, first.drawn, `rows added inside the first frame: ${seen}`);
  // The margin's rows come after it.
  await page.waitForFunction((n) => document.querySelectorAll('.table .row').length > n + 5, first.drawn);
  // The first answer held the table's first rows and the grid's first screen only.
  const asked = requestsIn(calls).find((c) => c.method === 'keywords')?.params;
  assert.ok(asked?.rowsTo >= 100 && asked.gridTo > 0 && asked.gridTo < 100, JSON.stringify(asked));
  await page.close();
});

test('the long table draws the rows in view under stable keys; the keyboard walks on past them', async () => {
  const page = await open();
  // The rows of the margin beyond the view come after the first frame.
  await page.waitForFunction(() => document.querySelectorAll('.table .row').length >= 20);
  const first = await drawn(page);
  assert.ok(first.length >= 20 && first.length < 120, `${first.length} rows drawn`);
  assert.equal(first[0], 'budget planner');
  // The table is as tall as all its rows: the rows below are space, not elements.
  const height = await page.locator('.table').evaluate((n) => n.getBoundingClientRect().height);
  assert.ok(height > 3000 * 46, `the table is ${height} px tall`);

  // A small scroll keeps the rows still in view as the same elements.
  const kept = page.locator('.table .row').nth(10);
  const keyword = await kept.locator('.keyword').textContent();
  await kept.evaluate((n) => { n.dataset.kept = 'yes'; });
  await scrollTo(page, 46 * 8);
  assert.equal(await page.locator('.table .row[data-kept="yes"] .keyword').textContent(), keyword);

  // Far down, the rows there are drawn, in the server's order, and few of them.
  await scrollTo(page, 46 * 1500);
  const middle = await drawn(page);
  assert.ok(middle.length < 120, `${middle.length} rows drawn`);
  assert.ok(middle.includes('budget planner 39'), middle.join(', ')); // row 1,521 of 3,000
  assert.ok(!middle.includes('budget planner'));
  const nodes = await page.evaluate(() => document.querySelectorAll('.keywords *').length);
  assert.ok(nodes < 5000, `${nodes} elements on the keyword page`);
  // The rows came a span at a time: the first answer held the top rows only and the scroll asked
  // rows around row 1,500.
  const spans = requestsIn(calls).filter((c) => c.method === 'keywords').map((c) => c.params);
  assert.ok(spans.length >= 2 && spans.every((p) => p?.rowsTo > p.rowsFrom && p.rowsTo - p.rowsFrom <= 300), JSON.stringify(spans));
  assert.equal(spans[0].rowsFrom, 0);
  const far = spans.at(-1);
  assert.ok(far.rowsFrom <= 1500 && far.rowsTo > 1500 + 10, JSON.stringify(far));
  await page.screenshot({ path: join(artifacts, 'keywords-windowed.png') });

  // Tab from the last drawn row reaches the row after it, which the window then draws.
  const last = page.locator('.table .row').last();
  const lastKeyword = await last.locator('.keyword').textContent();
  await last.focus(); // brought into view, so the rows after it are drawn
  await page.waitForFunction((k) => [...document.querySelectorAll('.table .row .keyword')].at(-1)?.textContent !== k, lastKeyword);
  await page.keyboard.press('Tab');
  const focused = await page.evaluate(() => document.activeElement?.querySelector('.keyword')?.textContent ?? null);
  assert.ok(focused && focused !== lastKeyword, `focus went to ${focused}`);
  await page.waitForFunction((k) => {
    const rows = [...document.querySelectorAll('.table .row .keyword')].map((n) => n.textContent);
    return rows.indexOf(k) < rows.length - 5;
  }, focused);

  // A choice made down there asks the span on screen with it: the rows in view are answered.
  const mark = requestsIn(calls).length;
  // Clicked in place: a pointer click would first scroll the tabs at the page's top into view,
  // and the span on screen would then be the top's.
  await page.getByRole('tab', { name: 'Ranked', exact: true }).evaluate((tab) => tab.click());
  await until(() => requestsIn(calls).slice(mark).some((c) => c.method === 'keywordsChoose'));
  const chosen = requestsIn(calls).slice(mark).find((c) => c.method === 'keywordsChoose').params;
  assert.ok(chosen.filter === 'ranked' && chosen.rowsFrom > 1000, JSON.stringify(chosen));
  await page.close();
});

test('the long grid draws the rows in view, and rows brought in by scrolling are drawn at once', async () => {
  const page = await open();
  await page.getByRole('button', { name: 'By country' }).click();
  await page.locator('.grid .grid-line').nth(5).waitFor();
  const lines = () => page.locator('.grid .grid-line:not(.head)').count();
  assert.ok((await lines()) < 100, `${await lines()} grid rows drawn`);
  await scrollTo(page, 52 * 600);
  await page.locator('.grid .concept-name', { hasText: /^savings goal 45$/ }).waitFor(); // grid row 600
  assert.ok((await lines()) < 100);
  // No entrance is left to run on the rows scrolling brought in: they are visible as drawn.
  const waiting = await page.evaluate(() => document.getAnimations().filter((a) => a.playState === 'running')
    .map((a) => a.effect.target).filter((n) => n.closest('.grid')).map((n) => n.className));
  assert.deepEqual(waiting, []);
  await page.getByRole('button', { name: 'As a list' }).click();
  await page.close();
});

test('the grid’s first frame starts no entrance: its cells rise from the frame after, each when its delay says', async () => {
  const page = await open();
  // Watched from before the click: the first frame with the grid's rows (its time, which animations
  // count from), what moves in it and what shows.
  await page.evaluate(() => {
    window.__grid = null;
    const watch = (frameAt) => {
      if (!document.querySelector('.grid .grid-rows > .grid-line')) return requestAnimationFrame(watch);
      const cells = [...document.querySelectorAll('.grid .grid-rows .cell')];
      window.__grid = {
        at: frameAt,
        moving: cells.filter((c) => c.getAnimations().length).length,
        shown: cells.filter((c) => getComputedStyle(c).opacity !== '0').length,
      };
    };
    requestAnimationFrame(watch);
  });
  await page.getByRole('button', { name: 'By country' }).click();
  const first = await (await page.waitForFunction(() => window.__grid)).jsonValue();
  assert.equal(first.moving, 0);
  assert.equal(first.shown, 0);
  // Every cell drawn then rises, each starting to move 0.45 s + 0.028 s a column + 0.016 s a row
  // after that frame.
  const starts = await (await page.waitForFunction(() => {
    const found = [];
    for (const [row, line] of [...document.querySelectorAll('.grid .grid-rows > .grid-line')].entries())
      for (const [column, cell] of [...line.querySelectorAll(':scope > .cell')].entries()) {
        const [rise] = cell.getAnimations();
        if (rise?.startTime == null) return null;
        found.push([column, row, rise.startTime + rise.effect.getTiming().delay]);
      }
    return found.length ? found : null;
  })).jsonValue();
  assert.ok(starts.length >= 50, `${starts.length} cells`);
  const [, , firstMoves] = starts[0];
  assert.ok(Math.abs(firstMoves - first.at - 450) < 50, `the first cell moves ${Math.round(firstMoves - first.at)} ms after the grid's first frame`);
  for (const [column, row, moves] of starts)
    assert.ok(Math.abs(moves - firstMoves - (28 * column + 16 * row)) < 2, `cell ${column} of row ${row}: ${moves - firstMoves} ms after the first`);
  await page.getByRole('button', { name: 'As a list' }).click();
  await page.close();
});

test('the grid is first drawn with the widths its frame measures: the frame’s first report lays out nothing again', async () => {
  const page = await open();
  // Read from before the click: the grid's widths in the first frame that has it, and two frames later.
  await page.evaluate(() => {
    window.__widths = null;
    const widths = () => {
      const grid = document.querySelector('.grid');
      return [grid.style.width, grid.style.getPropertyValue('--concept'), grid.style.getPropertyValue('--column')];
    };
    const watch = () => {
      if (!document.querySelector('.grid .grid-rows > .grid-line')) return requestAnimationFrame(watch);
      const first = widths();
      requestAnimationFrame(() => requestAnimationFrame(() => { window.__widths = { first, later: widths() }; }));
    };
    requestAnimationFrame(watch);
  });
  await page.getByRole('button', { name: 'By country' }).click();
  const { first, later } = await (await page.waitForFunction(() => window.__widths)).jsonValue();
  assert.deepEqual(first, later);
  await page.getByRole('button', { name: 'As a list' }).click();
  await page.close();
});

test('a keyword opens over the table only once its own view is there; a failed view shows its error', async () => {
  writeWhole(hold, 'hold');
  const page = await open();
  const mark = requestsIn(calls).length;
  await page.locator('.table .row', { hasText: 'savings goal' }).first().click();
  // The refresh after the click has been answered, the keyword's view still null.
  await until(() => requestsIn(calls).slice(mark).some((c) => c.method === 'planSheet'));
  await page.locator('.content[aria-busy="true"]').waitFor();
  assert.equal(await page.locator('.keywords h1').textContent(), 'Keywords');
  assert.equal(await page.locator('.overview').count(), 0);
  await page.screenshot({ path: join(artifacts, 'keywords-busy.png') });

  writeWhole(hold, 'ready');
  await page.locator('.keyword h1', { hasText: 'savings goal' }).waitFor();
  assert.equal(await page.locator('.content').getAttribute('aria-busy'), 'false');
  await shotWindow(page, join(artifacts, 'keyword-after-hold.png'));

  // Back on the table, another keyword whose view, awaited, then fails: its error, not a wait for ever.
  await page.getByRole('button', { name: 'Back' }).click();
  await page.locator('.keywords h1').waitFor();
  writeWhole(hold, 'hold');
  await page.locator('.table .row', { hasText: 'money manager' }).first().click();
  await page.locator('.content[aria-busy="true"]').waitFor();
  writeWhole(hold, 'fail');
  await page.locator('.content .failure', { hasText: 'the keyword could not be read' }).waitFor();
  writeWhole(hold, 'ready');
  await page.locator('.keyword h1', { hasText: 'money manager' }).waitFor();
  await page.close();
});

test('a long list of reviews of different heights draws those in view and scrolls to its end', async () => {
  const folder = scratch('keldra-windowed-reviews-');
  const start = join(folder, 'start');
  writeFileSync(start, 'start');
  const reviews = await startRelay(standinServer(folder), { STANDIN_REVIEWS: start, STANDIN_REVIEWS_COUNT: '2000' });
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(reviews.address);
    await page.locator('button.row[data-item="reviews"]').click();
    await page.getByRole('button', { name: 'Show all 2000' }).click();
    const cards = page.locator('.reviews article');
    await page.getByRole('button', { name: 'Show less' }).waitFor();
    const drawnFirst = await cards.count();
    assert.ok(drawnFirst >= 5 && drawnFirst < 150, `${drawnFirst} cards drawn`);

    const kept = cards.nth(4); // review 5: the fourth has no title
    const title = await kept.locator('.title').textContent();
    await kept.evaluate((n) => { n.dataset.kept = 'yes'; });
    await page.locator('.page-scroll').evaluate((n) => { n.scrollTop += 120; });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    assert.equal(await page.locator('.reviews article[data-kept="yes"] .title').textContent(), title);

    // At the end, however the estimates were off, the last review is there and the list ends under it.
    for (let i = 0; i < 6; i++) {
      await page.locator('.page-scroll').evaluate((n) => { n.scrollTop = n.scrollHeight; });
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    }
    await page.locator('.reviews article .title', { hasText: /^Review 2000$/ }).waitFor();
    assert.ok((await cards.count()) < 150);
    const gap = await page.evaluate(() => {
      const list = document.querySelector('.reviews .list');
      const last = [...list.querySelectorAll('article')].at(-1);
      return list.getBoundingClientRect().bottom - last.getBoundingClientRect().bottom;
    });
    assert.ok(gap < 200, `${gap} px under the last review`);
    await page.screenshot({ path: join(artifacts, 'reviews-windowed-end.png') });
    await page.close();
  } finally {
    await reviews.stop();
  }
});
