// The local-words sheet in a real browser, against the stand-in's sheet (standin-localwords.mjs):
// opened from the keyword page's local-word link and from the first-run flow's measure step. Each
// control's request is checked in what the stand-in was asked; the sheet is saved as screenshots
// in $KELDRA_WEB_ARTIFACTS, light and dark.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, launchBrowser, requestsIn, scratch, settled, standinServer, startRelay, test, until } from './harness.mjs';

const work = scratch('keldra-localwords-');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? work;
const startFile = join(work, 'start');
writeFileSync(startFile, 'measure');
let keywordRelay, flowRelay, browser;
const keywordCalls = join(work, 'keyword-calls');
const flowCalls = join(work, 'flow-calls');

before(async () => {
  const server = standinServer(work);
  keywordRelay = await startRelay(server, { STANDIN_PAGE: 'keyword', STANDIN_LOCALWORDS: '1', STANDIN_CALLS: keywordCalls });
  flowRelay = await startRelay(server, { STANDIN_ONBOARDING: startFile, STANDIN_LOCALWORDS: '1', STANDIN_CALLS: flowCalls });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await keywordRelay?.stop();
  await flowRelay?.stop();
});

const paramsOf = (calls, method, mark) => requestsIn(calls).slice(mark).filter((c) => c.method === method).map((c) => c.params);
async function sent(calls, method, mark, count = 1) {
  await until(() => paramsOf(calls, method, mark).length >= count);
  return paramsOf(calls, method, mark);
}
const sheetShot = async (page, name) => { await settled(page); await page.screenshot({ path: join(artifacts, `localwords-${name}.png`) }); };

for (const scheme of ['light', 'dark']) {
  test(`the keyword page's link opens the sheet, which asks, checks, selects, adds, uses, keeps and closes (${scheme})`, async () => {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme });
    await page.goto(keywordRelay.address);
    const at = () => requestsIn(keywordCalls).length;
    let mark = at();
    await page.getByRole('button', { name: 'Find local words' }).click();
    assert.deepEqual(await sent(keywordCalls, 'localWordsOpen', mark), [{ focus: 'budget planner' }]);
    const sheet = page.locator('[data-sheet="localWords"]');
    await sheet.waitFor();

    // The focused keyword's group first; a group of four countries folds to three until shown all.
    assert.deepEqual(await sheet.locator('.group .word').allTextContents(), ['“budget planner”', '“budget”']);
    const planner = sheet.locator('[data-group="Budget planning|budget planner"]');
    assert.equal(await planner.locator('.row').count(), 3);
    mark = at();
    await planner.getByRole('button', { name: 'Show All 4' }).click();
    assert.deepEqual(await sent(keywordCalls, 'localWordsExpand', mark), [{ group: 'Budget planning|budget planner' }]);
    await planner.getByRole('button', { name: 'Show Less' }).waitFor();
    assert.equal(await planner.locator('.row').count(), 4);
    assert.equal(await sheet.locator('.row .use').first().isDisabled(), true); // nothing to use before asking

    // Asking: the button works, then the words come with their checks running, then answered.
    mark = at();
    await sheet.getByRole('button', { name: 'Find Local Words' }).click();
    await sent(keywordCalls, 'localWordsAsk', mark);
    const germany = sheet.locator('[data-row="Budget planning|budget planner|de"]');
    await germany.locator('.chip', { hasText: 'haushaltsbuch' }).waitFor();
    await germany.locator('.chip .suggested').waitFor();
    assert.equal(await germany.locator('.chip.chosen').getAttribute('data-word'), 'haushaltsbuch');
    assert.match(await germany.locator('.checks').textContent(), /^Suggested by the App Store in Germany/);
    assert.equal(await germany.locator('.chip .refused').count(), 1);

    // A chip selects its word.
    mark = at();
    await germany.locator('.chip', { hasText: 'budgetplaner' }).click();
    assert.deepEqual(await sent(keywordCalls, 'localWordsSelect', mark), [{ row: 'Budget planning|budget planner|de', word: 'budgetplaner' }]);
    await germany.locator('.chip.chosen', { hasText: 'budgetplaner' }).waitFor();

    // An own word: every input event sends the draft; blanks add nothing; Enter adds and empties the field.
    const france = sheet.locator('[data-row="Budget planning|budget|fr"]');
    const field = france.locator('.own-field');
    mark = at();
    await field.fill('  ');
    assert.equal(await france.locator('.own-check').isDisabled(), true);
    await field.press('Enter');
    await field.fill('Budget Maison');
    await field.press('Enter');
    assert.deepEqual((await sent(keywordCalls, 'localWordsDraft', mark, 2)).at(-1), { row: 'Budget planning|budget|fr', text: 'Budget Maison' });
    assert.deepEqual(await sent(keywordCalls, 'localWordsAddOwn', mark), [{ row: 'Budget planning|budget|fr' }]);
    assert.equal(await field.inputValue(), '');
    await france.locator('.chip.chosen', { hasText: 'budget maison' }).locator('.by-you').waitFor();

    // Use and keep settle their rows.
    const spain = sheet.locator('[data-row="Budget planning|budget planner|es"]');
    mark = at();
    await spain.getByRole('button', { name: 'Use' }).click();
    assert.deepEqual(await sent(keywordCalls, 'localWordsUse', mark), [{ row: 'Budget planning|budget planner|es' }]);
    await spain.locator('.settled', { hasText: 'Tracked as “presupuesto”' }).waitFor();
    const italy = sheet.locator('[data-row="Budget planning|budget planner|it"]');
    await italy.getByRole('button', { name: 'Keep as Written' }).click();
    await italy.locator('.settled', { hasText: 'Kept as written.' }).waitFor();
    assert.equal(await italy.locator('.actions').count(), 0);
    await sheetShot(page, `keyword-${scheme}`);

    mark = at();
    await sheet.getByRole('button', { name: 'Use All Suggested' }).click();
    await sent(keywordCalls, 'localWordsUseAll', mark);
    await sheet.locator('[data-row="Budget planning|budget planner|at"] .settled').waitFor();

    // Escape closes it through the server.
    mark = at();
    await page.keyboard.press('Escape');
    await sent(keywordCalls, 'localWordsClose', mark);
    await sheet.waitFor({ state: 'detached' });
    await page.close();
  });
}

test('the measure step of the first-run flow opens the sheet over the flow, and Done closes it', async () => {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.goto(flowRelay.address);
  await page.locator('.page[data-step="measure"]').waitFor();
  const mark = requestsIn(flowCalls).length;
  await page.getByRole('button', { name: 'Find the Local Words' }).click();
  assert.deepEqual(await sent(flowCalls, 'localWordsOpen', mark), [null]);
  const sheet = page.locator('[data-sheet="localWords"]');
  await sheet.waitFor();
  assert.equal(await page.locator('.page[data-step="measure"]').count(), 1); // the flow stays beneath
  await sheetShot(page, 'measure');
  await sheet.getByRole('button', { name: 'Done' }).click();
  await sent(flowCalls, 'localWordsClose', mark);
  await sheet.waitFor({ state: 'detached' });
  await page.close();
});
