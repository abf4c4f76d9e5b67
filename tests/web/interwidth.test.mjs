// The server's text widths (InterWidth, through build/bin/keldra-textwidth) against the page's own
// drawing of the same texts in Chromium: semibold Inter at the niche page's label and callout sizes,
// bold and regular at the search-result preview's line sizes; within one pixel for each text.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, root, test } from './harness.mjs';
import { interPage } from './interMeasure.mjs';

const texts = [
  'Hi', 'budget planner', 'habit tracker', 'Pocket Ledger: Budget', 'photo editor', 'Éditeur de photos',
  'naïve café', 'Œuvre – 2024 · 5 €', 'Rechnungen & Ausgaben', 'recettes végétariennes', 'to-do list',
  '“quoted” words…', 'WWW', 'minimum', 'Suivi des dépenses', 'gestión de gastos', '12 345', 'e\u0301tude',
];
let page;
before(async () => { page = await interPage(); });
after(async () => { await page?.close(); });

const server = (size, weight) =>
  execFileSync(join(root, 'build/bin/keldra-textwidth'), [String(size), String(weight)], { input: texts.map((t) => JSON.stringify(t)).join('\n') + '\n' })
    .toString().trim().split('\n').map(Number);

for (const [size, weight] of [[12, 600], [13, 600], [16, 700], [14, 400]]) {
  test(`the server's widths at ${size} px, weight ${weight}, are the page's within one pixel`, async () => {
    const drawn = await page.measure(texts, size, weight);
    const estimated = server(size, weight);
    const off = texts.map((text, i) => ({ text, drawn: drawn[i], estimated: estimated[i] }))
      .filter(({ drawn: d, estimated: e }) => Math.abs(d - e) > 1);
    assert.deepEqual(off, []);
    assert.ok(drawn.every((w) => w > 0));
  });
}
