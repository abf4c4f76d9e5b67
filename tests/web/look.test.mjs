// The page's own look over the stand-in's app pages (standin-views.mjs), in a real browser: its
// tooltips (themed, gone when the page changes), the rank chart's day labels over a long period,
// the sidebar's highlight under reduced motion, the sections that come in one after another, and the
// panels' drop shadow.
// Screenshots in $KELDRA_WEB_ARTIFACTS.
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, launchBrowser, scratch, settled, standinServer, startRelay, test } from './harness.mjs';

const work = scratch('keldra-look-');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? work;
// Each test has a stand-in of its own, starting on the overview: the stand-in follows the pages.
const relays = [];
let browser;

before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await Promise.all(relays.map((r) => r.stop()));
});

async function open(scheme, options = {}) {
  const relay = await startRelay(standinServer(work), { STANDIN_PAGE: 'overview' });
  relays.push(relay);
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme, ...options });
  await page.goto(relay.address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  await settled(page);
  return page;
}
const tooltip = (page) => page.getByRole('tooltip');
// The keyword page of "money manager" in the United States, from the overview.
async function openMoneyManager(page) {
  await page.locator('.countries .country', { hasText: 'United States' }).click();
  await page.locator('.market .row', { hasText: 'money manager' }).click();
  await page.locator('.keyword h1', { hasText: 'money manager' }).waitFor();
}

/**
 * The most and the mean difference per channel, in levels of 255, of two screenshots of one size
 * (PNGs), worked out in the page; the pixels of the rectangles `leaveOut` ({x, y, width, height}
 * within the screenshots) left out.
 */
function levelsApart(page, a, b, leaveOut = []) {
  return page.evaluate(async ([a, b, leaveOut]) => {
    const pixels = async (png) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return { data: context.getImageData(0, 0, image.width, image.height).data, width: image.width };
    };
    const [p, q] = await Promise.all([pixels(a), pixels(b)]);
    const left = (i) => {
      const x = (i >> 2) % p.width, y = Math.floor((i >> 2) / p.width);
      return leaveOut.some((r) => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
    };
    let most = 0, sum = 0, count = 0;
    for (let i = 0; i < p.data.length; i++) {
      if (left(i)) continue;
      const d = Math.abs(p.data[i] - q.data[i]);
      most = Math.max(most, d);
      sum += d;
      count++;
    }
    return { most, mean: sum / count };
  }, [a.toString('base64'), b.toString('base64'), leaveOut]);
}

test('no element asks for a system tooltip; the page\'s own shows in dark colours and goes when a click changes the page', async () => {
  const page = await open('dark');
  assert.equal(await page.locator('[title]').count(), 0);
  assert.equal(await page.locator('svg title').count(), 0);

  const row = page.locator('.countries .country', { hasText: 'United Kingdom' });
  // Scrolled to first: a scroll rightly puts a tip away, and the row sits below the fold.
  await row.scrollIntoViewIfNeeded();
  await settled(page);
  await hoverForTip(page, row, 'Open United Kingdom');
  const colours = await tooltip(page).evaluate((n) => [getComputedStyle(n).backgroundColor, getComputedStyle(n).color]);
  assert.deepEqual(colours, ['rgb(24, 28, 33)', 'rgb(236, 239, 241)']); // --surface and --ink of the dark theme
  assert.equal(await row.getAttribute('aria-describedby'), await tooltip(page).getAttribute('id'));
  // Under the row, not over it.
  const [r, t] = await Promise.all([row.boundingBox(), tooltip(page).boundingBox()]);
  assert.ok(t.y >= r.y + r.height);

  await row.click();
  await page.locator('.market h1', { hasText: 'United Kingdom' }).waitFor();
  assert.equal(await tooltip(page).count(), 0);
  await settled(page);
  assert.equal(await tooltip(page).count(), 0);
  assert.equal(await page.locator('.countries .country[aria-describedby]').count(), 0);

  // The new page's own tips show as the pointer moves on to them.
  await page.locator('.market .gauge').first().hover();
  await tooltip(page).waitFor();
  await settled(page);
  await page.screenshot({ path: join(artifacts, 'tooltip-dark-after-navigation.png') });
  await page.close();
});

