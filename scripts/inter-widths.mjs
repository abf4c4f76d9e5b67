// Measures the advance of every scalar of the server's width table in the page's own Inter face
// (weight 600, in thousandths of the font size), and what each pair of them kerns, and writes QuorvelModels/Shared/InterWidth+Table.cpp.
// Run after `npm run build` whenever the page's Inter package changes: node scripts/inter-widths.mjs
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { interPage } from '../tests/web/interMeasure.mjs';
import { root } from '../tests/web/harness.mjs';

const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);
const others = [0x152, 0x153, 0x2013, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2026, 0x202f, 0x20ac];
const page = await interPage();
const advances = async (points) =>
  (await page.measure(points.map((p) => String.fromCodePoint(p)), 1000)).map((w) => Math.round(w));
const ascii = await advances(range(0x20, 0x7e));
const latin1 = await advances(range(0xa0, 0xff));
latin1[0xad - 0xa0] = 0;  // the soft hyphen is drawn only at a break
const extra = await advances(others);
// Kerning: what a pair draws beyond its two advances, for every pair of the tables' scalars; only
// the pairs the face kerns are kept.
const points = [...range(0x20, 0x7e), ...range(0xa0, 0xff).filter((p) => p !== 0xad), ...others];
const single = new Map(points.map((p, i) => [p, null]));
const alone = await page.measure(points.map((p) => String.fromCodePoint(p)), 1000);
points.forEach((p, i) => single.set(p, alone[i]));
const kerns = [];
for (const first of points) {
  const pairs = points.map((second) => String.fromCodePoint(first) + String.fromCodePoint(second));
  const widths = await page.measure(pairs, 1000);
  points.forEach((second, i) => {
    const kern = Math.round(widths[i] - single.get(first) - single.get(second));
    if (kern !== 0) kerns.push([first, second, kern]);
  });
}
await page.close();

const rows = (values) => values.map((v, i) => (i % 16 === 0 ? '\n    ' : ' ') + v + ',').join('').trimEnd();
const text = `// Made by scripts/inter-widths.mjs from the page's own Inter face at weight 600: do not edit.
#include "QuorvelModels/Shared/InterWidth.h"

namespace quorvel::InterWidth {

const std::array<uint16_t, 95> ascii = {${rows(ascii)}
};

const std::array<uint16_t, 96> latin1 = {${rows(latin1)}
};

const std::array<std::pair<char32_t, uint16_t>, ${others.length}> measuredOthers = {{${others.map((p, i) => `\n    {0x${p.toString(16).toUpperCase()}, ${extra[i]}},`).join('')}
}};

// (first scalar << 32 | second scalar, kerning), sorted by the pair.
constexpr std::array<std::pair<uint64_t, int16_t>, ${kerns.length}> kerned = {{${kerns.map(([a, b, k]) => `{0x${a.toString(16)}'${b.toString(16).padStart(8, '0')}, ${k}}`).reduce((out, item, i) => out + (i % 4 === 0 ? '\n    ' : ' ') + item + ',', '')}
}};
const std::span<const std::pair<uint64_t, int16_t>> kerningPairs{kerned};

}  // namespace quorvel::InterWidth
`;
writeFileSync(join(root, 'QuorvelModels/Shared/InterWidth+Table.cpp'), text);
console.log('written: ascii', ascii.length, 'latin-1', latin1.length, 'others', others.length, 'kerning pairs', kerns.length);
