import { describe, expect, it } from 'vitest';
import { dividerBefore, gapColumns, isBlank, ordinalRaise, readoutTicks, scales, segments, suffixRaise, suggestions, type ChartView } from './rankChart';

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
    const many = chart(Array(300).fill(null), Array(300).fill('gap'));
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
