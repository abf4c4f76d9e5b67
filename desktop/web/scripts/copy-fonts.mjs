// Copies the fonts the page carries from their npm packages into static/fonts, with their notices,
// so that the build serves them under /fonts and the page loads nothing from the network.
import { copyFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');
const modules = join(web, 'node_modules');
const fonts = join(web, 'static', 'fonts');
mkdirSync(fonts, { recursive: true });

const copies = [
  ['@phosphor-icons/web/src/regular/Phosphor.ttf', 'Phosphor.ttf'],
  ['@phosphor-icons/web/src/bold/Phosphor-Bold.ttf', 'Phosphor-Bold.ttf'],
  ['@phosphor-icons/web/src/fill/Phosphor-Fill.ttf', 'Phosphor-Fill.ttf'],
  ['@phosphor-icons/web/LICENSE', 'Phosphor-MIT.txt'],
  ['@fontsource-variable/archivo/files/archivo-latin-wdth-normal.woff2', 'Archivo-Latin.woff2'],
  ['@fontsource-variable/archivo/files/archivo-latin-ext-wdth-normal.woff2', 'Archivo-LatinExt.woff2'],
  ['@fontsource-variable/archivo/LICENSE', 'Archivo-OFL.txt'],
  ['country-flag-emoji-polyfill/dist/TwemojiCountryFlags.woff2', 'TwemojiCountryFlags.woff2'],
  ['country-flag-emoji-polyfill/LICENSE.md', 'TwemojiCountryFlags-NOTICE.txt'],
];
for (const [from, to] of copies) copyFileSync(join(modules, from), join(fonts, to));
