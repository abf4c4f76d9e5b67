// The listing proposer in a real browser against the stand-in (standin-proposer.mjs): every control
// of the page, the write sheet and the draft editor sends its request, and each state is saved as a
// screenshot in $KELDRA_WEB_ARTIFACTS, light and dark.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { settled, shotWindow, standinFlow, still, test, until } from './harness.mjs';

const flow = standinFlow('proposer', 'STANDIN_PROPOSER');
const { artifacts, paramsOf } = flow;
const asked = flow.requests;
async function sent(method, mark, count = 1) {
  await until(() => paramsOf(method, mark).length >= count);
  return paramsOf(method, mark);
}
const shot = (page, name) => shotWindow(page, join(artifacts, `proposer-${name}.png`));

async function open(scheme, start) {
  const page = await flow.open(start, scheme);
  await page.locator('h1', { hasText: 'Write Your Listing' }).first().waitFor();
  return page;
}

for (const scheme of ['light', 'dark']) {
  test(`the listing: tabs, freezing, asking, the proposal and another one (${scheme})`, async () => {
    const page = await open(scheme, 'listing');
    const mark = asked().length;
    assert.deepEqual(await page.getByRole('tab').allTextContents(), ['🇫🇷France · fr-FR', '🇺🇸United States · en-US']);
    const name = page.locator('[data-column="live"] [data-slot="name"]');
    assert.equal(await name.locator('.count').textContent(), '13/30');
    await name.getByRole('button', { name: 'Freeze' }).click();
    assert.deepEqual(await sent('proposerFreeze', mark), [{ slot: 'name', on: true }]);
    await name.getByRole('button', { name: 'Frozen' }).waitFor();
    assert.equal(await name.getByRole('button', { name: 'Frozen' }).getAttribute('aria-pressed'), 'true');
    await settled(page);
    await shot(page, `ask-${scheme}`);

    await page.getByRole('button', { name: 'Propose a listing' }).click();
    assert.deepEqual(await sent('proposerPropose', mark), [{ again: false }]);
    await page.getByText('The agent is thinking', { exact: false }).waitFor();
    await flow.release('proposerPropose'); // the agent answers
    const proposal = page.locator('[data-column="proposal"]');
    await proposal.waitFor();
    assert.equal(await proposal.locator('[data-slot="name"] mark').textContent(), 'Planner');
    assert.equal(await proposal.locator('.chip.struck .word').textContent(), 'expense');
    await page.getByText('The keyword field could hold 11 more characters.').waitFor();
    await page.mouse.move(5, 5);
    await settled(page);
    await shot(page, `proposal-${scheme}`);

    await page.getByRole('button', { name: 'Another proposal' }).click();
    assert.deepEqual(await sent('proposerPropose', mark, 2), [{ again: false }, { again: true }]);
    await page.getByRole('tab', { name: /United States/ }).click();
    assert.deepEqual(await sent('proposerLanguage', mark), [{ index: 1 }]);
    await page.getByRole('tab', { name: /United States/, selected: true }).waitFor();
    await page.close();
  });

  test(`the write sheet: planning, cancelling, confirming and the outcome (${scheme})`, async () => {
    const page = await open(scheme, 'listing');
    const mark = asked().length;
    await page.getByRole('button', { name: 'Propose a listing' }).click();
    await flow.release('proposerPropose');
    await page.locator('[data-column="proposal"]').waitFor();
    await page.getByRole('button', { name: 'Prepare in App Store Connect' }).click();
    assert.equal((await sent('proposerPrepare', mark)).length, 1);
    await page.getByText('Reading App Store Connect…').waitFor();
    await flow.release('proposerPrepare'); // the versions are read
    const sheet = page.getByRole('dialog', { name: 'Prepare version 2.4 in App Store Connect?' });
    await sheet.waitFor();
    assert.deepEqual(await sheet.locator('.changes .label').allTextContents(), ['Name', 'Subtitle', 'Keywords']);
    assert.equal(await sheet.locator('.changes .before.empty').textContent(), 'Empty');
    await settled(page);
    await shot(page, `sheet-${scheme}`);

    await sheet.getByRole('button', { name: 'Cancel' }).click();
    await sent('proposerCancel', mark);
    await sheet.waitFor({ state: 'detached' });
    assert.equal(paramsOf('proposerConfirm', mark).length, 0);

    await page.getByRole('button', { name: 'Prepare in App Store Connect' }).click();
    await flow.release('proposerPrepare');
    await sheet.waitFor();
    await sheet.getByRole('button', { name: 'Prepare' }).click();
    assert.equal((await sent('proposerConfirm', mark)).length, 1);
    await page.getByText('Writing into App Store Connect…').waitFor();
    await flow.release('proposerConfirm'); // the fields are written
    await page.getByRole('status').filter({ hasText: 'Prepared in version 2.4' }).waitFor();
    await settled(page);
    await shot(page, `written-${scheme}`);
    await page.close();
  });

  test(`the draft editor: the brief counter, writing, copying and writing again (${scheme})`, async () => {
    const page = await open(scheme, 'draft');
    const mark = asked().length;
    const brief = page.getByLabel('What your app does');
    assert.equal(await brief.inputValue(), 'A budget planner for families who share their bills.');
    await brief.fill('A budget planner.');
    assert.deepEqual((await sent('briefCount', mark)).at(-1), { text: 'A budget planner.' });
    await page.locator('.brief .count', { hasText: '17/500' }).waitFor();
    assert.deepEqual(await page.locator('.targets .keyword').allTextContents(), ['family budget', 'shared bills']);
    assert.equal(await page.locator('[data-line="first"]').textContent(), 'Ledger Lite');
    assert.equal(await page.getByRole('button', { name: 'Copy all' }).isDisabled(), true);
    assert.equal(await page.locator('.draft-editor').getByRole('button', { name: 'Export', exact: true }).isDisabled(), true);
    assert.equal(await page.getByRole('button', { name: 'Write again' }).isDisabled(), true);
    await settled(page);
    await shot(page, `draft-${scheme}`);

    await page.getByRole('button', { name: 'Write it' }).click();
    assert.deepEqual(await sent('proposerPropose', mark), [{ again: false }]);
    await flow.release('proposerPropose');
    await page.locator('[data-field="name"]').waitFor();
    assert.equal(await page.locator('[data-field="name"] mark').textContent(), 'Budget');
    assert.equal(await page.locator('.checks li.passed').count(), 1);
    await page.getByText('Cut in a search result: the name.').waitFor();
    assert.equal(await page.locator('[data-line="first"]').textContent(), 'Ledger Lite: Family Budg…');
    assert.equal(await page.getByRole('button', { name: 'Prepare' }).isDisabled(), true);
    // The long description opens folded, unfolds whole and folds again; it has no fill bar.
    const description = page.locator('[data-field="description"]');
    const text = description.locator('.text');
    assert.equal(await description.locator('.bar').count(), 0);
    const folded = await text.evaluate((e) => e.getBoundingClientRect().height);
    assert.ok(await text.evaluate((e) => e.scrollHeight > e.clientHeight), 'the folded description hides its end');
    await description.getByRole('button', { name: 'Whole Description' }).click();
    const fold = description.getByRole('button', { name: 'Show Less' });
    await fold.waitFor();
    assert.equal(await fold.getAttribute('aria-expanded'), 'true');
    assert.ok(await text.evaluate((e) => e.scrollHeight <= e.clientHeight), 'the whole description shows');
    assert.ok((await text.evaluate((e) => e.getBoundingClientRect().height)) > folded);
    await settled(page);
    await shot(page, `draft-description-${scheme}`);
    await fold.click();
    await description.getByRole('button', { name: 'Whole Description' }).waitFor();
    assert.equal(await text.evaluate((e) => e.getBoundingClientRect().height), folded);
    await page.getByRole('button', { name: 'Copy all' }).click();
    await sent('copyListing', mark);
    await page.locator('.draft-editor').getByRole('button', { name: 'Export', exact: true }).click();
    await sent('exportName', mark); // the file's name first; the shell's dialog comes after
    await page.getByRole('button', { name: 'Write again' }).click();
    assert.deepEqual(await sent('proposerPropose', mark, 2), [{ again: false }, { again: true }]);
    await page.getByRole('tab', { name: /United States/ }).click();
    assert.deepEqual(await sent('proposerLanguage', mark), [{ index: 1 }]);
    await page.mouse.move(5, 5);
    await settled(page);
    await shot(page, `draft-written-${scheme}`);
    await page.close();
  });
}

