// The first-run flow's keywords, competitors and measure steps in a real browser: the built page
// draws them in the flow's frame (stop scale, page, footer) against the stand-in server showing
// the flow (standin-onboarding.mjs). The frame asks "onboarding" at start and after each change
// event, and an Enter that reaches the window presses its main button. Each step is saved as a
// screenshot of the whole window in $KELDRA_WEB_ARTIFACTS, light and dark; every step is also
// drawn at the window's smallest size.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { scrolledTo, settled, shotWindow, standinFlow, still, test, until } from './harness.mjs';

const flow = standinFlow('onboarding-second');
const { artifacts, paramsOf, release, requests } = flow;

/** A new window on the flow, started on `step`. */
async function open(step, scheme, options = {}) {
  const page = await flow.open(step, scheme, options);
  await page.locator(`.page[data-step="${step}"] h1`).waitFor();
  return page;
}
/** The whole window, made tall enough to show every panel of the step. */
const shotWhole = async (page, name) => {
  await settled(page);
  await shotWindow(page, join(artifacts, name + '.png'));
};

for (const scheme of ['light', 'dark']) {
  test(`the keywords step draws the listing chips, the suggestion groups and the plan (${scheme})`, async () => {
    const page = await open('keywords', scheme);
    const mark = requests().length;
    const chips = page.locator('.keywords-step .listing .chip');
    assert.equal(await chips.count(), 4);
    assert.equal(await page.locator('.keywords-step .group').count(), 3);
    assert.deepEqual(await page.locator('.keywords-step .prefix').allTextContents(), ['“budg”', '“expense”', '“money”']);
    assert.equal(await page.locator('.keywords-step .chip[aria-pressed="true"]').count(), 3);
    assert.equal(await page.locator('nav.scale').getAttribute('aria-label'), 'Step 4 of 6: Your Keywords');
    assert.equal(await page.locator('.stop.passed').count(), 3);
    assert.equal(await page.locator('.footer .note').count(), 0);
    // eight market pills of ten, and the count of the others
    assert.equal(await page.locator('.keywords-step .tag').count(), 8);
    await page.locator('.keywords-step .more', { hasText: '+ 2 more' }).waitFor();
    await page.locator('.keywords-step .status-line', { hasText: 'The store is answering…' }).locator('.dotted-ring').waitFor();
    await still(page); // the panels have revealed
    await shotWhole(page, `onboarding-keywords-${scheme}`);

    await chips.filter({ hasText: 'money manager' }).click();
    await until(() => paramsOf('onboardingKeyword', mark).length === 1);
    assert.deepEqual(paramsOf('onboardingKeyword', mark), [{ id: 'money manager' }]);
    await page.locator('.keywords-step .ticked', { hasText: '4 of 10 ticked' }).waitFor();
    await page.getByRole('button', { name: 'Choose for Me' }).click();
    await page.locator('.chosen-for-you').waitFor();
    assert.equal(paramsOf('onboardingChooseForMe', mark).length, 1);
    await page.locator('.keywords-step .ticked', { hasText: '10 of 10 ticked' }).waitFor();
    await page.locator('.keywords-step .cap.full').waitFor();
    await page.close();
  });
}

test('a full keyword list disables every unticked chip and keeps the ticked ones enabled', async () => {
  const page = await open('keywords', 'light');
  await page.getByRole('button', { name: 'Choose for Me' }).click();
  await page.locator('.keywords-step .ticked', { hasText: '10 of 10 ticked' }).waitFor();
  const unticked = page.locator('.keywords-step .chip[aria-pressed="false"]');
  const ticked = page.locator('.keywords-step .chip[aria-pressed="true"]');
  assert.equal(await ticked.count(), 10);
  assert.equal(await unticked.count(), 2);
  for (const chip of await unticked.all()) assert.equal(await chip.isDisabled(), true);
  for (const chip of await ticked.all()) assert.equal(await chip.isDisabled(), false);
  const mark = requests().length;
  await ticked.first().click();
  await page.locator('.keywords-step .ticked', { hasText: '9 of 10 ticked' }).waitFor();
  assert.equal(paramsOf('onboardingKeyword', mark).length, 1);
  assert.equal(await page.locator('.keywords-step .chip:disabled').count(), 0);
  await page.close();
});

