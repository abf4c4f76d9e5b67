// The face-order check (face-order-rules.mjs) over the page's own faces and Inter's package.
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { outOfOrder } from './face-order-rules.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const sheets = ['src/lib/look/fonts.css', 'node_modules/@fontsource-variable/inter/index.css'];
const wrong = sheets.flatMap((sheet) =>
  outOfOrder(readFileSync(resolve(web, sheet), 'utf8')).map((family) => `${sheet}: ${family}`));
if (wrong.length) {
  console.error(`declare the face holding the space last in each split family:\n  ${wrong.join('\n  ')}`);
  process.exit(1);
}
