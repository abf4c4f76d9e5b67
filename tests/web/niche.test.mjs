// The niche finder page in a real browser against the stand-in niche view (standin-niche.mjs): every
// control is used, its request checked in what the stand-in was asked, and every request the page
// sent is checked to be one quorvel-server serves. Each state is saved as a screenshot in
// $KELDRA_WEB_ARTIFACTS, light and dark.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { settled, shotWindow, standinFlow, test, until } from './harness.mjs';
import { served } from './standin-requests.mjs';

const flow = standinFlow('niche', 'STANDIN_NICHE');
const { artifacts, paramsOf } = flow;
const asked = flow.requests;
async function sent(method, mark, count = 1) {
  await until(() => paramsOf(method, mark).length >= count);
  return paramsOf(method, mark);
}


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
    // France is in the whole list too: Enter waits until the answer to "fr" heads the list.
    await page.getByRole('listbox', { name: 'Country' }).getByRole('option').first().filter({ hasText: 'France' }).waitFor();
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
    await flow.release('nicheStart'); // the first searches are measured
    await page.getByRole('status').filter({ hasText: '12 of 40' }).waitFor();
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

  test(`an opening's icon tiles: a picture, faded and dashed within reach, a plain square without (${scheme})`, async () => {
    const mark = asked().length;
    const page = await open(scheme);
    const tiles = page.locator('.openings .detail .tile');
    await page.locator('.openings .detail img').nth(1).waitFor();
    const drawn = await tiles.evaluateAll((all) => all.map((tile) => {
      const img = tile.querySelector('img');
      const square = tile.querySelector('.vacant');
      const rect = tile.querySelector('svg rect');
      return {
        app: tile.dataset.app ?? null, text: tile.textContent.trim(), tip: tile.dataset.tip,
        size: [tile.offsetWidth, tile.offsetHeight], radius: getComputedStyle(tile).borderRadius,
        picture: img ? Number(getComputedStyle(img).opacity) : null,
        square: square ? getComputedStyle(square).backgroundColor : null,
        dashes: rect && { dash: rect.getAttribute('stroke-dasharray'), width: rect.getAttribute('stroke-width'), inset: rect.getAttribute('x'), radius: rect.getAttribute('rx') },
      };
    }));
    const rule = await page.evaluate(() => {
      const probe = document.body.appendChild(document.createElement('span'));
      probe.style.backgroundColor = 'var(--rule)';
      const colour = getComputedStyle(probe).backgroundColor;
      probe.remove();
      return colour;
    });
    for (const tile of drawn) {
      assert.deepEqual(tile.size, [16, 16]);
      assert.equal(tile.radius, '4px');
      assert.equal(tile.text, '', 'no letter stands for a missing picture');
    }
    const dashed = { dash: '2.6 2', width: '1.5', inset: '0.75', radius: '3.25' };
    assert.deepEqual(drawn.slice(0, 4).map(({ app, picture, square, dashes }) => ({ app, picture, square, dashes })), [
      { app: '1500000000', picture: 1, square: null, dashes: null },
      { app: '1500000001', picture: null, square: rule, dashes: null },
      { app: '1500000002', picture: null, square: rule, dashes: null },
      { app: '1500000003', picture: 0.35, square: null, dashes: dashed },
    ]);
    assert.ok(drawn.slice(4).every((tile) => tile.app === null && tile.square === rule && !tile.dashes));
    assert.equal(drawn[4].tip, 'No app holds this place');
    await settled(page);
    await shot(page, `tiles-${scheme}`);

    // Folded and unfolded again, the tiles ask for no picture twice.
    await page.getByRole('button', { name: /^mood diary/ }).click();
    await page.locator('[role="option"][aria-selected="true"]', { hasText: 'mood diary' }).waitFor();
    await page.getByRole('button', { name: /^habit tracker/ }).click();
    await page.locator('[role="option"][aria-selected="true"]', { hasText: 'habit tracker' }).waitFor();
    await page.locator('.openings .detail img').nth(1).waitFor();
    const icons = paramsOf('icon', mark).map((p) => p.storeID);
    assert.equal(icons.length, new Set(icons).size, icons.join(', '));
    assert.ok(paramsOf('icon', mark).every((p) => p.store === 'ios'));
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
    await page.getByRole('dialog', { name: 'Plan an App' }).waitFor();
    await page.keyboard.press('Escape');
    await page.getByRole('dialog').waitFor({ state: 'detached' });
    await shot(page, `openings-${scheme}`);

    await page.mouse.move(5, 5);
    assert.deepEqual((await sent('nicheHover', mark, 2))[1], { inside: false });
    await page.close();
  });
}

