import { describe, expect, it } from 'vitest';
import { evenRange, windowRange } from './windowRange';

describe('windowRange', () => {
  const even = new Array(100).fill(10);
  const mixed = [10, 30, 10, 50, 10];
  it.each([
    // [heights, top, bottom, first, last, before, after]
    [even, -50, 95, 0, 10, 0, 900],
    [even, 200, 300, 20, 30, 200, 700],
    [even, 205, 301, 20, 31, 200, 690], // a row cut by either edge is drawn
    [even, 950, 2000, 95, 100, 950, 0],
    [even, 1200, 1500, 100, 100, 1000, 0], // scrolled past the list: nothing drawn
    [mixed, 15, 45, 1, 3, 10, 60],
    [mixed, 55, 60, 3, 4, 50, 10],
    [[], 0, 500, 0, 0, 0, 0],
  ] as [number[], number, number, number, number, number, number][])('%o over [%d, %d) draws rows %d to %d', (heights, top, bottom, first, last, before, after) => {
    expect(windowRange(heights, top, bottom)).toEqual({ first, last, before, after });
  });
  it('keeps the list\'s height: rows left out are all in the space above or below', () => {
    for (const [top, bottom] of [[0, 100], [333, 444], [990, 1000]]) {
      const r = windowRange(even, top, bottom);
      expect(r.before + 10 * (r.last - r.first) + r.after).toBe(1000);
    }
  });
  it('draws the rows of an even list as it draws them measured one by one', () => {
    for (const count of [0, 1, 7, 100])
      for (const top of [-128, -46, 0, 45, 46, 47, 92, 320, 4600, 5000])
        for (const bottom of [top - 10, top, top + 1, top + 46, top + 900, 10_000])
          expect(evenRange(count, 46, top, bottom), `${count} rows over [${top}, ${bottom})`)
            .toEqual(windowRange(new Array(count).fill(46), top, bottom));
  });
});
