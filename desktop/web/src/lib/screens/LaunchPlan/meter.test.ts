import { describe, expect, it } from 'vitest';
import { Latest, needleLeft, shownRows } from './meter';

describe('the launch plan gauges and rows', () => {
  it.each([[0, 0], [1, 82], [0.5, 41], [0.005, 0], [2, 82]])('a fraction of %d puts the needle at %d', (fraction, left) => {
    expect(needleLeft(fraction)).toBeCloseTo(left);
  });
  it('shows the first rows until all are asked for', () => {
    const rows = [1, 2, 3, 4, 5, 6, 7, 8];
    expect(shownRows(rows, 5, false)).toEqual([1, 2, 3, 4, 5]);
    expect(shownRows(rows, 5, true)).toEqual(rows);
  });
  it('keeps only the answer to the latest count', () => {
    const latest = new Latest();
    const first = latest.next();
    const second = latest.next();
    expect(latest.isLatest(first)).toBe(false);
    expect(latest.isLatest(second)).toBe(true);
  });
});