for (const scheme of ['light', 'dark']) {
  test(`the map: drawn for the width it reports, a callout on hover, a dot chosen by a click (${scheme})`, async () => {
    const mark = asked().length;
    const page = await open(scheme);
    // The map box is wider than the first drawing: it reports its width in half pixels, once.
    const [{ width }] = await sent('nicheMap', mark);
    assert.equal(width * 2, Math.round(width * 2));
    const box = await page.locator('.map').boundingBox();
    assert.ok(Math.abs(box.width - width) <= 0.5, `${box.width} vs ${width}`);
    await page.locator('.map .label', { hasText: 'habit tracker' }).waitFor();
    assert.equal(await page.locator('.map circle.dot').count(), 60);
    assert.equal(await page.locator('.map .leader').count(), 1);
    assert.equal(await page.locator('.map circle.ring').count(), 1);
    assert.deepEqual(await page.locator('.map .legend .engraved').allTextContents(), ['Open ground', 'Crowded']);
    assert.equal(await page.getByRole('img', { name: /60 searches by popularity and difficulty/ }).count(), 1);
    await shot(page, `map-${scheme}`);

    // Pointing at a dot shows its callout; a click selects it.
    const dot = await page.locator('.map circle.dot[data-id="2"]').boundingBox();
    await page.mouse.move(dot.x + dot.width / 2, dot.y + dot.height / 2);
    await page.locator('.map .callout', { hasText: 'mood diary' }).waitFor();
    assert.ok((await page.locator('.map .callout').textContent()).includes('Difficulty 12'));
    await shot(page, `callout-${scheme}`);
    const clicked = asked().length;
    await page.mouse.down();
    await page.mouse.up();
    assert.deepEqual(await sent('nicheSelect', clicked), [{ ordinal: 2 }]);
    await page.locator('[role="option"][aria-selected="true"]', { hasText: 'mood diary' }).waitFor();
    // The selection ring glides from the dot it was on to the new one.
    const ring = await page.locator('.map circle.ring').evaluate((n) => getComputedStyle(n).transitionDuration);
    assert.ok(parseFloat(ring) > 0.5, ring);
    // Away from every dot the callout goes and a click sends nothing.
    await page.mouse.move(box.x + 4, box.y + box.height - 4);
    await page.locator('.map .callout').waitFor({ state: 'detached' });
    await page.mouse.down();
    await page.mouse.up();
    assert.equal(paramsOf('nicheSelect', clicked).length, 1);

    // Another window size draws the map again for the box's new width.
    const resized = asked().length;
    await page.setViewportSize({ width: 1300, height: 900 });
    const [{ width: again }] = await sent('nicheMap', resized);
    assert.notEqual(again, width);
    const now = await page.locator('.map').boundingBox();
    assert.ok(Math.abs(now.width - again) <= 0.5, `${now.width} vs ${again}`);
    await page.close();
  });

  test(`the app ideas: asked, shown with their searches, each planned (${scheme})`, async () => {
    const page = await open(scheme);
    const ideas = page.locator('.ideas');
    await ideas.getByText('Ask for app ideas built on the best openings.').waitFor();
    const mark = asked().length;
    await ideas.getByRole('button', { name: 'Suggest Apps' }).click();
    await sent('nicheSuggest', mark);
    await flow.release('nicheSuggest'); // the AI answers
    // The ideas may arrive one view after another: the list is read once the last one is drawn.
    await ideas.getByRole('group', { name: 'A focus timer for daily planning' }).waitFor();
    assert.deepEqual(await ideas.locator('.idea .title').allTextContents(), ['A habit tracker with a mood diary', 'A focus timer for daily planning']);
    await ideas.getByRole('button', { name: 'Suggest Others' }).waitFor();
    await shot(page, `ideas-${scheme}`);
    await ideas.getByRole('button', { name: 'Plan This App' }).last().click();
    assert.deepEqual(await sent('planApp', mark), [{ name: 'A focus timer for daily planning', phrases: ['focus timer', 'daily planner'], store: 'ios', country: 'us' }]);
    await page.close();
  });
}