// Hovers `target` until its tooltip shows: a view arriving under the pointer rightly takes a tip away,
// and on a loaded machine one can land between the hover and the tip's delay.
async function hoverForTip(page, target, text) {
  for (let attempt = 0; ; attempt++) {
    await page.mouse.move(0, 0);
    await target.hover();
    try {
      await tooltip(page).filter({ hasText: text }).waitFor({ timeout: 5000 });
      return;
    } catch (e) {
      if (attempt === 3) throw e;
    }
  }
}

test('a tooltip goes with a key, and when the page changes under a still pointer', async () => {
  const page = await open('light');
  await hoverForTip(page, page.locator('.countries .country', { hasText: 'France' }), 'Open France');
  await page.keyboard.press('Shift');
  await tooltip(page).waitFor({ state: 'detached' });

  await hoverForTip(page, page.locator('.countries .country', { hasText: 'United States' }), 'Open United States');
  // What a view arriving does: the rows move away from under the pointer, no input at all.
  await page.locator('.countries').evaluate((n) => n.before(Object.assign(document.createElement('div'), { style: 'height: 120px' })));
  await tooltip(page).waitFor({ state: 'detached' });
  await page.close();
});

test('the rank chart over ten years draws day labels that never overlap', async () => {
  const page = await open('light');
  await openMoneyManager(page);
  await page.getByRole('radio', { name: 'All' }).click();
  await page.getByRole('radio', { name: 'All', checked: true }).waitFor();
  await page.evaluate(() => document.fonts.ready);
  const boxes = await page.locator('.chart .day-label').evaluateAll((nodes) => nodes.map((n) => {
    const b = n.getBoundingClientRect();
    return { text: n.textContent, left: b.left, right: b.right };
  }));
  assert.ok(boxes.length >= 3, JSON.stringify(boxes));
  boxes.forEach((b, i) => i > 0 && assert.ok(b.left >= boxes[i - 1].right + 4, `${boxes[i - 1].text} runs into ${b.text}`));
  const chart = await page.locator('.keyword .chart svg').boundingBox();
  assert.ok(boxes.at(-1).right <= chart.x + chart.width);
  assert.ok(boxes.every((b) => b.text.startsWith('Jan ')), JSON.stringify(boxes)); // quarters thinned to years
  await page.locator('.keyword .chart').scrollIntoViewIfNeeded();
  await settled(page);
  await page.screenshot({ path: join(artifacts, 'keyword-chart-ten-years.png') });
  await page.close();
});

test('a keyword\'s sections come in one after another, each delay its own and not handed down', async () => {
  const page = await open('light');
  await openMoneyManager(page);
  // The delay is set on each section drawn anew at every opening; were it inherited, the web
  // process would keep a new set of its descendants' styles at each opening.
  const sections = await page.locator('.keyword .reveal').evaluateAll((nodes) => nodes.map((n) => {
    const inside = n.querySelector('*');
    return {
      set: n.style.getPropertyValue('--delay'),
      delay: getComputedStyle(n).animationDelay,
      inside: inside ? getComputedStyle(inside).getPropertyValue('--delay') : '0s',
    };
  }));
  assert.ok(sections.length >= 4, JSON.stringify(sections));
  for (const section of sections) {
    assert.ok(Math.abs(parseFloat(section.delay) - parseFloat(section.set)) < 1e-3, JSON.stringify(section));
    assert.equal(section.inside, '0s', JSON.stringify(section)); // the property's own start, not the section's
  }
  assert.ok(new Set(sections.map((s) => s.delay)).size >= 3, JSON.stringify(sections));
  await page.close();
});

