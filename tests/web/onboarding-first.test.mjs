// The first-run flow's app and countries steps in a real browser: the built page draws them in the
// flow's frame (stop scale, page, footer) against the stand-in server showing the flow
// (standin-onboarding.mjs). Each control's request is checked in what the stand-in was asked, and
// each state is saved as a screenshot of the whole window in $KELDRA_WEB_ARTIFACTS, light and dark.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { fontsDrawing, refreshedAfter, settled, shotWindow, standinFlow, still, test } from './harness.mjs';

const flow = standinFlow('onboarding-first');
const { artifacts, paramsOf, release } = flow;
const asked = flow.requests;

/** A new window on the flow, started on `start` ("app", "countries-reading" or "countries"). */
async function open(start, scheme, options = {}) {
  const page = await flow.open(start, scheme, options);
  await page.locator(`.page[data-step="${start === 'app' ? 'app' : 'countries'}"] h1`).waitFor();
  await settled(page); // the panels' entrance
  return page;
}
const shot = (page, name) => shotWindow(page, join(artifacts, name + '.png'));
const column = (page, store) => page.locator(`.column[data-store="${store}"]`);

for (const scheme of ['light', 'dark']) {
  test(`the app step searches only on the button or Enter, and marks the user's app (${scheme})`, async () => {
    const page = await open('app', scheme);
    const mark = asked().length;
    const field = page.getByPlaceholder('Your app’s name, or its App Store or Google Play link');
    const button = page.getByRole('button', { name: 'Search', exact: true });
    assert.equal(await page.evaluate(() => document.activeElement?.tagName), 'INPUT');
    assert.equal(await column(page, 'ios').getAttribute('data-state'), 'ghosts');
    assert.equal(await column(page, 'ios').locator('.ghost').count(), 3);
    // The frame around the step: its stop on the scale, and a footer waiting for the pick.
    assert.equal(await page.locator('nav.scale').getAttribute('aria-label'), 'Step 2 of 6: Your App');
    assert.equal(await page.locator('.stop.current .stop-title').textContent(), 'Your App');
    await page.locator('.footer .note.waiting', { hasText: 'Pick your app in the results' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Continue' }).isDisabled(), true);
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
    assert.deepEqual(paramsOf('onboardingSearch', mark), [{ query: '  pocket ledgr ' }]);
    assert.equal(await page.evaluate(() => window.enters), 0);
    assert.deepEqual(paramsOf('onboardingPrimary', mark), []);
    assert.equal(await button.isDisabled(), true); // busy
    await page.locator('.answering').first().waitFor();
    await settled(page);
    await shot(page, `onboarding-app-searching-${scheme}`);

    await release('onboardingSearch'); // the stores answer
    await column(page, 'ios').and(page.locator('[data-state="rows"]')).waitFor();
    assert.equal(await column(page, 'ios').locator('.app-row').count(), 4);
    assert.equal(await column(page, 'android').locator('.app-row').count(), 3);
    await page.getByText('The App Store searched “ledger” instead', { exact: false }).waitFor();
    await page.getByText('Not in the list? Paste its App Store or Google Play link').waitFor();

    await column(page, 'ios').locator('.app-row').first().getByRole('button', { name: 'My App' }).click();
    await column(page, 'ios').locator('.app-row.mine').waitFor();
    assert.deepEqual(paramsOf('onboardingMine', mark), [{ store: 'ios', id: 'ios:1500000001' }]);
    assert.equal(await column(page, 'ios').locator('.app-row.mine [aria-pressed="true"]').count(), 1);
    await page.locator('.footer .note.picked').waitFor();
    await page.mouse.move(5, 5);
    await settled(page);
    await shot(page, `onboarding-app-rows-${scheme}`);

    // The pick is the footer's note and lets the main button on; Enter outside a field still does
    // not move on from the app step, the button does.
    await page.locator('.footer .note.picked', { hasText: 'Your app: Pocket Ledger · App Store' }).waitFor();
    // Its check mark is drawn (no style of the scale folds it away).
    assert.ok((await page.locator('.footer .picked-mark').boundingBox()).width >= 12);
    assert.equal(await page.getByRole('button', { name: 'Continue' }).isDisabled(), false);
    await page.locator('.app-step h1').click();
    await page.keyboard.press('Enter');
    assert.deepEqual(paramsOf('onboardingPrimary', mark), []);
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.locator('.page[data-step="countries"] .countries-step h1').waitFor();
    // Only the button's press was sent: one the Enter sent would have come before it.
    assert.deepEqual(paramsOf('onboardingPrimary', mark), [null]);
    await page.locator('.page[data-step="app"]').waitFor({ state: 'detached' });
    assert.equal(await page.locator('.stop.passed').count(), 2);
    await page.close();
  });
}

test('the search field keeps what is typed when a view arrives, and takes only a new server query', async () => {
  const page = await open('app', 'light');
  const field = page.getByPlaceholder('Your app’s name, or its App Store or Google Play link');
  await field.fill('coin jar');
  await field.press('Enter');
  await release('onboardingSearch');
  await column(page, 'ios').and(page.locator('[data-state="rows"]')).waitFor();
  await field.fill('typing on');
  // A change arrives (the search country) while the field has the focus: the typed text stays.
  const mark = asked().length;
  await page.evaluate(() => document.querySelector('.country-label')?.closest('button')?.click());
  await page.locator('.popover input').fill('france');
  await page.locator('.popover input').press('Enter');
  await page.getByText('France', { exact: false }).first().waitFor();
  assert.deepEqual(paramsOf('onboardingSearchCountry', mark), [{ country: 'fr' }]);
  await refreshedAfter(page, asked, 'onboardingSearchCountry', mark);
  // The chooser's find field took the focus, and the view that came brought the same query: what
  // was typed stays.
  assert.equal(await field.inputValue(), 'typing on');
  // Typing again, focused: marking an app (a click that leaves the focus in place) brings a new view.
  await field.fill('typing on');
  const marked = asked().length;
  await page.evaluate(() => document.querySelector('.column[data-store="ios"] .app-row button')?.click());
  await page.locator('.app-row.mine').waitFor();
  await refreshedAfter(page, asked, 'onboardingMine', marked);
  assert.equal(await page.evaluate(() => document.activeElement?.tagName), 'INPUT');
  assert.equal(await field.inputValue(), 'typing on');
  await page.close();
});

test('the country list of the app step opens above the Google Play answers', async () => {
  const page = await open('app', 'light');
  const field = page.getByPlaceholder('Your app’s name, or its App Store or Google Play link');
  await field.fill('coin jar');
  await field.press('Enter');
  await release('onboardingSearch');
  await column(page, 'android').and(page.locator('[data-state="rows"]')).waitFor();
  await settled(page); // the rows' entrance
  await page.locator('.search-panel .chooser button.label').click();
  const list = page.locator('.search-panel .popover');
  await list.waitFor();
  const [box, play] = await Promise.all([list.boundingBox(), column(page, 'android').boundingBox()]);
  const point = { x: box.x + box.width / 2, y: Math.min(box.y + box.height, play.y + play.height) - 20 };
  assert.ok(point.x > play.x && point.x < play.x + play.width && point.y > play.y && point.y > box.y, 'the list reaches over the Google Play column');
  assert.equal(await page.evaluate(({ x, y }) => !!document.elementFromPoint(x, y)?.closest('.popover'), point), true);
  await page.close();
});

for (const scheme of ['light', 'dark']) {
  test(`a store that does not answer shows its watch block (${scheme})`, async () => {
    const page = await open('app', scheme);
    await page.getByPlaceholder('Your app’s name, or its App Store or Google Play link').fill('ledger offline');
    await page.getByRole('button', { name: 'Search', exact: true }).click();
    await release('onboardingSearch');
    await column(page, 'android').and(page.locator('[data-state="noAnswer"]')).waitFor();
    await page.getByText('No answer from Google Play').waitFor();
    await page.getByText('Try again in a moment.').waitFor();
    assert.equal(await column(page, 'ios').locator('.app-row').count(), 4);
    await still(page);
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
    const start = asked().length;
    // 8 proposals: the first 6 shown, with the show-all link.
    assert.equal(await page.locator('.proposal').count(), 6);
    await page.getByRole('button', { name: 'Show all 8' }).click();
    assert.equal(await page.locator('.proposal').count(), 8);
    await page.getByRole('button', { name: 'Show less' }).click();
    await settled(page); // the folded proposals have left
    assert.equal(await page.locator('.proposal').count(), 6);

    // An added proposal takes itself back; one not added adds itself.
    await page.locator('.proposal[data-country="gb"]').getByRole('button').click();
    await page.locator('.proposal[data-country="ca"]').getByRole('button').click();
    await page.locator('.country-chip[data-country="ca"]').waitFor();
    assert.deepEqual(paramsOf('onboardingCountry', start), [{ country: 'gb', way: 'remove' }, { country: 'ca', way: 'add' }]);
    await page.locator('.proposal[data-country="de"]').getByRole('button').click();
    await page.locator('.country-chip[data-country="de"]').waitFor();
    await settled(page);
    assert.equal(await page.locator('.country-chip').count(), 3);
    await page.mouse.move(5, 5);
    await shot(page, `onboarding-countries-proposals-${scheme}`);

    // A chip's remove button, and the chooser of the other countries.
    let mark = asked().length;
    await page.getByRole('button', { name: 'Remove Germany' }).click();
    await page.locator('.country-chip[data-country="de"]').waitFor({ state: 'detached' });
    await page.locator('.add-country').click();
    await page.locator('.popover input').fill('ital');
    await page.locator('.popover .country').first().click();
    await page.locator('.country-chip[data-country="it"]').waitFor();
    assert.deepEqual(paramsOf('onboardingCountry', mark), [{ country: 'de', way: 'remove' }, { country: 'it', way: 'add' }]);

    // Adding the suggested ones makes nine chosen: eight shown, then "more" until the toggle.
    mark = asked().length;
    await page.getByRole('button', { name: /Add \d suggested/ }).click();
    await page.getByText('Every suggested country is in your list.').waitFor();
    assert.deepEqual(paramsOf('onboardingAddSuggested', mark), [null]);
    await settled(page);
    assert.equal(await page.locator('.country-chip').count(), 8);
    await page.getByText('+ 1 more').waitFor();
    await page.mouse.move(5, 5);
    await shot(page, `onboarding-countries-many-${scheme}`);
    await page.getByRole('button', { name: 'Show all 9' }).click();
    await settled(page);
    assert.equal(await page.locator('.country-chip').count(), 9);
    assert.equal(await page.getByText('+ 1 more').count(), 0);

    // Every country chosen: the keep-suggested button takes the add-all button's place.
    mark = asked().length;
    await page.getByRole('button', { name: 'Add all 20' }).click();
    await page.getByRole('button', { name: 'Keep only the suggested' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Add all 20' }).count(), 0);
    await page.getByText('Google Play is not available in China', { exact: false }).waitFor();
    await page.getByRole('button', { name: 'Keep only the suggested' }).click();
    await page.getByRole('button', { name: 'Add all 20' }).waitFor();
    assert.deepEqual(asked().slice(mark).map((c) => c.method).filter((m) => m.startsWith('onboarding') && m !== 'onboarding'),
      ['onboardingAddAllCountries', 'onboardingKeepSuggested']);
    await page.close();
  });
}

test('every flag is drawn with the page\'s own flag face, whatever fonts the system has', async () => {
  const page = await open('countries', 'light');
  await page.locator('.add-country').click();
  await page.locator('.popover .country .flag').first().waitFor();
  await page.evaluate(() => document.fonts.ready);
  const flags = await fontsDrawing(page, '.proposal .flag, .chip-flag, .popover .country .flag');
  assert.ok(flags.length > 10);
  // The face registered as "Twemoji Country Flags" names itself Twemoji Mozilla.
  for (const fonts of flags) assert.deepEqual(fonts, ['Twemoji Mozilla (web font)']);
  await page.close();
});

test('with exactly eight chosen countries there is no toggle and no more line', async () => {
  const page = await open('countries', 'light');
  await page.getByRole('button', { name: /Add \d suggested/ }).click();
  await page.getByText('Every suggested country is in your list.').waitFor();
  await settled(page);
  assert.equal(await page.locator('.country-chip').count(), 8);
  assert.equal(await page.getByRole('button', { name: /Show all 8/ }).count(), 1); // the proposals' link, not the chips'
  assert.equal(await page.locator('.chosen-panel .text-link').count(), 0);
  assert.equal(await page.locator('.more').count(), 0);
  await page.close();
});

test('under reduced motion the dotted ring stands still and the panels do not reveal', async () => {
  const page = await open('countries-reading', 'light', { reducedMotion: 'reduce' });
  await page.locator('.suggestions-panel .dotted-ring').waitFor();
  assert.equal(await page.locator('.dotted-ring').evaluate((e) => getComputedStyle(e).animationName), 'none');
  assert.equal(await page.locator('.suggestions-panel').evaluate((e) => getComputedStyle(e).animationName), 'none');
  await page.close();
});