// Notes every animation the page starts: the element's classes, its duration, its first and last frames.
// `motionsOf(name, moving)` answers those of the elements of a class (that move them, with `moving`).
function recordMotions() {
  const started = [];
  const animate = Element.prototype.animate;
  Element.prototype.animate = function (frames, options) {
    const duration = typeof options === 'number' ? options : options?.duration ?? 0;
    if (duration > 0) started.push({ classes: [...this.classList], duration, first: Array.isArray(frames) ? frames[0] : {}, last: Array.isArray(frames) ? frames.at(-1) : {} });
    return animate.call(this, frames, options);
  };
  window.motionsOf = (name, moving) => started.filter((m) => m.classes.includes(name) && (!moving || m.first.transform !== undefined));
}
// Svelte starts a transition's animation a frame after the element changes: waits for `count` of
// them and answers them all.
async function motionsOnce(page, name, count, moving = false) {
  await page.waitForFunction(([n, c, move]) => window.motionsOf(n, move).length >= c, [name, count, moving]);
  return page.evaluate(([n, move]) => window.motionsOf(n, move), [name, moving]);
}

for (const reducedMotion of ['no-preference', 'reduce']) {
  test(`a run's dots pop in, moved openings glide, details fold and ideas rise in one by one (${reducedMotion} motion)`, async () => {
    const reduced = reducedMotion === 'reduce';
    const page = await flow.open('fresh', 'light', { reducedMotion, init: recordMotions });
    await page.locator('.niche h1', { hasText: 'Find a Niche' }).waitFor();
    // Yesterday's reading comes in with its category and is drawn still; today's run brings its dots
    // in as they are measured.
    await page.getByRole('button', { name: 'Category', exact: true }).click();
    await page.getByRole('option', { name: 'Games' }).click();
    await page.locator('.map circle.dot').nth(59).waitFor();
    // Labels slide to new places, once the drawing of a new width has come in.
    if (reduced) {
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(r)))));
      assert.equal(await page.locator('.map .label').first().evaluate((n) => getComputedStyle(n).transitionDuration), '0s');
    } else await page.waitForFunction(() => getComputedStyle(document.querySelector('.map .label')).transitionDuration === '0.5s, 0.5s');
    await page.getByRole('button', { name: 'Read', exact: true }).click();
    // Today's map, still empty, is drawn before its searches come in.
    await page.getByRole('status').filter({ hasText: 'Searching phrases' }).waitFor();
    await flow.release('nicheStart');
    await page.getByRole('status').filter({ hasText: '12 of 40' }).waitFor();
    const pops = await motionsOnce(page, 'dot', 12);
    assert.equal(pops.length, 12);
    for (const pop of pops) {
      assert.ok(Math.abs(pop.duration - (reduced ? 150 : 440.7)) < 0.1, String(pop.duration));
      assert.deepEqual(pop.first, reduced ? { opacity: '0' } : { opacity: '0', transform: 'scale(0.6)' });
    }
    // The run ranked focus timer first: the openings that changed place glide there.
    assert.deepEqual(await page.locator('.openings .term').allTextContents(), ['focus timer', 'habit tracker', 'mood diary', 'daily planner']);
    const glides = await motionsOnce(page, 'row', 3, true);
    assert.equal(glides.length, 3);
    for (const glide of glides) {
      assert.ok(Math.abs(glide.duration - (reduced ? 150 : 514.15)) < 0.1, String(glide.duration));
      // Straight up or down; the first row has no hairline above it, so its height may differ by one.
      assert.match(glide.first.transform, /^translate\(0px, -?[\d.]+px\) scale\(1, [\d.]+\)$/);
    }
    // The progress line came in softly; stopping fades it out quickly.
    const [entering] = await motionsOnce(page, 'progress', 1);
    assert.ok(Math.abs(entering.duration - (reduced ? 150 : 359.91)) < 0.1, String(entering.duration));
    await page.getByRole('button', { name: 'Stop' }).click();
    await page.locator('.ending').waitFor();
    assert.equal((await motionsOnce(page, 'progress', 2))[1].duration, 120);

    // Asked for ideas, the panel shows skeletons, then brings the answer's rows in in order.
    const ideas = page.locator('.ideas');
    await ideas.getByRole('button', { name: 'Suggest Apps' }).click();
    await ideas.getByRole('status').filter({ hasText: 'Thinking' }).waitFor(); // the skeletons, before the answer
    await flow.release('nicheSuggest');
    await ideas.getByRole('group', { name: 'A focus timer for daily planning' }).waitFor();
    const rises = await motionsOnce(page, 'idea', 2);
    assert.equal(rises.length, 2);
    for (const rise of rises) {
      assert.ok(Math.abs(rise.duration - (reduced ? 150 : 514.15)) < 0.1, String(rise.duration));
      assert.deepEqual(rise.first, reduced ? { opacity: '0' } : { opacity: '0', transform: 'translateY(6px)' });
    }
    assert.deepEqual((await motionsOnce(page, 'skeleton', 6)).map((m) => m.duration === 120 ? 'out' : 'in').sort(),
      ['in', 'in', 'in', 'out', 'out', 'out']);

    // A selected opening unfolds its detail; selecting another folds it away.
    for (const term of ['mood diary', 'habit tracker']) {
      await page.getByRole('button', { name: new RegExp(`^${term}`) }).click();
      await page.locator('[role="option"][aria-selected="true"]', { hasText: term }).waitFor();
    }
    const folds = (await motionsOnce(page, 'detail', 3)).sort((a, b) => a.duration - b.duration);
    assert.deepEqual(folds.map((m) => Math.round(m.duration)), reduced ? [150, 150, 150] : [160, 514, 514]);
    if (!reduced) {
      assert.notEqual(folds[0].first.height, '0px');
      assert.deepEqual([folds[1].first.height, folds[2].first.height], ['0px', '0px']);
    }
    await page.close();
  });
}

