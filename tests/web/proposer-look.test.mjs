// The listing proposer's look, read back from the browser at 1440 × 900 over the stand-in
// (standin-proposer.mjs), light and dark: the colours, heights, classes and grid its design gives a
// field, a rank chip, a language tab, a finding, the column heads, the ask panel, the footer and the
// prepare sheet. The sizes of its text are held with every other page's in type-sizes.test.mjs.
import assert from 'node:assert/strict';
import { settled, standinFlow, still, test } from './harness.mjs';

const flow = standinFlow('proposer-look', 'STANDIN_PROPOSER');

// A colour as its channels, "r g b / a" in levels of 255: from a computed value (rgb(), rgba() or
// color(srgb …), the first colour of a box-shadow) or a token's hex value with an alpha.
function channels(value) {
  const srgb = value.match(/color\(srgb ([\d.]+) ([\d.]+) ([\d.]+)(?: \/ ([\d.]+))?\)/);
  if (srgb) return `${[1, 2, 3].map((i) => Math.round(Number(srgb[i]) * 255)).join(' ')} / ${Number(srgb[4] ?? 1)}`;
  const rgb = value.match(/rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)/);
  if (rgb) return `${rgb[1]} ${rgb[2]} ${rgb[3]} / ${Number(rgb[4] ?? 1)}`;
  return `not a colour: ${value}`;
}
const fromHex = (hex, alpha = 1) => `${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(' ')} / ${alpha}`;
const colour = (token, alpha = 1) => ({ token, alpha });

const live = (slot) => `[data-column="live"] [data-slot="${slot}"]`;
const proposed = (slot) => `[data-column="proposal"] [data-slot="${slot}"]`;
const sheet = '[role="dialog"] .changes';

// [what, the element, what is read of it, what the design gives]. A read is a computed style, or
// one of the page's own: `text`; `texts` (of every element the last step of the selector matches
// beside it); `class X` (whether the element has it); `share` (the width of its first child over its
// own); `pill` (rounded by half its height or more); `spans` (as wide as its parent); `columns` (the
// grid's tracks, the first as `auto` when it takes what the others leave); `head` (the title and
// detail of the stacked section heading it opens with, the detail on a line of its own, its rule).
const stated = [
  ['a count over its limit', `${proposed('subtitle')} .count`, 'color', colour('--loss')],
  ['a text box one line high', `${live('name')} .text`, 'height', '36px'],
  ['a text box of two lines', `${proposed('keywords')} .text`, 'min-height', '36px'],
  ['an added piece', `${proposed('name')} mark`, 'color', colour('--gain')],
  ['an added piece', `${proposed('name')} mark`, 'background-color', colour('--gain', 0.12)],
  ['the fill bar', `${live('name')} .bar`, 'height', '3px'],
  ['the fill bar', `${live('name')} .bar`, 'pill', true],
  ['the fill bar of 13 of 30', `${live('name')} .bar`, 'share', (13 / 30).toFixed(3)],
  ['the fill', `${live('name')} .bar > *`, 'background-color', colour('--signal')],
  ['the fill over its limit', `${proposed('subtitle')} .bar > *`, 'background-color', colour('--loss')],
  ['a ranked chip\'s place', '[data-column="live"] .chip.ranked .place', 'color', colour('--signal')],
  ['a ranked chip\'s place', '[data-column="live"] .chip.ranked .place', 'class numeral', true],
  ['a place that is a word (New)', '[data-column="proposal"] .chip:first-child .place', 'class numeral', false],
  ['the chosen language tab', '[role="tab"][aria-selected="true"]', 'class selected', true],
  ['the chosen language tab', '[role="tab"][aria-selected="true"]', 'box-shadow', colour('--signal')],
  ['another language tab', '[role="tab"][aria-selected="false"]', 'class selected', false],
  ['an advice', '.why .finding.advice', 'color', colour('--graphite')],
  ['a frozen field\'s button', `${live('name')} .freeze`, 'class frozen', true],
  ['a frozen field\'s button', `${live('name')} .freeze`, 'color', colour('--signal')],
  ['a frozen field\'s button', `${live('name')} .freeze`, 'font-weight', '700'],
  ['a frozen field\'s lock', `${live('name')} .freeze .ph`, 'class fill', true],
  ['a field not frozen', `${live('subtitle')} .freeze`, 'class frozen', false],
  ['the live column', '[data-column="live"]', 'head', 'Live today | Read on 18 Dec'],
  ['the proposal column', '[data-column="proposal"]', 'head', 'The agent’s proposal | Checked by Keldra'],
  ['the reasons column', '.comparison .why', 'head', 'Prepared from To Do | The agent’s opinion'],
  ['a reason', '.why .reason', 'text', '•The name now carries “budget planner”.'],
  ['the language tabs', '.tabs', 'animation-delay', '0.06s'],
  ['the comparison', '.comparison', 'animation-delay', '0.12s'],
  ['another proposal', '.footer button', 'class plain-button', true],
];
const askStated = [
  ['the ask panel\'s title', '.ask h2', 'font-weight', '700'],
];
const workingStated = [
  ['prepare while working', '.footer .ink-button', 'class working', true],
  ['prepare while working', '.footer .ink-button', 'text', 'Reading App Store Connect…'],
  ['its spinner', '.footer .ink-button svg', 'width', '10px'],
];
const sheetStated = [
  ['the prepare sheet', sheet, 'display', 'grid'],
  ['the prepare sheet', sheet, 'columns', 'auto 228px 228px'],
  ['its column heads', `${sheet} > .eyebrow`, 'texts', 'Now in App Store Connect | Proposed'],
  ['a change\'s rule', `${sheet} > .rule`, 'spans', true],
  ['a change\'s label', `${sheet} > .label`, 'font-weight', '700'],
  ['a field before', `${sheet} > .before:not(.empty)`, 'color', colour('--graphite')],
  ['a field before', `${sheet} > .before:not(.empty)`, 'font-style', 'normal'],
  ['an empty field before', `${sheet} > .before.empty`, 'font-style', 'italic'],
  ['an empty field before', `${sheet} > .before.empty`, 'color', colour('--graphite')],
  ['a field after', `${sheet} > .after`, 'color', colour('--ink')],
  ['a field after', `${sheet} > .after`, 'overflow-wrap', 'anywhere'],
  ['the sheet\'s cancel', '[role="dialog"] button:not(.ink-button)', 'class plain-button', true],
];

