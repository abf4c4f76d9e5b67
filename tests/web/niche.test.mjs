// The niche finder page in a real browser against the stand-in niche view (standin-niche.mjs): every
// control is used, its request checked in what the stand-in was asked, and every request the page
// sent is checked to be one quorvel-server serves. Each state is saved as a screenshot in
// $KELDRA_WEB_ARTIFACTS, light and dark.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { root, shotWindow, standinFlow, until } from './harness.mjs';

const flow = standinFlow('niche', 'STANDIN_NICHE');
const { artifacts, paramsOf } = flow;
const asked = flow.requests;
async function sent(method, mark, count = 1) {
  await until(() => paramsOf(method, mark).length >= count);
  return paramsOf(method, mark);
}

// The names quorvel-server answers, as its table test lists them.
const served = (() => {
  const source = readFileSync(join(root, 'tests/models/Server/ServerTablesTests.cpp'), 'utf8');
  const list = source.match(/const std::vector<std::string> served = \{([\s\S]*?)\n\};/)[1];
  return new Set([...list.replace(/\/\/.*$/gm, '').matchAll(/"([^"]+)"/g)].map((m) => m[1]));
})();

async function open(scheme, start = 'read') {
  const page = await flow.open(start, scheme);
  await page.locator('.niche h1', { hasText: 'Find a Niche' }).waitFor();
  return page;
}
const shot = (page, name) => shotWindow(page, join(artifacts, `niche-${name}.png`));
const rows = (page) => page.locator('.openings [role="option"]');

for (const scheme of ['light', 'dark']) {
  test(`the pickers, the read button, a run's progress and its ending (${scheme})`, async () => {
    const page = await open(scheme);
    await shot(page, `read-${scheme}`);

    // Google Play is explained, never offered; its button leads to the keyword finder.
    let mark = asked().length;
    await page.getByRole('button', { name: /Google Play/ }).click();
    await page.getByRole('button', { name: 'Find Keywords' }).click();
    assert.deepEqual(await sent('openFigure', mark), [{ target: 'findKeywords' }]);

    // The country picker asks its list on opening and on each keystroke; Enter picks the first entry.
    mark = asked().length;
    await page.getByRole('button', { name: 'Country', exact: true }).click();
    await page.getByRole('listbox', { name: 'Country' }).waitFor();
    assert.deepEqual((await sent('nicheList', mark))[0], { which: 'country', query: '' });
    await page.getByPlaceholder('Search a country').pressSequentially('fr');
    await until(() => paramsOf('nicheList', mark).some((p) => p.query === 'fr'));
    await page.getByRole('option', { name: /France/ }).waitFor();
    await page.getByPlaceholder('Search a country').press('Enter');
    assert.deepEqual(await sent('nicheChoose', mark), [{ country: 'fr' }]);
    await page.getByRole('button', { name: 'Country', exact: true }).filter({ hasText: 'France' }).waitFor();

    // A category is picked by its genre, sent as a number.
    mark = asked().length;
    await page.getByRole('button', { name: 'Category', exact: true }).click();
    await page.getByRole('option', { name: 'Arcade' }).click();
    assert.deepEqual(await sent('nicheChoose', mark), [{ genre: 7003 }]);
    assert.deepEqual(paramsOf('nicheList', mark)[0], { which: 'category', query: '' });

    // Reading shows the progress with its stop button; the pickers wait meanwhile.
    mark = asked().length;
    await page.getByRole('button', { name: 'Read', exact: true }).click();
    await sent('nicheStart', mark);
    await page.getByRole('status').filter({ hasText: 'Searching phrases' }).waitFor();
    assert.ok(await page.getByRole('button', { name: 'Country', exact: true }).isDisabled());
    assert.ok(await page.getByRole('button', { name: 'Read', exact: true }).isDisabled());
    await shot(page, `running-${scheme}`);
    await page.getByRole('button', { name: 'Stop' }).click();
    await sent('nicheStop', mark);
    await page.locator('.ending', { hasText: 'Stopped after 12 searches' }).waitFor();

    // Enter on the page reads again.
    mark = asked().length;
    await page.locator('.niche h1').click();
    await page.keyboard.press('Enter');
    await sent('nicheStart', mark);
    await page.close();
  });

  test(`the openings list: tick, select, move and hold its order under the pointer (${scheme})`, async () => {
    const page = await open(scheme);
    assert.deepEqual(await page.locator('.openings .term').allTextContents(), ['habit tracker', 'mood diary', 'focus timer', 'daily planner']);
    assert.equal(await page.locator('.openings .detail .tile').count(), 10);

    let mark = asked().length;
    await rows(page).first().hover();
    assert.deepEqual(await sent('nicheHover', mark), [{ inside: true, order: '1,2,4,0' }]);
    await page.getByRole('checkbox', { name: 'Choose daily planner' }).click();
    assert.deepEqual(await sent('nicheToggle', mark), [{ ordinal: 0 }]);
    await page.getByRole('checkbox', { name: 'Choose daily planner', checked: true }).waitFor();
    await page.locator('.openings .chosen', { hasText: '4 chosen' }).waitFor();

    await page.getByRole('button', { name: /^mood diary/ }).click();
    assert.deepEqual(await sent('nicheSelect', mark), [{ ordinal: 2 }]);
    await page.locator('[role="option"][aria-selected="true"]', { hasText: 'mood diary' }).waitFor();
    await page.getByRole('button', { name: /^mood diary/ }).click();
    assert.deepEqual((await sent('nicheSelect', mark, 2))[1], { ordinal: null });

    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
    assert.deepEqual(await sent('nicheMove', mark, 2), [{ step: 1 }, { step: -1 }]);

    await page.getByRole('button', { name: 'Plan an App with These' }).click();
    assert.deepEqual(await sent('planApp', mark), [{ name: '', phrases: ['habit tracker', 'mood diary', 'focus timer', 'daily planner'], store: 'ios', country: 'us' }]);
    await shot(page, `openings-${scheme}`);

    await page.mouse.move(5, 5);
    assert.deepEqual((await sent('nicheHover', mark, 2))[1], { inside: false });
    await page.close();
  });
}

test('with nothing read the list says what it waits for and the read button waits for a category', async () => {
  const page = await open('light', 'fresh');
  await page.locator('.openings .empty', { hasText: 'once a reading has searched' }).waitFor();
  assert.ok(await page.getByRole('button', { name: 'Read', exact: true }).isDisabled());
  const mark = asked().length;
  await page.locator('.niche h1').click();
  await page.keyboard.press('Enter');
  await page.getByRole('button', { name: 'Category', exact: true }).click();
  await page.getByRole('option', { name: 'Games' }).click();
  await sent('nicheChoose', mark);
  assert.deepEqual(paramsOf('nicheStart', mark), []);
  await shot(page, 'fresh');
  await page.close();
});

test('every request the page sent is one the server serves', () => {
  const methods = new Set(asked().map((c) => c.method));
  for (const method of ['niche', 'nicheList', 'nicheChoose', 'nicheStart', 'nicheStop', 'nicheSelect', 'nicheToggle', 'nicheMove', 'nicheHover'])
    assert.ok(methods.has(method), method);
  const unknown = [...methods].filter((m) => !served.has(m));
  assert.deepEqual(unknown, []);
});