// The first-run flow's app step and the ideas page head their pages with eyebrows that reveal first,
// with no delay of their own.
for (const [variable, start, drawn] of [['STANDIN_ONBOARDING', 'app', 'h1'], ['STANDIN_IDEAS', 'ideas', '.ideas h1']]) {
  test(`a section that sets no delay of its own reveals at once (${start})`, async () => {
    const startFile = join(mkdtempSync(join(work, 'start-')), 'start');
    writeFileSync(startFile, start);
    const relay = await startRelay(standinServer(work), { [variable]: startFile });
    relays.push(relay);
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(relay.address);
    await page.locator(drawn).waitFor();
    const undelayed = await page.locator('.reveal').evaluateAll((nodes) => nodes
      .filter((n) => n.style.getPropertyValue('--delay') === '')
      .map((n) => ({ text: n.textContent.trim().slice(0, 40), name: getComputedStyle(n).animationName, delay: getComputedStyle(n).animationDelay })));
    assert.ok(undelayed.length >= 1, 'no section without a delay of its own');
    for (const section of undelayed) assert.deepEqual(section, { ...section, name: 'reveal', delay: '0s' });
    await page.close();
  });
}

test('under reduced motion the sidebar\'s highlight moves without gliding', async () => {
  const page = await open('light', { reducedMotion: 'reduce' });
  const tab = page.locator('.sidebar .tab');
  await page.locator('.sidebar .row[data-item="keywords"]').click();
  const moving = await tab.evaluate((n) => n.getAnimations().map((a) => a.transitionProperty ?? a.animationName));
  assert.deepEqual(moving, []);
  const [t, r] = await Promise.all([tab.boundingBox(), page.locator('.sidebar .row[data-item="keywords"]').boundingBox()]);
  assert.equal(Math.round(t.y), Math.round(r.y));
  await page.close();
});

test('a page-wide panel draws the outline of any panel, under its content', async () => {
  const page = await open('light', { viewport: { width: 1400, height: 900 } });
  // The same panel twice, plain and page-wide, each with a row from one side to the other, as a
  // hovered table row is: the row covers the outline's sides in both.
  const top = 60, width = 560, height = 700;
  await page.evaluate(({ top, width, height }) => {
    const ground = document.createElement('div');
    ground.style.cssText = 'position: fixed; inset: 0; z-index: 100; background: var(--paper); overflow: hidden;';
    document.body.append(ground);
    for (const [left, className] of [[60, 'panel'], [width + 200, 'panel page-wide']]) {
      const box = document.createElement('div');
      box.className = className;
      box.style.cssText = `position: absolute; left: ${left}px; top: ${top}px; width: ${width}px; height: ${height}px; box-sizing: border-box; padding: 0;`;
      const row = document.createElement('div');
      row.style.cssText = 'height: 40px; margin-top: 120px; background: rgb(200 40 40);';
      box.append(row);
      ground.append(box);
    }
  }, { top, width, height });
  await settled(page);
  const clip = (left) => ({ x: left - 45, y: top - 45, width: width + 90, height: height + 90 });
  const [plain, wide] = await Promise.all([60, width + 200].map((left) => page.screenshot({ clip: clip(left) })));
  // The corners' curves are anti-aliased apart by the two ways of drawing them; elsewhere, the row's
  // ends over the outline's place included, the two are the same.
  const corners = [45, 45 + width - 14].flatMap((x) => [45, 45 + height - 14].map((y) => ({ x, y, width: 14, height: 14 })));
  const whole = await levelsApart(page, plain, wide);
  const elsewhere = await levelsApart(page, plain, wide, corners);
  assert.equal(elsewhere.most, 0, `${elsewhere.most} levels apart at most outside the corners`);
  assert.ok(whole.most <= 24 && whole.mean < 0.01, `${whole.most} levels apart at most in the corners, ${whole.mean.toFixed(4)} on average`);
  await page.close();
});

