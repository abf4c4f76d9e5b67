// The reviews and traffic pages in a real browser against the stand-in (standin-reviews.mjs): the
// sidebar opens them, and every control sends its request, checked in what the stand-in was
// asked. Review and reply texts are drawn as text; a reply goes only once confirmed, and a failed
// send keeps what was typed. Light and dark; each state saved in $KELDRA_WEB_ARTIFACTS.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { settled, shotWindow, standinFlow, test, until } from './harness.mjs';

const flow = standinFlow('reviews', 'STANDIN_REVIEWS');
const { artifacts, paramsOf } = flow;
const asked = flow.requests;
async function sent(method, mark, count = 1) {
  await until(() => paramsOf(method, mark).length >= count);
  return paramsOf(method, mark);
}
const shot = (page, name) => shotWindow(page, join(artifacts, `${name}.png`));
const card = (page, title) => page.locator('.reviews article', { has: page.locator('.title', { hasText: new RegExp(`^${title}$`) }) });

async function openReviews(scheme) {
  const page = await flow.open('start', scheme);
  await page.locator('button.row[data-item="reviews"]').click();
  await page.locator('.reviews h1', { hasText: 'Reviews' }).waitFor();
  return page;
}

for (const scheme of ['light', 'dark']) {
  test(`the sidebar opens the reviews page; refresh, notes, tabs, menus and the list (${scheme})`, async () => {
    const page = await openReviews(scheme);
    assert.deepEqual(paramsOf('open').at(-1), { item: 'reviews' });
    // Outside text stays text: the markup of review 1 is shown, never run.
    const first = page.locator('.reviews article').first();
    assert.match(await first.locator('.body').textContent(), /<b>bold\?<\/b> <img src=x/);
    assert.equal(await first.locator('.body img, .body b').count(), 0);
    assert.equal(await page.evaluate(() => window.__hacked), undefined);
    assert.equal(await page.locator('.reviews article').count(), 20);
    assert.equal(await first.locator('.star.dim').count(), 4); // rating 1: four hatch-coloured stars
    await settled(page);
    await shot(page, `reviews-${scheme}`);

    let mark = asked().length;
    await page.getByRole('button', { name: 'Refresh' }).click();
    await sent('reviewsRefresh', mark);
    await page.getByRole('button', { name: 'Reading…' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Reading…' }).isDisabled(), true);
    await flow.release('reviewsRefresh'); // the reviews are read
    await page.getByRole('button', { name: 'Refresh' }).waitFor();

    mark = asked().length;
    await page.getByRole('button', { name: 'Open Settings' }).click();
    assert.deepEqual((await sent('openFigure', mark))[0], { target: 'settings' });

    // Show all, show less, and the show-more button.
    await page.getByRole('button', { name: 'Show 5 more' }).click();
    assert.equal(await page.locator('.reviews article').count(), 25);
    await page.getByRole('button', { name: 'Show less' }).click();
    assert.equal(await page.locator('.reviews article').count(), 20);
    await page.getByRole('button', { name: 'Show all 25' }).click();
    assert.equal(await page.locator('.reviews article').count(), 25);

    mark = asked().length;
    await page.getByRole('tab', { name: /Unanswered/ }).click();
    assert.deepEqual((await sent('reviewsFilter', mark))[0], { unansweredOnly: true });
    await page.locator('[role=tab][aria-selected=true]', { hasText: 'Unanswered' }).waitFor();
    await page.getByRole('tab', { name: /^All/ }).click();
    assert.deepEqual((await sent('reviewsFilter', mark, 2))[1], { unansweredOnly: false });

    mark = asked().length;
    await page.getByRole('button', { name: 'All Countries' }).click();
    await page.getByRole('menu').waitFor();
    await shot(page, `reviews-places-menu-${scheme}`);
    await page.getByRole('menuitem', { name: '🇫🇷 France' }).click();
    assert.deepEqual((await sent('reviewsFilter', mark))[0], { place: 'fr' });
    await page.getByRole('button', { name: '🇫🇷 France' }).waitFor();
    assert.equal(await page.getByRole('menu').count(), 0);
    await page.getByRole('button', { name: '🇫🇷 France' }).click();
    await page.getByRole('menuitem', { name: 'All Countries' }).click();
    assert.deepEqual((await sent('reviewsFilter', mark, 2))[1], { place: '' });

    mark = asked().length;
    await page.getByRole('button', { name: 'All Stars' }).click();
    await page.getByRole('menuitem', { name: '1 Star' }).click();
    assert.deepEqual((await sent('reviewsFilter', mark))[0], { stars: 1 });
    await page.getByRole('button', { name: '1 Star' }).click();
    await page.getByRole('menuitem', { name: 'All Stars' }).click();
    assert.deepEqual((await sent('reviewsFilter', mark, 2))[1], { stars: 0 });
    // Escape and a press outside close a menu without choosing.
    await page.getByRole('button', { name: 'All Stars' }).click();
    await page.keyboard.press('Escape');
    assert.equal(await page.getByRole('menu').count(), 0);
    await page.getByRole('button', { name: 'All Stars' }).click();
    await page.mouse.click(5, 890);
    assert.equal(await page.getByRole('menu').count(), 0);
    assert.equal(paramsOf('reviewsFilter', mark).length, 2);
    await page.close();
  });

  test(`a reply is written, confirmed, fails keeping its text, is sent, edited and deleted (${scheme})`, async () => {
    const page = await openReviews(scheme);
    const review = card(page, 'Review 2');
    let mark = asked().length;
    await review.getByRole('button', { name: 'Reply' }).click();
    assert.deepEqual((await sent('reviewCompose', mark))[0], { id: 'r2' });
    const area = review.locator('textarea');
    await area.waitFor();
    assert.equal(await area.evaluate((n) => n === document.activeElement), true);
    assert.equal(await review.getByRole('button', { name: 'Send' }).isDisabled(), true);
    await area.pressSequentially('Thanks <3', { delay: 15 });
    const drafts = await sent('reviewDraft', mark, 9);
    assert.deepEqual(drafts.at(-1), { id: 'r2', text: 'Thanks <3' });
    await review.locator('.counter', { hasText: '9 / 5,970' }).waitFor();
    assert.equal(await area.inputValue(), 'Thanks <3'); // views arriving while typing kept the text

    // Cancel closes the composer.
    mark = asked().length;
    await review.getByRole('button', { name: 'Cancel' }).click();
    assert.deepEqual((await sent('reviewCancel', mark))[0], { id: 'r2' });
    await review.getByRole('button', { name: 'Reply' }).click();
    await area.fill('Thanks for writing!');
    await sent('reviewDraft', mark, 1);

    // Send asks first and sends nothing by itself; cancelling the question sends nothing.
    mark = asked().length;
    await review.getByRole('button', { name: 'Send' }).click();
    const question = review.getByRole('alertdialog', { name: 'Send this reply?' });
    await question.waitFor();
    await shot(page, `reviews-send-question-${scheme}`);
    await question.getByRole('button', { name: 'Cancel' }).click();
    assert.equal(await question.count(), 0);
    assert.equal(paramsOf('reviewSend', mark).length, 0);
    assert.equal(paramsOf('reviewCancel', mark).length, 0);

    // The first send fails: the error shows and the text stays.
    await review.getByRole('button', { name: 'Send' }).click();
    await question.getByRole('button', { name: 'Send' }).click();
    assert.deepEqual((await sent('reviewSend', mark))[0], { id: 'r2' });
    await review.locator('.error', { hasText: 'try again in a moment' }).waitFor();
    assert.equal(await area.inputValue(), 'Thanks for writing!');
    await shot(page, `reviews-send-failed-${scheme}`);

    // Sent again: the reply shows, waiting for Apple.
    await review.getByRole('button', { name: 'Send' }).click();
    await question.getByRole('button', { name: 'Send' }).click();
    await review.locator('.reply-body', { hasText: 'Thanks for writing!' }).waitFor();
    await review.getByText('Waiting for Apple').waitFor();
    assert.equal(await review.locator('.error').count(), 0);

    // Edit opens the composer on the reply's text.
    mark = asked().length;
    await review.getByRole('button', { name: 'Edit' }).click();
    assert.deepEqual((await sent('reviewCompose', mark))[0], { id: 'r2' });
    await area.waitFor();
    assert.equal(await area.inputValue(), 'Thanks for writing!');
    await review.getByRole('button', { name: 'Cancel' }).click();

    // Delete asks first, then deletes.
    const replied = card(page, 'Review 3');
    mark = asked().length;
    await replied.getByRole('button', { name: 'Delete' }).click();
    const confirm = replied.getByRole('alertdialog', { name: 'Delete this reply?' });
    await confirm.waitFor();
    await confirm.getByRole('button', { name: 'Cancel' }).click();
    assert.equal(paramsOf('reviewDelete', mark).length, 0);
    await replied.getByRole('button', { name: 'Delete' }).click();
    await confirm.getByRole('button', { name: 'Delete' }).click();
    assert.deepEqual((await sent('reviewDelete', mark))[0], { id: 'r3' });
    await replied.getByRole('button', { name: 'Reply' }).waitFor();
    await page.close();
  });

  test(`the sidebar opens the traffic page: chart, tables, archive reading and stop (${scheme})`, async () => {
    const page = await flow.open('start', scheme);
    await page.locator('button.row[data-item="traffic"]').click();
    await page.locator('.store-history h1', { hasText: 'Traffic' }).waitFor();
    assert.deepEqual(paramsOf('open').at(-1), { item: 'traffic' });
    await page.locator('.traffic svg path.line').waitFor();
    assert.equal(await page.locator('.traffic svg').getAttribute('aria-label'), 'Search impressions');
    assert.deepEqual(await page.locator('.months tbody tr td:first-child').allTextContents(), ['Mar 2025', 'Feb 2025']);
    assert.equal(await page.locator('.traffic .state .dot').evaluate((n) => getComputedStyle(n).backgroundColor !== 'rgba(0, 0, 0, 0)'), true);
    // The old value of a change is struck through and drawn as text; a first value says so.
    assert.equal(await page.locator('.change .old').first().textContent(), 'Budget <i>tracker</i>');
    assert.equal(await page.locator('.change').nth(1).locator('.eyebrow').textContent(), 'first seen');
    await settled(page);
    await shot(page, `traffic-${scheme}`);

    let mark = asked().length;
    await page.getByRole('button', { name: 'Read the rest' }).click();
    await sent('archiveRead', mark);
    await page.getByText('Reading 11 of 40…').waitFor();
    mark = asked().length;
    await page.getByRole('button', { name: 'Stop' }).click();
    await sent('archiveStop', mark);
    await page.locator('.outcome.failed', { hasText: 'Stopped after 11 of 40 pages.' }).waitFor();
    await page.close();
  });
}
