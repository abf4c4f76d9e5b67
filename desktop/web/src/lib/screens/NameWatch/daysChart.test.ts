import { describe, expect, it } from 'vitest';
import { boxHatch, dots, drawnPart, drawShare, ellipsisBefore, firstSeenPlace, frame, laneBars, runLines, tagIsShort, watchKey, type WatchChart } from './daysChart';

const chart = (yours: (number | null)[], extra: Partial<WatchChart> = {}): WatchChart => ({
  id: 'US', countryName: 'United States', start: 'Nov 19', end: 'Dec 18', yours, theirs: yours.map(() => null),
  yourRuns: [], theirRuns: [], lanes: [], unsearched: false, summary: '', ...extra,
});

describe('days chart frame', () => {
  it('one day of data has step 0 and every point at x 116', () => {
    const f = frame(900, chart([2]));
    expect(f.step).toBe(0);
    expect(f.x(0)).toBe(116);
  });
  it('a width below 123 keeps right at 117', () => {
    expect(frame(100, chart([1, 2])).right).toBe(117);
    expect(frame(122, chart([1, 2])).right).toBe(117);
    expect(frame(200, chart([1, 2])).right).toBe(194);
  });
  it('ranks 1 to 5 lie at 24, 46, 68, 90 and 112; the height grows 17px per lane', () => {
    const f = frame(900, chart([1], { lanes: [{ name: 'a', isYou: true, out: [] }, { name: 'b', isYou: false, out: [] }] }));
    expect([1, 2, 3, 4, 5].map(f.y)).toEqual([24, 46, 68, 90, 112]);
    expect(f.H).toBe(162);
  });
});

describe('lines and dots', () => {
  const c = chart([1, null, 3, 2, 4], { theirs: [2, 2, null, 5, 1], yourRuns: [[0, 3], [4, 5]], theirRuns: [[0, 2], [3, 5]] });
  const f = frame(522, c); // right 516, step 100
  it('a rank absent inside a run is drawn at rank 1, and one-day runs draw no line', () => {
    expect(runLines(f, c.yours, c.yourRuns)).toEqual([[{ x: 116, y: 24 }, { x: 216, y: 24 }, { x: 316, y: 68 }]]);
  });
  it('the user shows a dot on its one-day run; the other app on every ranked day', () => {
    const d = dots(f, c);
    expect(d.yours).toEqual([{ x: 516, y: 90 }]);
    expect(d.theirs.map((p) => p.x)).toEqual([116, 216, 416, 516]);
  });
  it('a day out of the top (0) or not searched (null) has no dot', () => {
    const out = chart([0, 2, 0, null, 0], { theirs: [0, 0, 3, null, 1], yourRuns: [[1, 2]], theirRuns: [[2, 3], [4, 5]] });
    const d = dots(frame(522, out), out);
    expect(d.yours).toEqual([{ x: 216, y: 46 }]);
    expect(d.theirs).toEqual([{ x: 316, y: 68 }, { x: 516, y: 24 }]);
  });
  it('lane bars reach half a step either side, clamped to the plot, at least 2px', () => {
    expect(laneBars(f, [[0, 2], [4, 5]])).toEqual([{ x: 116, width: 150 }, { x: 466, width: 50 }]);
    expect(laneBars(frame(900, chart([1])), [[0, 1]])).toEqual([{ x: 116, width: 2 }]);
  });
  it('box hatching steps 4px from x0 − h while before x0 + w', () => {
    const lines = boxHatch(0, 0, 18, 8);
    expect(lines[0]).toEqual({ x1: -8, y1: 8, x2: 0, y2: 0 });
    expect(lines.length).toBe(7);
  });
  it('the first-seen label sits right of its day in the first third, else left', () => {
    const early = chart([1, 2, 3, 4, 5, 6], { firstSeen: { index: 1, rank: 2, label: 'first seen' } });
    expect(firstSeenPlace(frame(600, early), early)).toMatchObject({ anchor: 'start', y: 61 });
    const late = { ...early, firstSeen: { index: 2, rank: 1, label: 'x' } };
    expect(firstSeenPlace(frame(600, late), late)).toMatchObject({ anchor: 'end' });
  });
});

describe('progressive drawing', () => {
  const lines = [[{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }], [{ x: 0, y: 0 }, { x: 20, y: 0 }]];
  it.each([
    [0, []],
    [0.25, [[{ x: 0, y: 0 }, { x: 10, y: 0 }]]],
    [0.375, [[{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 5 }]]],
    [0.75, [[{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }], [{ x: 0, y: 0 }, { x: 10, y: 0 }]]],
    [1, lines],
  ])('share %f', (p, drawn) => {
    expect(drawnPart(lines, p)).toEqual(drawn);
  });
  it('the spring reaches exactly 1 at 1.035 s', () => {
    expect(drawShare(0)).toBe(0);
    expect(drawShare(1.034)).toBeLessThan(1);
    expect(drawShare(1.035)).toBe(1);
  });
});

describe('cards', () => {
  it.each([[80, 106, false], [80, 105, true]])('a tag of %ipx on a card of %ipx is short: %s', (tag, card, short) => {
    expect(tagIsShort(tag, card)).toBe(short);
  });
  it('an ellipsis stands before the first beyond card only', () => {
    const beyond = [false, false, true, true];
    expect(beyond.map((_, i) => ellipsisBefore(beyond, i))).toEqual([false, false, true, false]);
    expect(ellipsisBefore([true, true], 0)).toBe(false);
  });
  it('the watch key joins the app and the store identifier', () => {
    expect(watchKey(undefined, '9')).toBe('0|9');
    expect(watchKey(3, '9')).toBe('3|9');
  });
});
