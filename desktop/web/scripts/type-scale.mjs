// The type scale: text is drawn at the sizes src/lib/look/tokens.css names (--type-…) and at no
// other, so every font size the page sets, in styles, markup or script, under src or in static/,
// is a step of the scale or fails the check:
// - in styles, a --type-… token; no raw size, no em, %, keyword or factor of a step. A glyph that
//   scales with its box (an app icon's initial) is a calc of a custom property the markup sets from
//   code by a factor of tokens.css (a custom property whose value is a plain number);
// - in code, typeSize(…) (or typePx(…) for a canvas measure), whose argument the type check holds to
//   the scale (look/typeScale.ts, whose list must be tokens.css's), or viewSize(…) of a size the
//   server's view gives; nothing else in braces, so no constant, prop or sum gets past;
// - no zoom, and a scale that grows text only where it fits a drawing to its box (`fitted` below);
// and every step is drawn somewhere. A property is found in any case and through CSS's escapes; a cast
// that would get a size past the type check is the linter's to refuse (eslint.config.js).
import { readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { filesUnder } from './page-files.mjs';
import { refusals } from './type-scale-rules.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');

const src = join(web, 'src');
const tokensFile = join(src, 'lib/look/tokens.css');
const scaleFile = join(src, 'lib/look/typeScale.ts');
const files = [...filesUnder(src), ...filesUnder(join(web, 'static'))]
  .filter((f) => f.path !== tokensFile && f.path !== scaleFile)
  .map((f) => ({ ...f, path: relative(web, f.path) }));
/**
 * The scales worked out in code that fit a drawing to its box or glide it between two boxes, each
 * the exact text of its scale: text inside is drawn at a step and shown at the box's share of it.
 * Any other scale that grows text, and every zoom, fails the check.
 */
const fitted = [
  { path: 'src/lib/screens/Niche/NicheMapPlot.svelte', scale: 'scale({scale})', why: 'the map is laid out at its own width and fitted to the box it is given' },
  { path: 'src/lib/screens/Proposer/PhonePreview.svelte', scale: 'scale({scale})', why: 'the phone is laid out at a phone\'s width and fitted to its frame' },
  { path: 'src/lib/screens/Niche/rowGlide.ts', scale: 'scale(${sx}, ${sy})', why: 'a row glides from its old box to its new one, ending at full size' },
  { path: 'src/lib/screens/PlanSheet/originZoom.ts', scale: 'scale(${zoom.sx + (1 - zoom.sx) * p}, ${zoom.sy + (1 - zoom.sy) * p})', why: 'the sheet grows out of the control that opened it, ending at full size' },
];
const refused = refusals(files, readFileSync(tokensFile, 'utf8'), readFileSync(scaleFile, 'utf8'), fitted);
if (refused.length) {
  console.error(`type scale:\n${refused.join('\n')}`);
  process.exitCode = 1; // not exit(): a long list written to a pipe would be cut short
}