for (const scheme of ['light', 'dark']) {
  test(`the competitors step draws the places, the columns, a store still searching and the by-hand search (${scheme})`, async () => {
    const page = await open('competitors', scheme);
    const mark = requests().length;
    const standings = page.locator('.standing');
    assert.equal(await standings.count(), 2);
    // the longest list has six rows: the sixth waits behind the toggle
    assert.equal(await standings.first().locator('.place-row').count(), 5);
    assert.equal(await page.locator('.rows').nth(0).locator('.competitor').count(), 4);
    assert.equal(await page.locator('.rows').nth(1).locator('.competitor').count(), 2);
    await page.locator('.answering .ghosts.dimmed').waitFor();
    await page.locator('.answering .status-line', { hasText: 'Searching your keywords as your customers do…' }).waitFor();
    await page.locator('.status-line', { hasText: 'Still searching' }).locator('.dotted-ring').waitFor();

    // the by-hand search: the text is sent as typed, and its answer lists the apps found per store
    const field = page.getByRole('textbox', { name: /A competitor’s name/ });
    await field.fill('  budget bee ');
    await page.getByRole('button', { name: 'Search', exact: true }).click();
    await page.locator('.status-line', { hasText: 'The stores are answering…' }).waitFor();
    await release('onboardingRivalSearch'); // the stores answer
    await page.locator('.found-group').first().waitFor();
    assert.deepEqual(paramsOf('onboardingRivalSearch', mark), [{ query: '  budget bee ' }]);
    assert.equal(await page.locator('.found-group').count(), 3);
    assert.equal(await page.locator('.found-app').count(), 4);
    await page.locator('.found-message', { hasText: 'Nothing found on the Mac App Store' }).waitFor();
    // Taller than the window: the step's page scrolls between the scale and the footer, and its
    // last panel comes out above the footer.
    const scroller = page.locator('.page[data-step="competitors"]');
    assert.ok(await scroller.evaluate((n) => n.scrollHeight > n.clientHeight + 100));
    await scrolledTo(scroller, 'end');
    const [lastPanel, footerBox] = await Promise.all([page.locator('.found-group').last().boundingBox(), page.locator('.footer').boundingBox()]);
    assert.ok(lastPanel.y + lastPanel.height <= footerBox.y, 'the footer covers the end of the page');
    await scrolledTo(scroller, 0);
    await still(page);
    await shotWhole(page, `onboarding-competitors-${scheme}`);

    await page.getByRole('button', { name: 'Show All 6' }).click();
    assert.equal(await standings.first().locator('.place-row').count(), 6);
    await page.getByRole('button', { name: 'Show Less' }).first().click();
    assert.equal(await standings.first().locator('.place-row').count(), 5);
    await page.close();
  });
}

test('the competitor columns follow, unfold and fold through the server', async () => {
  const page = await open('competitors', 'light');
  const mark = requests().length;
  const spendly = page.locator('.competitor', { hasText: 'Spendly' });
  await spendly.getByRole('button', { name: 'Follow' }).click();
  await spendly.getByRole('button', { name: 'Following' }).waitFor();
  await page.getByRole('button', { name: 'Show 2 More' }).click();
  await until(() => requests().slice(mark).some((c) => c.method === 'onboardingShowMore'));
  await page.locator('.competitor', { hasText: 'Monthly Money' }).waitFor();
  // the column's toggle now folds: its way is "less"
  await page.locator('.columns').getByRole('button', { name: 'Show Less' }).click();
  await until(() => requests().slice(mark).some((c) => c.method === 'onboardingShowLess'));
  assert.deepEqual(paramsOf('onboardingFollow', mark), [{ store: 'ios', id: 'ios:1003' }]);
  assert.deepEqual(paramsOf('onboardingShowMore', mark), [{ store: 'ios' }]);
  assert.deepEqual(paramsOf('onboardingShowLess', mark), [{ store: 'ios' }]);
  await page.close();
});