test('the proposer’s layout: the live listing over the ask panel, then live, proposal and reasons side by side', async () => {
  const page = await open('light', 'listing');
  const box = (selector) => page.locator(selector).boundingBox();
  await page.getByRole('button', { name: 'Propose a listing' }).waitFor();
  await settled(page);
  const [comparison, live, ask] = [await box('.comparison'), await box('[data-column="live"]'), await box('.ask')];
  // Without a proposal the live column takes the whole panel and the ask panel stands under it.
  assert.ok(Math.abs(live.width - comparison.width) <= 1, `live ${live.width} of ${comparison.width}`);
  assert.ok(ask.y >= comparison.y + comparison.height, `ask at ${ask.y}, comparison ends at ${comparison.y + comparison.height}`);
  assert.ok(Math.abs(ask.width - comparison.width) <= 1);
  await shot(page, 'layout-ask');

  await page.getByRole('button', { name: 'Propose a listing' }).click();
  await flow.release('proposerPropose');
  await page.locator('[data-column="proposal"]').waitFor();
  await page.getByText('The keyword field could hold 11 more characters.').waitFor();
  await page.mouse.move(5, 5);
  await settled(page);
  const [whole, left, middle, why] = [await box('.comparison'), await box('[data-column="live"]'), await box('[data-column="proposal"]'), await box('.comparison .why')];
  // Three columns in one panel: the reasons a 300 px column at the right, level with the listings.
  assert.equal(why.width, 300);
  assert.ok(left.x < middle.x && middle.x + middle.width < why.x, `${left.x}, ${middle.x}, ${why.x}`);
  assert.ok(Math.abs(left.width - middle.width) <= 1);
  assert.ok(Math.abs(why.y - whole.y) <= 1 && Math.abs(left.y - whole.y) <= 1);
  assert.ok(why.x + why.width <= whole.x + whole.width);
  await shot(page, 'layout-proposal');
  await page.close();
});