// Each row's reading, in the page.
function read([, selector, what]) {
  const node = document.querySelector(selector);
  if (!node) return 'not drawn';
  const style = getComputedStyle(node);
  const box = node.getBoundingClientRect();
  if (what.startsWith('class ')) return node.classList.contains(what.slice(6));
  if (what === 'text') return node.textContent.trim();
  if (what === 'share') return (node.firstElementChild.getBoundingClientRect().width / box.width).toFixed(3);
  if (what === 'pill') return parseFloat(style.borderTopLeftRadius) >= box.height / 2 && parseFloat(style.borderBottomRightRadius) >= box.height / 2;
  if (what === 'texts') return [...node.parentElement.querySelectorAll(`:scope > ${selector.split('> ').at(-1)}`)].map((n) => n.textContent).join(' | ');
  if (what === 'spans') return Math.abs(box.width - node.parentElement.clientWidth) < 1;
  if (what === 'columns') {
    // The first track takes what the two fixed ones leave of the width, less the gaps.
    const tracks = style.gridTemplateColumns.split(' ');
    const gap = parseFloat(style.columnGap) || 0;
    const left = node.clientWidth - 2 * 228 - 2 * gap;
    return tracks.length === 3 && Math.abs(parseFloat(tracks[0]) - left) < 1 ? `auto ${tracks[1]} ${tracks[2]}` : style.gridTemplateColumns;
  }
  if (what === 'head') {
    const heading = node.firstElementChild;
    const title = heading?.querySelector('.line .eyebrow');
    const detail = heading?.querySelector('.line ~ .detail');
    const line = heading?.querySelector('.line')?.getBoundingClientRect();
    const rule = heading?.querySelector('.rule');
    if (!title || !detail || !rule || detail.getBoundingClientRect().top < line.bottom) return `not a stacked heading: ${heading?.outerHTML.slice(0, 120)}`;
    return `${title.textContent} | ${detail.textContent}`;
  }
  return style.getPropertyValue(what);
}

async function readAll(page, rows) {
  const tokens = await page.evaluate(() => Object.fromEntries(['--ink', '--graphite', '--signal', '--gain', '--loss']
    .map((t) => [t, getComputedStyle(document.documentElement).getPropertyValue(t).trim()])));
  const name = ([what, , reading]) => `${what}: ${reading}`;
  const drawn = {}, given = {};
  for (const row of rows) {
    const value = await page.evaluate(read, row);
    const expected = row[3];
    drawn[name(row)] = expected?.token ? channels(String(value)) : value;
    given[name(row)] = expected?.token ? fromHex(tokens[expected.token], expected.alpha) : expected;
  }
  assert.deepEqual(drawn, given);
}

for (const scheme of ['light', 'dark']) {
  test(`the proposer draws its fields, chips, tabs, findings, heads and sheet as its design gives them (${scheme})`, async () => {
    const page = await flow.open('prepared', scheme);
    await page.locator('[data-column="proposal"]').waitFor();
    await page.locator(live('name')).getByRole('button', { name: 'Freeze' }).click();
    await page.locator(live('name')).getByRole('button', { name: 'Frozen' }).waitFor();
    await page.mouse.move(5, 5);
    await page.evaluate(() => document.fonts.ready);
    await settled(page);
    await readAll(page, stated);

    await page.getByRole('button', { name: 'Prepare in App Store Connect' }).click();
    await page.getByText('Reading App Store Connect…').waitFor();
    await readAll(page, workingStated);
    await flow.release('proposerPrepare');
    await page.getByRole('dialog').waitFor();
    await still(page);
    await readAll(page, sheetStated);
    await page.close();

    const asking = await flow.open('listing', scheme);
    await asking.locator('.ask h2').waitFor();
    await readAll(asking, askStated);
    await asking.close();
  });
}
