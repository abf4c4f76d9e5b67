// Run by hand, not a test: shoots every page the stand-in server shows, in light and dark, into a
// folder, so that a change to the page's styles can be compared pixel by pixel with the shots taken
// before it (`--compare <before> <after>`).
// Usage: node tests/web/page-shots.mjs <folder> [--page <build folder>]
//        node tests/web/page-shots.mjs --compare <before folder> <after folder> [--diff <folder>]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { heldStill, launchBrowser, settled, shotWindow, standinServer, startRelay } from './harness.mjs';

// Each page: the stand-in's variable and start; `menus` the menus shot open on it, each by the
// button that opens it.
const menus = {
  overview: { country: (page) => page.getByRole('button', { name: 'Choose a country' }) },
  keywords: {
    country: (page) => page.locator('.controls button[aria-expanded]').first(),
    export: (page) => page.locator('.export button').first(),
  },
};
const pages = [
  ...['overview', 'keywords', 'keyword', 'market', 'nameWatch', 'nextSteps', 'settings', 'proposer']
    .map((start) => ({ name: `app-${start}`, variable: 'STANDIN_PAGE', start, value: start, menus: menus[start] })),
  ...['app', 'countries', 'countries-reading', 'keywords', 'competitors', 'measure']
    .map((start) => ({ name: `onboarding-${start}`, variable: 'STANDIN_ONBOARDING', start })),
  ...['apps', 'apps-nothing'].map((start) => ({ name: start, variable: 'STANDIN_APPS', start })),
  { name: 'ideas-ideas', variable: 'STANDIN_IDEAS', start: 'ideas',
    menus: { theirs: (page) => page.locator('.theirs button.menu-button', { hasText: 'Their Keywords' }) } },
  { name: 'ideas-launchPlan', variable: 'STANDIN_IDEAS', start: 'launchPlan' },
  ...['idle', 'connected'].map((start) => ({ name: `settings-${start}`, variable: 'STANDIN_SETTINGS', start })),
  { name: 'reviews-reviews', variable: 'STANDIN_REVIEWS', start: 'reviews',
    menus: { places: (page) => page.getByRole('button', { name: 'All Countries' }) } },
  { name: 'reviews-traffic', variable: 'STANDIN_REVIEWS', start: 'traffic' },
  { name: 'competitors', variable: 'STANDIN_COMPETITORS', start: 'competitors' },
  ...['fresh', 'read'].map((start) => ({ name: `niche-${start}`, variable: 'STANDIN_NICHE', start })),
  ...['prepared', 'draft'].map((start) => ({ name: `proposer-${start}`, variable: 'STANDIN_PROPOSER', start })),
];

/** Once the page has held still, with its endless animations (spinners) stopped at their start and no caret shown. */
async function still(page) {
  await settled(page);
  await page.evaluate(heldStill, { quiet: 800, cap: 8000 });
  await page.evaluate(() => {
    for (const animation of document.getAnimations()) { animation.pause(); animation.currentTime = 0; }
    document.activeElement?.blur?.();
  });
}

async function shoot(folder, build) {
  mkdirSync(folder, { recursive: true });
  const work = mkdtempSync(join(tmpdir(), 'keldra-shots-'));
  const browser = await launchBrowser();
  try {
    for (const entry of pages) {
      const startFile = join(work, `${entry.name}.start`);
      writeFileSync(startFile, entry.start);
      const relay = await startRelay(standinServer(work), { [entry.variable]: entry.value ?? startFile }, build);
      try {
        for (const scheme of ['light', 'dark']) {
          for (const [menu, opener] of [[null, null], ...Object.entries(entry.menus ?? {})]) {
            const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, colorScheme: scheme, reducedMotion: 'reduce' });
            await page.goto(relay.address);
            await page.locator('main, [role="dialog"], .onboarding').first().waitFor();
            await still(page);
            if (opener) {
              await opener(page).click();
              await page.locator('[role="menu"], [role="listbox"]').first().waitFor();
              await still(page);
              await page.screenshot({ path: join(folder, `${entry.name}-menu-${menu}-${scheme}.png`) });
            } else await shotWindow(page, join(folder, `${entry.name}-${scheme}.png`));
            await page.close();
          }
        }
      } finally {
        await relay.stop();
      }
    }
  } finally {
    await browser.close();
  }
}

/** Counts the differing pixels of each pair with ImageMagick's compare; answers the pairs that differ. */
function compare(before, after, diffs) {
  if (diffs) mkdirSync(diffs, { recursive: true });
  const differing = [];
  for (const name of readdirSync(before).filter((n) => n.endsWith('.png')).sort()) {
    const other = join(after, name);
    if (!existsSync(other)) { differing.push(`${name}: missing after`); continue; }
    let pixels;
    try {
      execFileSync('compare', ['-metric', 'AE', join(before, name), other, diffs ? join(diffs, name) : 'null:'], { stdio: 'pipe' });
      pixels = 0;
    } catch (failure) {
      // compare exits 1 when the images differ and writes the count on stderr.
      pixels = String(failure.stderr).trim();
    }
    if (pixels !== 0) differing.push(`${name}: ${pixels} pixels`);
  }
  return differing;
}

const args = process.argv.slice(2);
if (args[0] === '--compare') {
  const diff = args.indexOf('--diff');
  const differing = compare(args[1], args[2], diff > 0 ? args[diff + 1] : null);
  console.log(differing.length ? differing.join('\n') : 'no shot differs');
} else {
  const page = args.indexOf('--page');
  await shoot(args[0], page > 0 ? args[page + 1] : null);
}
