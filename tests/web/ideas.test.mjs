// The keyword ideas page, the launch plan and the plan sheet in a real browser against the stand-in
// (standin-ideas.mjs). Each control's request is checked in what the stand-in was asked, and each
// state is saved as a screenshot in $KELDRA_WEB_ARTIFACTS, light and dark.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { settled, shotWindow, standinFlow, test, until } from './harness.mjs';

const flow = standinFlow('ideas', 'STANDIN_IDEAS');
const { artifacts, paramsOf } = flow;
const mark = () => flow.requests().length;
async function sent(method, from, count = 1) {
  await until(() => paramsOf(method, from).length >= count);
  return paramsOf(method, from);
}
const shot = (page, name) => shotWindow(page, join(artifacts, `ideas-${name}.png`));
const seedField = (page) => page.getByPlaceholder('A word, like budget');
const rowOf = (page, text) => page.locator('.results .row', { has: page.locator('.text', { hasText: new RegExp(`^${text}$`) }) });

for (const scheme of ['light', 'dark']) {
  test(`the ideas page searches, measures every idea, stops and tracks (${scheme})`, async () => {
    const page = await flow.open('ideas', scheme);
    await page.locator('.ideas h1', { hasText: 'Find Keywords' }).waitFor();
    // A seed of spaces cannot be searched, by button or by Enter.
    const go = page.locator('button.go');
    await seedField(page).fill('   ');
    assert.equal(await go.isDisabled(), true);
    const beforeEnter = mark();
    await seedField(page).press('Enter');

    // The country picker: its menu, a choice, Escape and an outside press close it.
    await page.locator('button.picker').click();
    assert.equal(await page.locator('[role=menuitemradio]').count(), 3);
    assert.equal(await page.locator('[role=menuitemradio][aria-checked=true]').textContent(), '\u{e182}🇺🇸  United States');
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('[role=menuitemradio]').count(), 0);
    await page.locator('button.picker').click();
    let from = mark();
    await page.locator('[role=menuitemradio]', { hasText: 'France' }).click();
    assert.deepEqual(await sent('ideasCountry', from), [{ country: 'fr' }]);
    // Requests are sent in order: a search the Enter sent would be in the log before this one.
    assert.equal(paramsOf('ideasSearch', beforeEnter).length, 0);
    await page.locator('button.picker', { hasText: 'France' }).waitFor();

    from = mark();
    await seedField(page).fill('habit');
    await go.click();
    assert.deepEqual(await sent('ideasSearch', from), [{ seed: 'habit', country: 'fr' }]);
    await page.locator('.answering', { hasText: 'The store is answering…' }).waitFor();
    await flow.release('ideasSearch'); // the store answers
    await page.locator('.measure-all.working').waitFor();
    await page.locator('.hint', { hasText: 'Connect Apple Search Ads' }).waitFor();
    assert.equal(await page.locator('.results .row').count(), 4);
    await shot(page, `measuring-${scheme}`);

    // The run is stopped: the rows under way open again and measure-all is offered once more.
    from = mark();
    await page.locator('button.stop').click();
    await sent('ideasStop', from);
    await page.locator('.measure-all:not(.working)').waitFor();
    assert.equal(await page.locator('.results .row .measuring').count(), 0);

    // Measure all, then one row's own measure; the store that does not answer says so in its row.
    from = mark();
    await page.locator('.measure-all').click();
    await sent('ideasMeasureAll', from);
    await until(() => true);
    await rowOf(page, 'habit offline').locator('.words', { hasText: 'No answer' }).waitFor();
    await rowOf(page, 'best habit').locator('.checked').waitFor();
    assert.equal(await page.locator('.measure-all').count(), 0);
    assert.match(await rowOf(page, 'habit').locator('.difficulty').textContent(), /53\s+Medium/);
    assert.equal(await rowOf(page, 'best habit').locator('.done').textContent(), '\u{e182}Tracked');

    from = mark();
    await rowOf(page, 'habit tracker').getByRole('button', { name: 'Track' }).click();
    assert.deepEqual(await sent('ideaTrack', from), [{ id: 'habit tracker' }]);
    await rowOf(page, 'habit tracker').locator('.done').waitFor();
    from = mark();
    await page.locator('.hint button').click();
    assert.deepEqual(await sent('openFigure', from), [{ target: 'settings' }]);
    await settled(page);
    await shot(page, `found-${scheme}`);

    // A search of nothing, and a store that gives no answer at all.
    await seedField(page).fill('zzz');
    await seedField(page).press('Enter');
    await flow.release('ideasSearch');
    await page.locator('.nothing', { hasText: 'The store suggested nothing' }).waitFor();
    await seedField(page).fill('offline');
    await go.click();
    await flow.release('ideasSearch');
    await page.locator('.no-answer', { hasText: 'The store did not answer.' }).waitFor();
    await shot(page, `no-answer-${scheme}`);
    await page.close();
  });

  test(`a measure button measures its own row (${scheme})`, async () => {
    const page = await flow.open('ideas', scheme);
    await seedField(page).fill('notes');
    await page.locator('button.go').click();
    await flow.release('ideasSearch');
    await page.locator('button.stop').click();
    await page.locator('.measure-all:not(.working)').waitFor();
    // The first row the run did not reach before it stopped.
    const open = page.locator('.results .row', { has: page.getByRole('button', { name: 'Measure', exact: true }) }).first();
    const text = await open.locator('.text').textContent();
    const from = mark();
    await open.getByRole('button', { name: 'Measure', exact: true }).click();
    assert.deepEqual(await sent('ideaMeasure', from), [{ id: text.toLowerCase() }]);
    await rowOf(page, text).locator('.checked, .words').waitFor();
    await page.close();
  });

  test(`the competitor menu opens a followed competitor's keywords (${scheme})`, async () => {
    const page = await flow.open('ideas', scheme);
    const button = page.locator('.theirs button.menu-button', { hasText: 'Their Keywords' });
    await button.click();
    assert.deepEqual(await page.getByRole('menuitem').allTextContents(), ['Penny Budget', 'Spendwise']);
    const from = mark();
    await page.getByRole('menuitem', { name: 'Spendwise' }).click();
    assert.deepEqual(await sent('theirKeywordsOpen', from), [{ storeID: '2000000007' }]);
    assert.equal(await page.getByRole('menuitem').count(), 0);
    await page.close();
  });

  test(`the launch plan's steps, brief editor, link and keyword table (${scheme})`, async () => {
    const page = await flow.open('launchPlan', scheme);
    await page.locator('.launch h1', { hasText: 'Habit Loop' }).waitFor();
    assert.equal(await page.locator('.step').count(), 4);
    assert.equal(await page.locator('.step .ink-button').textContent(), 'Edit');  // the first step to do
    assert.equal(await page.locator('tbody tr').count(), 6);
    await page.getByRole('button', { name: 'Show all 8' }).click();
    assert.equal(await page.locator('tbody tr').count(), 8);
    assert.equal(await page.locator('tbody tr.late').count(), 2);
    await page.getByRole('button', { name: 'Show less' }).click();
    await shot(page, `plan-${scheme}`);

    // The brief editor: counted on every input, an empty brief cannot be saved, a second click closes it.
    await page.getByRole('button', { name: 'Edit' }).click();
    const area = page.locator('.brief-editor textarea');
    await area.waitFor();
    const save = page.locator('.brief-editor').getByRole('button', { name: 'Save' });
    assert.equal(await save.isDisabled(), true);
    let from = mark();
    await area.fill('Habits that stick.');
    await sent('briefCount', from);
    await page.locator('.brief-editor .count', { hasText: '18/500' }).waitFor();
    await area.click();  // a press inside keeps it open
    assert.equal(await page.locator('.brief-editor').count(), 1);
    await shot(page, `brief-editor-${scheme}`);
    from = mark();
    await save.click();
    assert.deepEqual(await sent('saveBrief', from), [{ text: 'Habits that stick.' }]);
    await page.locator('.brief-editor').waitFor({ state: 'detached' });
    await page.locator('.step .detail', { hasText: 'Habits that stick.' }).waitFor();
    await page.getByRole('button', { name: 'Edit' }).click();
    await page.locator('.brief-editor').waitFor();
    await page.getByRole('button', { name: 'Edit' }).click();
    await page.locator('.brief-editor').waitFor({ state: 'detached' });

    // Find more and write the listing go to the server; the link field links and then goes away.
    from = mark();
    await page.getByRole('button', { name: 'Write your listing' }).click();
    assert.deepEqual(await sent('launchPlanStep', from), [{ action: 'writeListing' }]);
    await page.getByRole('button', { name: 'Link it' }).click();
    const field = page.getByPlaceholder('Its store link or id');
    await field.fill('not a link');
    await field.press('Enter');
    await page.locator('.link-editor .loss', { hasText: 'Paste the app’s store link or id.' }).waitFor();
    await page.mouse.click(5, 880);  // an outside press closes it
    await page.locator('.link-editor').waitFor({ state: 'detached' });
    await page.getByRole('button', { name: 'Link it' }).click();
    assert.equal(await field.inputValue(), '');  // opened afresh, empty
    from = mark();
    await field.fill('1600000001');
    await page.locator('.link-editor').getByRole('button', { name: 'Link' }).click();
    assert.deepEqual(await sent('linkDraft', from), [{ text: '1600000001' }]);
    await page.locator('.link-editor').waitFor({ state: 'detached' });
    await until(() => true);
    await page.getByRole('button', { name: 'Link it' }).waitFor({ state: 'detached' });
    from = mark();
    await page.getByRole('button', { name: 'Find more' }).click();
    assert.deepEqual(await sent('launchPlanStep', from), [{ action: 'findMore' }]);
    await page.locator('.ideas h1').waitFor();
    await page.close();
  });

  test(`the link editor of the last step stays inside the window, failure and all (${scheme})`, async () => {
    const page = await flow.open('launchPlan', scheme);
    await page.getByRole('button', { name: 'Link it' }).click();
    const field = page.getByPlaceholder('Its store link or id');
    await field.fill('not a link');
    await field.press('Enter');
    const failure = page.locator('.link-editor .loss', { hasText: 'Paste the app’s store link or id.' });
    await failure.waitFor();
    await settled(page);
    // The page area scrolls only up and down: what passes its right edge is cut off.
    const right = await page.evaluate(() => {
      const area = document.querySelector('.page-scroll');
      return area.getBoundingClientRect().left + area.clientWidth;
    });
    for (const part of [page.locator('.link-editor'), page.locator('.link-editor').getByRole('button', { name: 'Link' }), failure]) {
      const box = await part.boundingBox();
      assert.ok(box.x >= 0 && box.x + box.width <= right, `${box.x} + ${box.width} within ${right}`);
    }
    // Its arrow still points at the action it opened from.
    const action = await page.getByRole('button', { name: 'Link it' }).boundingBox();
    const arrow = await page.evaluate(() => {
      const pop = document.querySelector('.link-editor');
      return pop.getBoundingClientRect().left + parseFloat(getComputedStyle(pop, '::before').left) + 5;
    });
    assert.ok(arrow > action.x && arrow < action.x + action.width, `arrow at ${arrow}, action ${action.x}..${action.x + action.width}`);
    await shot(page, `link-failed-${scheme}`);
    await page.close();
  });

  test(`the plan sheet opens from the sidebar, edits, refuses and creates (${scheme})`, async () => {
    const page = await flow.open('ideas', scheme);
    await page.locator('.ideas h1').waitFor();
    let from = mark();
    await page.locator('.sidebar-column').getByText('Plan an app').click();
    await sent('planApp', from);
    const sheet = page.getByRole('dialog', { name: 'Plan an App' });
    await sheet.waitFor();
    await page.waitForFunction(() => document.activeElement?.placeholder === 'A working name is fine');
    const create = sheet.getByRole('button', { name: 'Create' });
    assert.equal(await create.isDisabled(), true);
    assert.equal(await create.getAttribute('data-tip'), 'Give the app a name, even a working one.');
    await settled(page);
    await shot(page, `sheet-${scheme}`);

    from = mark();
    await sheet.getByPlaceholder('A working name is fine').fill('Taken');
    await sheet.getByRole('textbox', { name: 'What the App Does' }).fill('x'.repeat(501));
    await sheet.locator('.count.over', { hasText: '501/500' }).waitFor();
    await sheet.getByRole('textbox', { name: 'What the App Does' }).fill('Habits that stick.');
    await sheet.getByPlaceholder('habit tracker, daily habits').fill('habits, streaks');
    assert.deepEqual((await sent('planEdit', from, 4)).slice(-1), [{ keywords: 'habits, streaks' }]);
    from = mark();
    await sheet.getByRole('button', { name: 'Google Play' }).click();
    assert.deepEqual(await sent('planEdit', from), [{ store: 'android' }]);
    // The add menu: drawn whole over the sheet (each of its countries can be pressed where it shows),
    // a pick adds the country; Escape closes only the menu.
    await sheet.getByRole('button', { name: 'Add a Country' }).click();
    await sheet.getByRole('menu').waitFor();
    await settled(page);
    const hidden = await sheet.getByRole('menu').evaluate((menu) => {
      const edge = menu.getBoundingClientRect();
      const corners = [[edge.left + 3, edge.top + 3], [edge.right - 3, edge.top + 3], [edge.left + 3, edge.bottom - 3], [edge.right - 3, edge.bottom - 3]];
      const items = [...menu.querySelectorAll('[role=menuitem]')].map((item) => [item, item.getBoundingClientRect()])
        .filter(([, box]) => box.bottom <= edge.bottom)  // the menu's own scrolling hides the rest
        .map(([item, box]) => [box.left + box.width / 2, box.top + box.height / 2, item.textContent]);
      return [...corners, ...items].filter(([x, y]) => !menu.contains(document.elementFromPoint(x, y)))
        .map(([x, y, text]) => text ?? `${x},${y}`);
    });
    assert.deepEqual(hidden, []);
    await shot(page, `sheet-add-menu-${scheme}`);
    from = mark();
    await sheet.getByRole('menuitem', { name: /France/ }).click();
    assert.deepEqual(await sent('planEdit', from), [{ toggle: 'fr' }]);
    await sheet.getByRole('button', { name: /France/ }).waitFor();
    await sheet.getByRole('button', { name: 'Add a Country' }).click();
    await page.keyboard.press('Escape');
    assert.equal(await sheet.getByRole('menu').count(), 0);
    assert.equal(await sheet.count(), 1);
    from = mark();
    await sheet.getByRole('button', { name: /France/ }).click();
    assert.deepEqual(await sent('planEdit', from), [{ toggle: 'fr' }]);

    // A failed creation stays on the sheet with its message; a second one with Ctrl+Enter creates.
    from = mark();
    await create.click();
    await sent('planCreate', from);
    await sheet.locator('.create.working').waitFor();
    await flow.release('planCreate'); // the database refuses
    await sheet.locator('.refused', { hasText: 'the database is busy' }).waitFor();
    await shot(page, `sheet-refused-${scheme}`);
    await sheet.getByPlaceholder('A working name is fine').fill('Habit Loop');
    from = mark();
    await page.keyboard.press('Control+Enter');
    await sent('planCreate', from);
    await flow.release('planCreate');
    await sheet.waitFor({ state: 'detached' });
    await page.locator('.launch h1', { hasText: 'Habit Loop' }).waitFor();

    // Cancel and Escape close a sheet.
    await page.locator('.sidebar-column').getByText('Plan an app').click();
    await sheet.waitFor();
    await sheet.getByRole('button', { name: 'Cancel' }).click();
    await sheet.waitFor({ state: 'detached' });
    await page.locator('.sidebar-column').getByText('Plan an app').click();
    await sheet.waitFor();
    from = mark();
    await page.keyboard.press('Escape');
    await sent('planCancel', from);
    await sheet.waitFor({ state: 'detached' });
    await page.close();
  });
}