test('while the AI is asked the ideas show skeletons and what they wait for', async () => {
  const page = await open('light', 'asking');
  const ideas = page.locator('.ideas');
  await ideas.getByRole('status').filter({ hasText: 'Thinking' }).waitFor();
  assert.equal(await ideas.locator('.skeleton').count(), 3);
  assert.equal(await ideas.getByRole('button').count(), 0);
  await shot(page, 'ideas-asking');
  await page.close();
});

test('with nothing read the list says what it waits for and the read button waits for a category', async () => {
  const page = await open('light', 'fresh');
  await page.locator('.openings .empty', { hasText: 'once a reading has searched' }).waitFor();
  await page.locator('.map .empty', { hasText: 'Read a category' }).waitFor();
  assert.equal(await page.locator('.ideas').count(), 0);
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
  for (const method of ['niche', 'nicheMap', 'nicheList', 'nicheChoose', 'nicheStart', 'nicheStop', 'nicheSelect', 'nicheToggle', 'nicheMove', 'nicheHover', 'nicheSuggest'])
    assert.ok(methods.has(method), method);
  const unknown = [...methods].filter((m) => !served.has(m));
  assert.deepEqual(unknown, []);
});

for (const reducedMotion of ['no-preference', 'reduce']) {
  test(`the chosen count rolls up as it grows and down as it falls (${reducedMotion} motion)`, async () => {
    const reduced = reducedMotion === 'reduce';
    const page = await flow.open('read', 'light', { reducedMotion, init: recordMotions });
    await page.locator('.openings .chosen', { hasText: '3 chosen' }).waitFor();
    const shift = (em) => (reduced ? { opacity: '0' } : { opacity: '0', transform: `translateY(${em}em)` });
    for (const [ticks, shown, up, seen] of [[true, '4 chosen', true, 2], [false, '3 chosen', false, 4]]) {
      await page.getByRole('checkbox', { name: 'Choose daily planner', checked: !ticks }).click();
      await page.locator('.openings .chosen', { hasText: shown }).waitFor();
      const rolls = (await motionsOnce(page, 'roll', seen)).slice(seen - 2).sort((a, b) => b.duration - a.duration);
      const [entering, leaving] = rolls;
      assert.ok(Math.abs(entering.duration - (reduced ? 120 : 411.32)) < 0.1, String(entering.duration));
      assert.deepEqual(entering.first, shift(up ? 0.55 : -0.55));
      assert.equal(leaving.duration, reduced ? 90 : 140);
      assert.deepEqual(leaving.last, shift(up ? -0.55 : 0.55));
    }
    // Both texts share one clipped cell, and the old one goes.
    await page.waitForFunction(() => document.querySelectorAll('.openings .chosen .roll').length === 1);
    assert.equal(await page.locator('.openings .chosen .rolling').evaluate((n) => getComputedStyle(n).overflow), 'hidden');
    await page.close();
  });
}