test('a long list of rank chips: its first frame holds every chip in view and little below it, the rest come a frame later', async () => {
  const words = (await import('./standin-proposer.mjs')).proposer('ranks').views().proposer.live.chips.map((chip) => chip.word);
  // At the first frame with chips, once its layout and resize reports are done (the list's own
  // report comes first): where the chips drawn stand against the view; then the frames until all are in.
  const init = () => {
    const look = () => {
      const list = document.querySelector('[data-column="live"] .chips');
      if (!list?.children.length) return void requestAnimationFrame(look);
      const first = { frames: null };
      window.__firstFrame = first;
      const sized = new ResizeObserver(() => {
        sized.disconnect();
        const view = document.querySelector('.page-scroll').getBoundingClientRect();
        const chips = [...list.children].map((chip) => chip.getBoundingClientRect());
        Object.assign(first, {
          drawn: chips.length, viewBottom: Math.round(view.bottom),
          lastTop: Math.round(chips.at(-1).top),
          below: chips.filter((chip) => chip.top >= view.bottom).length,
        });
        let frames = 0;
        const count = () => {
          frames++;
          if (list.children.length >= 300 || frames > 10) first.frames = frames;
          else requestAnimationFrame(count);
        };
        requestAnimationFrame(count);
      });
      sized.observe(list);
    };
    requestAnimationFrame(look);
  };
  for (const [width, height] of [[1440, 900], [1024, 640], [760, 1000], [1920, 1200], [1280, 2800]]) {
    const page = await flow.open('ranks', 'light', { init, viewport: { width, height } });
    await page.waitForFunction(() => window.__firstFrame?.frames != null);
    const first = await page.evaluate(() => window.__firstFrame);
    const seen = `${width}×${height}: ${JSON.stringify(first)}`;
    // Every chip in view: the last one drawn stands below the view's bottom, or all are drawn.
    assert.ok(first.drawn === 300 || first.lastTop >= first.viewBottom, seen);
    // Few below it: the list is not drawn whole in that frame.
    assert.ok(first.below <= 50, `chips drawn far below the view: ${seen}`);
    // The rest in the next frame, in their order.
    assert.ok(first.frames <= 2, seen);
    assert.deepEqual(await page.locator('[data-column="live"] .chip .word').allTextContents(), words);
    await page.close();
  }
});

test('the draft editor’s three columns stand 0.85 : 1.25 : 1, and a target without a figure shows a dash', async () => {
  const page = await open('light', 'draft');
  await page.getByRole('button', { name: 'Write it' }).waitFor();
  await settled(page);
  const [brief, proposal, right] = await page.locator('.draft-editor .columns > *').evaluateAll((columns) =>
    columns.map((column) => column.getBoundingClientRect()));
  assert.ok(Math.abs(brief.width / right.width - 0.85) < 0.01, `${brief.width} : ${right.width}`);
  assert.ok(Math.abs(proposal.width / right.width - 1.25) < 0.01, `${proposal.width} : ${right.width}`);
  assert.ok(brief.x + brief.width < proposal.x && proposal.x + proposal.width < right.x);
  assert.ok(Math.abs(brief.y - proposal.y) <= 1 && Math.abs(proposal.y - right.y) <= 1);
  // The brief column holds the targets, the right one the preview over the actions.
  assert.equal(await page.locator('.columns > .brief .targets').count(), 1);
  assert.equal(await page.locator('.columns > .right .preview + .actions').count(), 1);
  assert.deepEqual(await page.locator('.targets li').evaluateAll((items) => items.map((item) =>
    [...item.children].map((cell) => cell.textContent))), [['family budget', '42', '35'], ['shared bills', '~18', '–']]);
  await page.close();
});

