// Measures, in the page's own Inter face at weights 400, 600 and 700, the advance of every scalar
// of the server's width tables (thousandths of the font size) and what each pair of them kerns, and
// writes QuorvelModels/Shared/InterWidth+Table.cpp. Run after `npm run build` whenever the page's
// Inter package changes: node scripts/inter-widths.mjs
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { interPage } from '../tests/web/interMeasure.mjs';
import { root } from '../tests/web/harness.mjs';

const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);
const others = [0x152, 0x153, 0x2013, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2026, 0x202f, 0x20ac];
const points = [...range(0x20, 0x7e), ...range(0xa0, 0xff).filter((p) => p !== 0xad), ...others];
const page = await interPage();

async function face(weight) {
  const measure = (texts) => page.measure(texts, 1000, weight);
  const alone = new Map();
  (await measure(points.map((p) => String.fromCodePoint(p)))).forEach((w, i) => alone.set(points[i], w));
  const advance = (p) => (p === 0xad ? 0 : Math.round(alone.get(p)));
  // What a pair draws beyond its two advances; only the pairs the face kerns are kept.
  const kerns = [];
  for (const first of points) {
    const widths = await measure(points.map((second) => String.fromCodePoint(first) + String.fromCodePoint(second)));
    points.forEach((second, i) => {
      const kern = Math.round(widths[i] - alone.get(first) - alone.get(second));
      if (kern !== 0) kerns.push([first, second, kern]);
    });
  }
  return { weight, ascii: range(0x20, 0x7e).map(advance), latin1: range(0xa0, 0xff).map(advance), others: others.map(advance), kerns };
}
const faces = [await face(400), await face(600), await face(700)];
await page.close();

const rows = (values) => values.map((v, i) => (i % 16 === 0 ? '\n    ' : ' ') + v + ',').join('');
const kerning = (kerns) => kerns.map(([a, b, k]) => `{0x${a.toString(16)}'${b.toString(16).padStart(8, '0')}, ${k}}`)
  .reduce((out, item, i) => out + (i % 4 === 0 ? '\n    ' : ' ') + item + ',', '');
const names = { 400: 'regular', 600: 'semibold', 700: 'bold' };
const text = `// Made by scripts/inter-widths.mjs from the page's own Inter face: do not edit.
#include "QuorvelModels/Shared/InterWidth.h"

namespace quorvel::InterWidth {

namespace {
${faces.map((f) => `
// Weight ${f.weight}: (first scalar << 32 | second scalar, kerning), sorted by the pair.
constexpr std::array<std::pair<uint64_t, int16_t>, ${f.kerns.length}> ${names[f.weight]}Kerning = {{${kerning(f.kerns)}
}};
`).join('')}
}  // namespace
${faces.map((f) => `
const Face ${names[f.weight]}Face = {
    {${rows(f.ascii)}
    },
    {${rows(f.latin1)}
    },
    {{${others.map((p, i) => `{0x${p.toString(16).toUpperCase()}, ${f.others[i]}}`).join(', ')}}},
    ${names[f.weight]}Kerning,
};
`).join('')}
}  // namespace quorvel::InterWidth
`;
writeFileSync(join(root, 'QuorvelModels/Shared/InterWidth+Table.cpp'), text);
console.log('written:', faces.map((f) => `${f.weight}: ${f.kerns.length} kerning pairs`).join(', '));