test('both plan buttons open the plan sheet out of themselves', async () => {
  const page = await flow.open('read', 'light', { init: recordMotions });
  await page.locator('.niche h1', { hasText: 'Find a Niche' }).waitFor();
  const ideas = page.locator('.ideas');
  await ideas.getByRole('button', { name: 'Suggest Apps' }).click();
  await flow.release('nicheSuggest');
  await ideas.getByRole('group', { name: 'A focus timer for daily planning' }).waitFor();
  const buttons = [page.getByRole('button', { name: 'Plan an App with These' }), ideas.getByRole('button', { name: 'Plan This App' }).last()];
  for (const [i, button] of buttons.entries()) {
    await button.scrollIntoViewIfNeeded();
    const from = await button.boundingBox();
    await button.click();
    const sheet = page.getByRole('dialog', { name: 'Plan an App' });
    await sheet.waitFor();
    // The sheet's entrances, which start transparent.
    const opening = (n) => window.motionsOf('sheet').filter((m) => m.first.opacity === '0')[n];
    await page.waitForFunction(opening, i);
    const zoom = await page.evaluate(opening, i);
    await settled(page);
    const to = await sheet.boundingBox();
    // The first frame puts the sheet's centre on the button's.
    const [, dx, dy] = zoom.first.transform.match(/^translate\((-?[\d.]+)px, (-?[\d.]+)px\)/) ?? [];
    assert.ok(dx !== undefined, zoom.first.transform);
    assert.ok(Math.abs(to.x + to.width / 2 + Number(dx) - (from.x + from.width / 2)) < 1, `${dx} from ${JSON.stringify(from)} to ${JSON.stringify(to)}`);
    assert.ok(Math.abs(to.y + to.height / 2 + Number(dy) - (from.y + from.height / 2)) < 1, `${dy}`);
    await page.keyboard.press('Escape');
    await sheet.waitFor({ state: 'detached' });
  }
  await page.close();
});

for (const reducedMotion of ['no-preference', 'reduce']) {
  test(`the popovers drop in under the middle of what they hang from (${reducedMotion} motion)`, async () => {
    const reduced = reducedMotion === 'reduce';
    const page = await flow.open('read', 'light', { reducedMotion, init: recordMotions });
    await page.locator('.niche h1', { hasText: 'Find a Niche' }).waitFor();
    const middle = (box) => box.x + box.width / 2;
    const drops = [
      ['reason', page.getByRole('button', { name: /Google Play/ }), page.getByRole('button', { name: /Google Play/ }), page.locator('.reason')],
      ['popover', page.getByRole('button', { name: 'Country', exact: true }), page.getByRole('button', { name: 'Country', exact: true }), page.getByRole('dialog', { name: 'Country' })],
    ];
    for (const [name, button, anchor, popover] of drops) {
      await button.click();
      await popover.waitFor();
      const [entering] = await motionsOnce(page, name, 1);
      assert.equal(entering.duration, reduced ? 120 : 200);
      assert.deepEqual(entering.first, reduced ? { opacity: '0' } : { opacity: '0', transform: 'translateX(-50%) translateY(-4px) scale(0.97)' });
      await settled(page);
      assert.ok(Math.abs(middle(await popover.boundingBox()) - middle(await anchor.boundingBox())) < 1);
      // Its arrow stands on its top edge, under the middle of the button, in the gap between them.
      const arrow = await popover.locator('.arrow').boundingBox();
      const [from, to] = [await anchor.boundingBox(), await popover.boundingBox()];
      assert.ok(Math.abs(middle(arrow) - middle(from)) < 1, `arrow at ${middle(arrow)}, button at ${middle(from)}`);
      assert.ok(arrow.y < to.y && arrow.y > from.y + from.height, `arrow ${arrow.y}, button ends ${from.y + from.height}, popover ${to.y}`);
      if (!reduced) await shot(page, name === 'reason' ? 'google-play-popover' : 'country-popover');
      await button.click();
      await popover.waitFor({ state: 'detached' });
      const [, leaving] = await motionsOnce(page, name, 2);
      assert.equal(leaving.duration, reduced ? 120 : 110);
    }
    await page.close();
  });
}