test('the draft editor’s brief: saved once changed, a refused save says why, the saved brief comes back', async () => {
  const page = await open('light', 'draft');
  const mark = asked().length;
  const brief = page.getByLabel('What your app does');
  const save = page.locator('.brief').getByRole('button', { name: 'Save' });
  assert.equal(await save.count(), 0); // nothing to save while the text is the stored one
  await page.getByText('Once the app exists in App Store Connect, Prepare puts', { exact: false }).waitFor();

  await brief.fill('Budgets shared!');
  await save.waitFor();
  await save.click();
  assert.deepEqual(await sent('saveBrief', mark), [{ text: 'Budgets shared!' }]);
  await page.locator('.brief [role="alert"]', { hasText: 'Couldn’t save: the database is busy' }).waitFor();
  assert.equal(await brief.inputValue(), 'Budgets shared!'); // the typed text stays

  await brief.fill('  Budgets for families who share bills.  ');
  await page.locator('.brief .count', { hasText: '37/500' }).waitFor();
  await save.click();
  assert.deepEqual((await sent('saveBrief', mark, 2)).at(-1), { text: '  Budgets for families who share bills.  ' });
  await save.waitFor({ state: 'detached' });
  assert.equal(await page.locator('.brief [role="alert"]').count(), 0);
  // The next view brings the brief back as stored, trimmed.
  await page.waitForFunction(() => document.querySelector('#draft-brief')?.value === 'Budgets for families who share bills.');
  await page.close();
});

test('the draft editor’s phone: 150 px high at the server’s width, scaled from its top left to the column', async () => {
  const page = await open('light', 'draft');
  await page.getByRole('button', { name: 'Write it' }).waitFor();
  await settled(page);
  const measure = () => page.locator('.draft-editor .preview').evaluate((panel) => {
    const style = (node) => getComputedStyle(node);
    const frame = panel.querySelector('.frame');
    const phone = frame.querySelector('.phone');
    const probe = document.createElement('span');
    probe.style.color = 'var(--graphite)';
    panel.append(probe);
    const graphite = style(probe).color;
    probe.remove();
    const [first, second] = ['first', 'second'].map((line) => phone.querySelector(`[data-line="${line}"]`));
    const get = phone.querySelector('.get');
    return {
      column: panel.clientWidth - parseFloat(style(panel).paddingLeft) - parseFloat(style(panel).paddingRight),
      frame: frame.getBoundingClientRect().toJSON(), phoneBox: phone.getBoundingClientRect().toJSON(),
      phone: { width: style(phone).width, height: style(phone).height, padding: style(phone).padding, radius: style(phone).borderRadius,
        origin: style(phone).transformOrigin },
      transform: (({ a, b, c, d, e, f }) => ({ a, b, c, d, e, f }))(new DOMMatrix(style(phone).transform)),
      search: style(phone.querySelector('.search')).height,
      first: { weight: style(first).fontWeight, whiteSpace: style(first).whiteSpace },
      second: { color: style(second).color === graphite, whiteSpace: style(second).whiteSpace, text: second.textContent, height: second.getBoundingClientRect().height },
      get: { height: style(get).height, width: style(get).width, text: get.textContent },
    };
  });
  for (const width of [1440, 1100]) {
    await page.setViewportSize({ width, height: 900 });
    await still(page); // the frame's new width is measured in a frame after the resize, and the phone scaled to it
    const drawn = await measure();
    const scale = drawn.frame.width / 390;
    assert.ok(Math.abs(drawn.frame.width - drawn.column) < 0.5, `at ${width}: the frame is ${drawn.frame.width} px in a column of ${drawn.column}`);
    assert.ok(Math.abs(drawn.frame.height - drawn.frame.width * 150 / 390) < 0.5, `at ${width}: ${drawn.frame.width} × ${drawn.frame.height}`);
    assert.deepEqual(drawn.phone, { width: '390px', height: '150px', padding: '12px 16px', radius: '18px', origin: '0px 0px' });
    const { a, b, c, d, e, f } = drawn.transform;
    assert.ok(Math.abs(a - scale) < 1e-3 && Math.abs(d - scale) < 1e-3 && b === 0 && c === 0 && e === 0 && f === 0, `at ${width}: ${JSON.stringify(drawn.transform)} for ${scale}`);
    for (const side of ['x', 'y', 'width', 'height'])
      assert.ok(Math.abs(drawn.phoneBox[side] - drawn.frame[side]) < 0.5, `at ${width}: the phone's ${side} ${drawn.phoneBox[side]}, the frame's ${drawn.frame[side]}`);
    assert.equal(drawn.search, '38px');
    assert.deepEqual(drawn.first, { weight: '600', whiteSpace: 'pre' });
    // With no subtitle yet, the second line is a single space that keeps its height.
    assert.ok(drawn.second.height > 0);
    assert.deepEqual({ ...drawn.second, height: undefined }, { color: true, whiteSpace: 'pre', text: ' ', height: undefined });
    assert.deepEqual(drawn.get, { height: '30px', width: '72px', text: 'Get' });
  }
  await page.close();
});