test('a panel\'s drop shadow, laid around it as an image, is the blurred box-shadow it stands for, at every panel\'s size', async () => {
  const page = await open('light', { viewport: { width: 2400, height: 1400 } });
  // Each panel beside one drawn with the shadow as a box-shadow, on the page's background, far
  // enough apart that no shadow reaches another; the smallest is the lowest panel the pages draw.
  const sizes = [[1000, 70], [320, 320], [120, 560]];
  const boxes = await page.evaluate((sizes) => {
    const ground = document.createElement('div');
    ground.style.cssText = 'position: fixed; inset: 0; z-index: 100; background: var(--paper); overflow: hidden;';
    document.body.append(ground);
    const drawn = [];
    let top = 60;
    for (const [width, height] of sizes) {
      for (const [left, reference] of [[60, false], [width + 200, true]]) {
        const box = document.createElement('div');
        box.className = reference ? '' : 'panel';
        box.style.cssText = `position: absolute; left: ${left}px; top: ${top}px; width: ${width}px; height: ${height}px; box-sizing: border-box;`
          + (reference ? 'background: var(--surface); border-radius: 14px; box-shadow: inset 0 0 0 1px rgb(var(--rule-rgb) / .9), 0 3px 24px rgb(0 0 0 / .043);' : '');
        ground.append(box);
      }
      drawn.push({ width, height, top });
      top += height + 110;
    }
    return drawn;
  }, sizes);
  await settled(page);
  // Max and mean difference per channel, in levels of 255, over the box and 45 px around it.
  const differences = [];
  for (const { width, height, top } of boxes) {
    const clip = (left) => ({ x: left - 45, y: top - 45, width: width + 90, height: height + 90 });
    const [panel, reference] = await Promise.all([60, width + 200].map((left) => page.screenshot({ clip: clip(left) })));
    differences.push(await levelsApart(page, panel, reference));
  }
  // The shadow is at most 11 levels deep: a level or two apart is the rounding of the two blurs. A
  // shadow blurred by 18 px instead is 0.2 levels apart on average; one at 3.5% black, 3 at most.
  for (const [i, { most, mean }] of differences.entries())
    assert.ok(most <= 2 && mean < 0.15, `${sizes[i].join(' × ')}: ${most} levels apart at most, ${mean.toFixed(3)} on average`);
  await page.close();
});

test('the sidebar tab\'s and the switches\' pills\' drop shadows, laid around them as images, are the blurred box-shadows they stand for', async () => {
  const page = await open('light');
  const drawn = [
    ['.sidebar .tab', 'inset 0 0 0 0.5px rgb(var(--rule-rgb) / 0.9), 0 1px 1.5px rgb(0 0 0 / 0.06)'],
    ['.overview .switch .pill', 'inset 0 0 0 0.5px var(--rule), 0 1px 3px rgb(0 0 0 / 0.1)'],
    ['.sidebar .foot .switch .pill', '0 1px 3px rgb(0 0 0 / 0.12)'],
  ];
  for (const [selector, reference] of drawn) {
    const element = page.locator(selector);
    const box = await element.boundingBox();
    assert.ok(box && box.width > 0, `${selector} is drawn`);
    // The box and 8 px around it: the shadows reach 6 px past it at most.
    const clip = { x: Math.floor(box.x) - 8, y: Math.floor(box.y) - 8, width: Math.ceil(box.width) + 16, height: Math.ceil(box.height) + 16 };
    const withImage = await page.screenshot({ clip });
    await element.evaluate((node, shadow) => { node.style.borderImage = 'none'; node.style.boxShadow = shadow; }, reference);
    await settled(page);
    const withBlur = await page.screenshot({ clip });
    // The box itself left out: its edge's anti-aliased pixels are laid under the image but over a shadow.
    const { most, mean } = await levelsApart(page, withImage, withBlur,
      [{ x: Math.floor(box.x) - clip.x, y: Math.floor(box.y) - clip.y, width: Math.ceil(box.x + box.width) - Math.floor(box.x), height: Math.ceil(box.y + box.height) - Math.floor(box.y) }]);
    // A level or two apart is the rounding of the two blurs; blurred by half as much again, or a
    // quarter lighter, each is 0.15 levels apart on average or more.
    assert.ok(most <= 2 && mean < 0.12, `${selector}: ${most} levels apart at most, ${mean.toFixed(3)} on average`);
  }
  await page.close();
});
