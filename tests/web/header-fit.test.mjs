// The bars at the top of a page against the stand-in showing an app: the overview's header keeps its
// figure, status and store switch inside the page however long the status and however narrow the
// window, and the toolbar hides what the page scrolls under it (screenshots in $KELDRA_WEB_ARTIFACTS).
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, launchBrowser, scratch, settled, standinServer, startRelay, test, writeWhole } from './harness.mjs';

const work = scratch('keldra-header-fit-');
const artifacts = process.env.KELDRA_WEB_ARTIFACTS ?? work;
// The status a measurement cut short by a lost connection leaves in the pill.
const longStatus = 'No connection: the measurement stopped. It goes on by itself once the PC is back online.';
let relay, browser;

before(async () => {
  relay = await startRelay(standinServer(work), { STANDIN_PAGE: 'overview', STANDIN_PILL: longStatus });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await relay?.stop();
});

async function open(width, height) {
  const page = await browser.newPage({ viewport: { width, height } });
  await page.goto(relay.address);
  await page.locator('.overview h1', { hasText: 'Pocket Ledger' }).waitFor();
  await page.locator('.overview .pill', { hasText: 'No connection' }).waitFor();
  await settled(page);
  return page;
}

// The figure, the status and every store of the switch lie inside the header and the window, and the
// figure's title and detail keep to one line each.
async function assertFits(page, width) {
  const box = (selector) => page.locator(`.overview .header ${selector}`).first().boundingBox();
  const header = await box('');
  for (const part of ['.figure', '.pill', '.stores']) {
    const b = await box(part);
    assert.ok(b.x >= header.x - 0.5 && b.x + b.width <= header.x + header.width + 0.5,
      `${part} runs from ${b.x} to ${b.x + b.width}, the header from ${header.x} to ${header.x + header.width}`);
  }
  for (const segment of await page.locator('.overview .header .stores .segment').all()) {
    const b = await segment.boundingBox();
    assert.ok(b.x + b.width <= width, `a store segment ends at ${b.x + b.width}`);
  }
  for (const line of ['.figure-title', '.figure-detail']) {
    const [high, size] = await page.locator(`.overview .header ${line}`).evaluate((e) =>
      [e.getBoundingClientRect().height, parseFloat(getComputedStyle(e).fontSize)]);
    assert.ok(high < 2 * size, `${line} is ${high}px high at ${size}px: it wraps`);
  }
}

// A common window, where the status pushed the switch off the edge, and the smallest the window allows.
for (const [width, height] of [[1440, 900], [1120, 720]]) {
  test(`the overview's header fits a ${width} × ${height} window with a long status`, async () => {
    const page = await open(width, height);
    await assertFits(page, width);
    await page.screenshot({ path: join(artifacts, `header-fit-${width}.png`), clip: { x: 0, y: 0, width, height: 320 } });
    await page.close();
  });
}

// The status changes while the overview is on screen, as when a measurement ends offline: the header
// lays out again for the new text, and once more when it is short again.
test('the overview\'s header lays out again when its status changes on screen', async () => {
  const folder = scratch('keldra-header-pill-');
  const pill = join(folder, 'pill');
  writeWhole(pill, 'Measured today at 06:10');
  const changing = await startRelay(standinServer(folder), { STANDIN_PAGE: 'overview', STANDIN_PILL_FILE: pill });
  try {
    for (const [width, height] of [[1440, 900], [1120, 720]]) {
      writeWhole(pill, 'Measured today at 06:10');
      const page = await browser.newPage({ viewport: { width, height } });
      await page.goto(changing.address);
      await page.locator('.overview .pill', { hasText: 'Measured today' }).waitFor();
      await settled(page);
      await assertFits(page, width);
      const stacked = () => page.locator('.overview .header .top').evaluate((e) => e.hasAttribute('data-stacked'));
      const before = await stacked();
      writeWhole(pill, longStatus);
      await page.locator('.overview .pill', { hasText: 'No connection' }).waitFor();
      await settled(page);
      await assertFits(page, width);
      await page.screenshot({ path: join(artifacts, `header-fit-changed-${width}.png`), clip: { x: 0, y: 0, width, height: 320 } });
      writeWhole(pill, 'Measured today at 06:10');
      await page.locator('.overview .pill', { hasText: 'Measured today' }).waitFor();
      await settled(page);
      await assertFits(page, width);
      assert.equal(await stacked(), before, 'the short status lays the header out as it was first drawn');
      await page.close();
    }
  } finally {
    await changing.stop();
  }
});

// The darkest luminance in a part of a screenshot, read through a canvas in the page.
async function darkest(page, clip) {
  const png = (await page.screenshot({ clip })).toString('base64');
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data: pixels } = context.getImageData(0, 0, image.width, image.height);
    let least = 255;
    for (let i = 0; i < pixels.length; i += 4)
      least = Math.min(least, 0.2126 * pixels[i] + 0.7152 * pixels[i + 1] + 0.0722 * pixels[i + 2]);
    return least;
  }, png);
}

test('the toolbar hides the page controls scrolled under it', async () => {
  const page = await open(1440, 900);
  await page.getByRole('button', { name: /See all keywords/ }).click();
  await page.locator('.keywords h1', { hasText: 'Keywords' }).waitFor();
  await settled(page);
  // The dark chip of the tag filter, scrolled until it lies wholly under the bar.
  const chip = page.locator('.keywords button', { hasText: 'All tags' }).first();
  const start = await chip.boundingBox();
  await page.mouse.move(800, 600);
  await page.mouse.wheel(0, start.y - 14);
  await page.waitForFunction(() => document.querySelector('.toolbar.scrolled'));
  await settled(page);
  const under = await chip.boundingBox();
  assert.ok(under.y >= 0 && under.y + under.height <= 52, `the chip lies from ${under.y} to ${under.y + under.height}`);
  // Where the bar draws nothing of its own, over the chip, it is as light as the paper above it.
  const paper = await darkest(page, { x: under.x, y: 0, width: under.width, height: 2 });
  const over = await darkest(page, { x: under.x, y: under.y, width: under.width, height: under.height });
  assert.ok(paper - over <= 3, `the chip reads through the bar: ${over} under ${paper}`);
  await page.screenshot({ path: join(artifacts, 'header-fit-toolbar-scrolled.png'), clip: { x: 0, y: 0, width: 1440, height: 200 } });
  await page.close();
});