test('Enter in the by-hand field searches and does not press the main button; blank text sends nothing', async () => {
  const page = await open('competitors', 'light');
  const field = page.getByRole('textbox', { name: /A competitor’s name/ });
  const button = page.getByRole('button', { name: 'Search', exact: true });
  const mark = requests().length;
  assert.equal(await button.isDisabled(), true);
  await field.fill('   ');
  assert.equal(await button.isDisabled(), true);
  await field.press('Enter');
  await field.fill(' coinwise');
  assert.equal(await button.isDisabled(), false);
  await field.press('Enter');
  await until(() => paramsOf('onboardingRivalSearch', mark).length === 1);
  assert.deepEqual(paramsOf('onboardingRivalSearch', mark), [{ query: ' coinwise' }]);
  // busy while the stores answer: the button is disabled and Enter sends nothing more
  await page.locator('.status-line', { hasText: 'The stores are answering…' }).waitFor();
  assert.equal(await button.isDisabled(), true);
  await field.press('Enter');
  await release('onboardingRivalSearch');
  await page.locator('.found-group').first().waitFor();
  assert.equal(paramsOf('onboardingRivalSearch', mark).length, 1);
  // the field keeps what was typed while it has the focus
  assert.equal(await field.inputValue(), ' coinwise');
  // an Enter outside the field reaches the window and presses the main button
  await page.locator('.competitors-step h1').click();
  await page.keyboard.press('Enter');
  await until(() => paramsOf('onboardingPrimary', mark).length === 1);
  await page.locator('.page[data-step="measure"] .measure-step h1').waitFor();
  await page.close();
});

for (const scheme of ['light', 'dark']) {
  test(`the measure step before the start and while measuring with its first results (${scheme})`, async () => {
    const page = await open('measure', scheme);
    const mark = requests().length;
    assert.equal(await page.locator('.summary-row').count(), 6);
    assert.equal(await page.locator('.lines li').count(), 6);
    assert.deepEqual((await page.locator('.summary-row .mark').allTextContents()).map((t) => t.replace(/\p{Co}/gu, '')), ['App Store', 'Google Play']);
    await page.getByRole('button', { name: 'Find the Local Words' }).click();
    await until(() => paramsOf('localWordsOpen', mark).length === 1);
    await still(page);
    await shotWhole(page, `onboarding-measure-ready-${scheme}`);

    const footer = page.locator('.footer');
    assert.deepEqual(await footer.getByRole('button').allTextContents(), ['Set Up Later', 'Back', 'Start Measuring']);
    await page.locator('.measure-step h1').click();
    await page.keyboard.press('Enter'); // the main button starts measuring
    const track = page.getByRole('progressbar');
    await track.waitFor();
    assert.equal(await track.getAttribute('aria-valuenow'), '0');
    assert.equal(await track.locator('.fill').evaluate((n) => n.getBoundingClientRect().width), 0);
    await release('onboardingPrimary'); // the listing is read
    await release('onboardingPrimary'); // the first searches are made
    await page.locator('.result').nth(2).waitFor();
    assert.equal(await track.getAttribute('aria-valuenow'), '49');
    assert.equal(await page.locator('.lines').count(), 0);
    // While it measures, the footer only leads on to the overview.
    assert.deepEqual(await footer.getByRole('button').allTextContents(), ['Open Overview']);
    await settled(page); // the fill has eased to its width
    const [fill, whole] = await Promise.all([track.locator('.fill').boundingBox(), track.boundingBox()]);
    assert.ok(Math.abs(fill.width - whole.width * 0.49) < 1.5);
    await shotWhole(page, `onboarding-measuring-${scheme}`);
    await page.close();
  });
}

test('at the window’s smallest size every step fits its width and scrolls to its end above the footer', async () => {
  for (const step of ['app', 'countries', 'keywords', 'competitors', 'measure']) {
    const page = await open(step, 'light', { viewport: { width: 1120, height: 720 } });
    await settled(page);
    const scroller = page.locator(`.page[data-step="${step}"]`);
    const overflow = await scroller.evaluate((p) => ({
      wider: p.scrollWidth > p.clientWidth,
      sticking: [...p.querySelectorAll('*')].filter((n) => n.getBoundingClientRect().right > p.getBoundingClientRect().right + 1).length,
    }));
    assert.deepEqual(overflow, { wider: false, sticking: 0 }, step);
    await scrolledTo(scroller, 'end');
    const [column, footer] = await Promise.all([scroller.locator('> .column').boundingBox(), page.locator('.footer').boundingBox()]);
    assert.ok(column.y + column.height <= footer.y + 1, `${step}: the footer covers the end of the page`);
    if (step === 'competitors') await page.screenshot({ path: join(artifacts, 'onboarding-competitors-end-light.png') });
    await page.close();
  }
});
