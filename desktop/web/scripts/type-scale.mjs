// The type scale: text is drawn at the sizes src/lib/look/tokens.css names (--type-…) and at no
// other, so every font size the page sets, in styles, markup or script, under src or in static/,
// is a step of the scale or fails the check:
// - in styles, a --type-… token; no raw size, no em, %, keyword or factor of a step. A glyph that
//   scales with its box (an app icon's initial) is a calc of a custom property the markup sets from
//   code by a factor of tokens.css (a custom property whose value is a plain number);
// - in code, typeSize(…) (or typePx(…) for a canvas measure), whose argument the type check holds to
//   the scale (look/typeScale.ts, whose list must be tokens.css's), or viewSize(…) of a size the
//   server's view gives; nothing else in braces, so no constant, prop or sum gets past;
// and every step is drawn somewhere.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { refusals } from './type-scale-rules.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/** Every file under `folder` the page is made of, as { path, text }. */
function filesUnder(folder) {
  if (!existsSync(folder)) return [];
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return filesUnder(path);
    return /\.(svelte|css|ts|js|mjs|html|svg)$/.test(entry.name) && !/\.test\.ts$/.test(entry.name)
      ? [{ path, text: readFileSync(path, 'utf8') }] : [];
  });
}

const src = join(web, 'src');
const tokensFile = join(src, 'lib/look/tokens.css');
const scaleFile = join(src, 'lib/look/typeScale.ts');
const files = [...filesUnder(src), ...filesUnder(join(web, 'static'))]
  .filter((f) => f.path !== tokensFile && f.path !== scaleFile)
  .map((f) => ({ ...f, path: relative(web, f.path) }));
const refused = refusals(files, readFileSync(tokensFile, 'utf8'), readFileSync(scaleFile, 'utf8'));
if (refused.length) {
  console.error(`type scale:\n${refused.join('\n')}`);
  process.exitCode = 1; // not exit(): a long list written to a pipe would be cut short
}
