import { describe, expect, it } from 'vitest';
import { toCover } from './wrapWindow.svelte';

describe('toCover', () => {
  it.each([
    // [drawn, first top, last top, last bottom, view bottom, answer]
    [40, 500, 700, 722, 900, 40 + Math.ceil((900 - 700 + 22) * 40 / 222)], // five lines drawn, the view ends lower
    [10, 850, 850, 872, 900, 10 + Math.ceil((900 - 850 + 22) * 10 / 22)], // one line: its density only
    [40, 500, 900, 922, 900, null], // the last one starts at the view's bottom: covered
    [40, 1200, 1300, 1322, 900, null], // all below the view
    [0, 0, 0, 0, 900, null], // nothing drawn
    [5, 0, 0, 0, 900, 5 + (900 + 1) * 5], // drawn but not laid out (hidden): the rest at once
  ] as [number, number, number, number, number, number | null][])('%d drawn from %d, the last at [%d, %d), the view ending at %d: %s', (drawn, firstTop, top, bottom, viewBottom, answer) => {
    expect(toCover(drawn, firstTop, { top, bottom }, viewBottom)).toBe(answer);
  });

  it('asks enough for a list of even lines to pass the view in one step', () => {
    // Eight items a line, 28 px a line, the view ending 300 px below the last drawn line.
    const drawn = 16, firstTop = 0, last = { top: 28, bottom: 50 };
    const asked = toCover(drawn, firstTop, last, 28 + 300)!;
    const lastLineTop = Math.floor((asked - 1) / 8) * 28;
    expect(lastLineTop).toBeGreaterThanOrEqual(28 + 300);
  });
});
