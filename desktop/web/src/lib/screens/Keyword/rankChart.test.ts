import { describe, expect, it } from 'vitest';
import { dividerBefore, gapColumns, gapRuns, isBlank, thinPiece, visibleDots, ordinalRaise, readoutTicks, scales, segments, suffixRaise, suggestions, type ChartView } from './rankChart';

const chart = (ranks: (number | null)[], gaps: (string | null)[] = ranks.map(() => null), extra: Partial<ChartView> = {}): ChartView =>
  ({ days: ranks.length, ranks, gaps, changes: [], ticks: [], best: 1, worst: 11, labels: [], ...extra });

describe('rank chart scales', () => {
  it('one day puts day 0 at x 0 and the provisional ring at w / 2', () => {
    const s = scales(217, chart([4], [null], { days: 1 }));
    expect(s.w).toBe(200);
    expect(s.x(0)).toBe(0);
    expect(s.x(1 - 0.5)).toBe(100);
  });
  it('worst equal to best puts every rank at the top', () => {
    const s = scales(217, chart([4], [null], { best: 4, worst: 4 }));
    expect(s.y(4)).toBe(0);
  });
  it('best at the top, worst at the bottom; nothing is drawn while the width is 0', () => {
    const s = scales(117, chart([1, 2]));
    expect([s.y(1), s.y(11)]).toEqual([0, 239.5]);
    expect(scales(0, chart([1])).w).toBe(0);
  });
});

describe('rank line segments', () => {
  const s = scales(317, chart([3, null, 5])); // w 300, days 3: x = 0, 100, 200
  it('a day without rank or gap is run over', () => {
    const round = (v: number) => Math.round(v * 100) / 100;
    expect(segments(chart([3, null, 5]), s).map((p) => p.map((q) => [q.x, round(q.y)]))).toEqual([[[0, 47.9], [200, 95.8]]]);
  });
  it('a gap text on the middle day breaks it into two single points and hatches that day', () => {
    const c = chart([3, null, 5], [null, 'Store did not answer', null]);
    expect(segments(c, s).map((p) => p.length)).toEqual([1, 1]);
    expect(gapColumns(c, s)).toEqual([{ day: 1, x: 100, width: 100, text: 'Store did not answer' }]);
  });
  it('a gap before any rank breaks nothing', () => {
    expect(segments(chart([null, 2, 3], ['x', null, null]), s).length).toBe(1);
  });
  it('a gap column is at least 3px wide', () => {
    const many = chart(Array<number | null>(300).fill(null), Array<string | null>(300).fill('gap'));
    expect(gapColumns(many, scales(117, many))[0].width).toBe(3);
  });
});

describe('readout', () => {
  it('a reading of size 40 has a scale 44px wide with six ticks, the first and sixth long', () => {
    const { width, ticks } = readoutTicks(40);
    expect(width).toBeCloseTo(44);
    expect(ticks.map((t) => t.x)).toEqual([0, 8, 16, 24, 32, 40]);
    expect(ticks.map((t) => t.long)).toEqual([true, false, false, false, false, true]);
  });
  it('the suffix is 0.4 × S, raised by 0.686 S − 0.526 P', () => {
    const { size, raise } = suffixRaise(50);
    expect(size).toBe(20);
    expect(raise).toBeCloseTo(34.3 - 10.52);
    expect(ordinalRaise(14)).toBeCloseTo(15.092 - 7.364);
  });
});

describe('tags', () => {
  it.each([['   ', true], [' \t ', true], ['', true], ['  a  b ', false]])('%j blank: %s', (t, blank) => {
    expect(isBlank(t)).toBe(blank);
  });
  const others = ['Core', 'seasonal', 'brand', 'a1', 'a2', 'a3', 'a4', 'a5', 'a6', 'a7'];
  const helps = others.map((o) => 'Add ' + o);
  it('suggestions match the typed text, keep eight, then drop the tags already there', () => {
    expect(suggestions(others, helps, '', ['core ']).map((s) => s.tag)).toEqual(['seasonal', 'brand', 'a1', 'a2', 'a3', 'a4', 'a5']);
    expect(suggestions(others, helps, ' A', []).map((s) => s.tag)).toEqual(['seasonal', 'brand', 'a1', 'a2', 'a3', 'a4', 'a5', 'a6']);
    expect(suggestions(others, helps, 'sea', [])).toEqual([{ tag: 'seasonal', help: 'Add seasonal' }]);
  });
});

describe('period picker', () => {
  it.each([[[true, false, false], [false, false, true]], [[false, true, false], [false, false, false]], [[false, false, true], [false, true, false]]])(
    'chosen %j → dividers %j', (chosen, dividers) => {
      expect(chosen.map((_, i) => dividerBefore(chosen, i))).toEqual(dividers);
    });
});

describe('a long period drawn at its width', () => {
  // 3,000 days over a 400px plot: 7.5 days to a pixel.
  const ranks = Array.from({ length: 3000 }, (_, i) => 1 + ((i * 37) % 10));
  const long = chart(ranks);
  const s = scales(417, long);

  it('the line keeps each pixel column\'s first, highest, lowest and last points, in order', () => {
    const [piece] = segments(long, s);
    const thin = thinPiece(piece);
    expect(thin.length).toBeLessThanOrEqual(4 * 401);
    expect(thin[0]).toBe(piece[0]);
    expect(thin.at(-1)).toBe(piece.at(-1));
    for (let x = 0; x < 400; x += 57) {
      const inColumn = (p: { x: number }) => Math.floor(p.x) === x;
      const ys = piece.filter(inColumn).map((p) => p.y);
      const kept = thin.filter(inColumn).map((p) => p.y);
      expect([Math.min(...kept), Math.max(...kept)]).toEqual([Math.min(...ys), Math.max(...ys)]);
    }
    expect(thin.every((p, i) => i === 0 || p.x >= thin[i - 1].x)).toBe(true);
    const wide = segments(chart([3, 5, 4]), scales(417, chart([3, 5, 4])))[0];
    expect(thinPiece(wide)).toBe(wide); // days a pixel or more apart: drawn as they are
  });

  it('dots that would cover each other are drawn once; spaced dots all are', () => {
    const dots = visibleDots(long, s);
    expect(dots.length).toBeLessThan(2500);
    for (let day = 0; day < 3000; day += 211) {
      const x = s.x(day), y = s.y(ranks[day]);
      expect(dots.some((d) => Math.abs(d.x - x) <= 2 && Math.abs(d.y - y) <= 2)).toBe(true);
    }
    const few = chart([3, null, 4]);
    expect(visibleDots(few, scales(417, few)).map((d) => d.day)).toEqual([0, 2]);
  });

  it('gap days narrower than a column join when side by side with the same text', () => {
    const texts = (gaps: (string | null)[]) => chart(gaps.map(() => 5), gaps, { days: 1000 });
    const gaps = Array.from({ length: 1000 }, (_, i) => (i >= 10 && i < 20 ? 'not measured' : i === 20 ? 'store down' : i === 22 ? 'not measured' : null));
    const runs = gapRuns(texts(gaps), scales(417, texts(gaps)));
    expect(runs.map((r) => [r.day, r.text])).toEqual([[10, 'not measured'], [20, 'store down'], [22, 'not measured']]);
    expect(runs[0].width).toBeCloseTo(scales(417, texts(gaps)).x(19) + 3 - scales(417, texts(gaps)).x(10));
    const wide = chart([5, null, null, 5], [null, 'a', 'a', null]);
    expect(gapRuns(wide, scales(417, wide))).toEqual(gapColumns(wide, scales(417, wide)));
  });
});
