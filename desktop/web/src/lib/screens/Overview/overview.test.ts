import { describe, expect, it } from 'vitest';
import { bindGuillemets, hatch, hiddenKeys, springCurve, springStep, textWidth, traceDrawing } from './page';
import { glideAt, retarget, risen } from './needleLayer';
import { bubbleFor, drawingOrder, entrance, hoverAt, needleGeometry, needlePositions, needleSet, ruler, segmentColumns, shownNeedles, stackedOpacity, type Needle } from './scale';
import { areaPath, bubbleLeft, eventTop, gapHatches, hoveredColumn, hoveredFraction, placeLabels, plot, stepPath } from './topTen';
import { ratingReading } from './rating';

const needle = (id: number, x: number, level = 0, extra: Partial<Needle> = {}): Needle =>
  ({ id, keyword: 'k' + id, detail: 'd', x, level, hue: 'ink', alongside: [], ...extra });

describe('rank scale ruler', () => {
  it.each([
    [600, 130, 470, 444],
    [1400, 200, 1200, 1174],
    [1000, 160, 840, 814],
  ])('at %ipx the block is %ipx', (s, c, l, a) => {
    const r = ruler(s);
    expect([r.c, r.l, r.a]).toEqual([c, l, a]);
    expect(r.h).toBe(a - 10);
    expect(r.X(0)).toBe(10);
    expect(r.X(1)).toBe(a);
  });

  it.each([[559, 5, 2], [560, 5, 5], [1200, 4, 4]])('a ruler of %ipx lays %i segments in %i columns', (s, n, q) => {
    expect(segmentColumns(s, n)).toBe(q);
  });
});

describe('needle hit test', () => {
  const r = ruler(1000); // h = 804
  const needles = [needle(1, 0.5), needle(2, 0.5, 2), needle(3, 0.9)];
  it.each([
    ['over the lower head', r.X(0.5), 128 - 38, { needle: 0 }],
    ['over the higher head', r.X(0.5), 128 - 62, { needle: 1 }],
    ['15px to the side', r.X(0.5) + 15, 100, null],
    ['14px to the side', r.X(0.5) + 14, 128 - 38, { needle: 0 }],
    ['at y 134', r.X(0.5), 134, null],
    ['on the unranked block', r.l + 5, 60, { block: true }],
    ['under the block', r.l + 5, 129, null],
  ])('%s', (_, px, py, hovered) => {
    expect(hoverAt(r, needles, 3, px, py)).toEqual(hovered);
  });

  it('an empty block hovers nothing, so the needles near it still can', () => {
    expect(hoverAt(r, [needle(4, 1)], 0, r.X(1) + 10, 90)).toEqual({ needle: 0 });
    expect(hoverAt(r, [], 0, r.l + 5, 60)).toBeNull();
  });

  it('an exact tie goes to the earlier needle', () => {
    expect(hoverAt(r, [needle(1, 0.3), needle(2, 0.3)], 0, r.X(0.3), 90)).toEqual({ needle: 0 });
  });
});

describe('needle bubble', () => {
  const measure = (text: string) => text.length * 6;
  it('clears the highest head at the same x, centred and clamped', () => {
    const r = ruler(1000);
    const needles = [needle(1, 0.5, 0), needle(2, 0.5, 3, { mark: 'gain' })];
    const b = bubbleFor(r, needles, 0, measure);
    // edge = 128 - (38 + 36) - 8 = 46; one line: u = 27, top = 46 - 5 - 27 = 14
    expect(b.u).toBe(27);
    expect(b.top).toBe(14);
    expect(b.w).toBe(20 + 12 + 18);
    expect(b.left).toBe(r.X(0.5) - b.w / 2);
    expect(b.arrow).toEqual({ side: 'below', at: r.X(0.5) - b.left - 5 });
  });

  it('a bubble that cannot fit above goes beside, on the left near the right edge', () => {
    const r = ruler(1000);
    const n = needle(1, 1, 4, { alongside: [{ keyword: 'a', detail: 'b' }], more: '+3 more' });
    const b = bubbleFor(r, [n], 0, measure);
    // edge = 128 - 86 - 6 = 36; three lines: u = 61, 36 - 5 - 61 < 0
    expect(b.u).toBe(61);
    const t = r.X(1);
    expect(t + 10 + b.w).toBeLessThanOrEqual(1000); // there is room on the right here
    expect(b.arrow.side).toBe('left');
    const narrow = ruler(300);
    const c = bubbleFor(narrow, [{ ...n, keyword: 'a rather long keyword' }], 0, measure);
    expect(narrow.X(1) + 10 + c.w).toBeGreaterThan(300);
    expect(c.arrow.side).toBe('right');
    expect(c.left).toBe(narrow.X(1) - 10 - c.w);
    expect(c.top).toBe(Math.max(128 - 86 - 61 / 2, 0));
    expect(c.arrow.at).toBe(Math.min(Math.max(128 - 86 - c.top - 5, 5), 61 - 15));
  });

  it('a bubble at the left edge is clamped to 0', () => {
    const b = bubbleFor(ruler(1000), [needle(1, 0, 0, { keyword: 'a long keyword here' })], 0, measure);
    expect(b.left).toBe(0);
  });
});

describe('needles drawn at the ruler\'s width', () => {
  const X = (f: number) => 1000 * f;
  it.each([
    // [needles as [id, x, level, hue, mark], the drawn ids with their counts]
    ['all apart', [[1, 0.1, 0, 'ink'], [2, 0.2, 0, 'ink']], [[1, 1], [2, 1]]],
    ['one spot: the last drawn stands for both', [[1, 0.1, 0, 'ink'], [2, 0.1, 0, 'ink']], [[2, 2]]],
    ['within half a pixel', [[1, 0.1, 0, 'ink'], [2, 0.1002, 0, 'ink']], [[2, 2]]],
    ['another level, hue or mark is another needle', [[1, 0.1, 0, 'ink'], [2, 0.1, 1, 'ink'], [3, 0.1, 0, 'signal'], [4, 0.1, 0, 'ink', 'gain']],
      [[1, 1], [2, 1], [3, 1], [4, 1]]],
    // 1 and 3 share a spot: drawn once, where 3 was, so above 2 as 3 was
    ['a spot is drawn where its last needle was', [[1, 0.1, 0, 'ink'], [2, 0.1004, 0, 'ink', 'loss'], [3, 0.1, 0, 'ink']], [[2, 1], [3, 2]]],
  ] as [string, [number, number, number, string, string?][], [number, number][]][])('%s', (_, needles, drawn) => {
    const list = needles.map(([id, x, level, hue, mark]) => needle(id, x, level, { hue, ...(mark ? { mark: mark as 'gain' } : {}) }));
    const shown = shownNeedles(list, X);
    expect(shown.map((s) => [s.needle.id, s.count])).toEqual(drawn);
    expect(shown.flatMap((s) => s.ids).sort()).toEqual(list.map((n) => n.id).sort());
  });
  it('stems laid over each other darken as they would drawn one by one', () => {
    expect(stackedOpacity(0.75, 1)).toBeCloseTo(0.75);
    expect(stackedOpacity(0.75, 2)).toBeCloseTo(0.9375);
  });
});

describe('needle geometry', () => {
  const list = [needle(1, 0.1, 0, { hue: 'signal' }), needle(2, 0.1, 0), needle(3, 0.101, 0), needle(4, 0.6, 1)];
  it('is worked out once per list, and its shown needles once per ruler width', () => {
    const geometry = needleGeometry(list);
    expect(needleGeometry(list)).toBe(geometry);
    expect(geometry.set).toBe('1,2,3,4');
    expect([...geometry.positions]).toEqual([[1, 0], [2, 1], [3, 2], [4, 3]]);
    const wide = ruler(1000);
    expect(geometry.shownAt(wide)).toEqual(shownNeedles(drawingOrder(list), wide.X));
    expect(geometry.shownAt(ruler(1000))).toBe(geometry.shownAt(wide));
    // 2 and 3 share a half pixel on a narrow ruler only
    const narrow = ruler(200);
    expect(geometry.shownAt(narrow).map((n) => n.count)).toEqual([2, 1, 1]);
    expect(geometry.shownAt(wide).map((n) => n.count)).toEqual([1, 1, 1, 1]);
  });
  it.each([
    ['the same needles, other texts', (n: Needle) => ({ ...n, detail: n.detail + ' again' }), true],
    ['a needle moved', (n: Needle) => (n.id === 3 ? { ...n, x: 0.5 } : { ...n }), false],
    ['a needle raised', (n: Needle) => (n.id === 4 ? { ...n, level: 2 } : { ...n }), false],
    ['a needle of another hue', (n: Needle) => (n.id === 2 ? { ...n, hue: 'gain' } : { ...n }), false],
    ['a needle marked', (n: Needle) => (n.id === 2 ? { ...n, mark: 'loss' as const } : { ...n }), false],
    ['another id', (n: Needle) => (n.id === 4 ? { ...n, id: 5 } : { ...n }), false],
  ] as [string, (n: Needle) => Needle, boolean][])('a list from another answer after the last one: %s', (_, change, shared) => {
    const before = needleGeometry(list.map((n) => ({ ...n })));
    const again = list.map(change);
    const geometry = needleGeometry(again);
    expect(geometry === before).toBe(shared);
    const r = ruler(1000);
    expect(geometry.shownAt(r).map((s) => [s.needle.id, s.count, s.needle.x, s.needle.level, s.needle.hue, s.needle.mark]))
      .toEqual(shownNeedles(drawingOrder(again), r.X).map((s) => [s.needle.id, s.count, s.needle.x, s.needle.level, s.needle.hue, s.needle.mark]));
    expect(geometry.set).toBe(needleSet(again));
  });
  it('the same needles in another order are worked out anew', () => {
    const before = needleGeometry(list.map((n) => ({ ...n })));
    const again = [...list].reverse().map((n) => ({ ...n }));
    expect(needleGeometry(again)).not.toBe(before);
    expect([...needleGeometry(again).positions]).toEqual([[4, 0], [3, 1], [2, 2], [1, 3]]);
  });
});

describe('needle order and entrance', () => {
  it('the own needles come last', () => {
    const order = drawingOrder([needle(1, 0, 0, { hue: 'signal' }), needle(2, 0), needle(3, 0, 0, { hue: 'gain' })]);
    expect(order.map((n) => n.id)).toEqual([2, 3, 1]);
  });
  it.each([
    ['none', [], []],
    ['one', [7], [[7, 0]]],
    ['server order, not id order', [30, 10, 20], [[30, 0], [10, 1], [20, 2]]],
  ] as [string, number[], [number, number][]][])('needle positions by id: %s', (_, ids, expected) => {
    const needles = ids.map((id) => needle(id, 0, 0, { hue: id === 10 ? 'signal' : 'ink' }));
    expect([...needlePositions(needles)]).toEqual(expected);
    // the drawing order moves the own needle last; its position still names its place in the layout
    const positions = needlePositions(needles);
    expect(drawingOrder(needles).map((n) => positions.get(n.id))).toEqual(drawingOrder(needles).map((n) => needles.indexOf(n)));
  });
  it.each([[1, 0.01, 0.35], [11, 0.01, 0.45], [101, 0.001, 0.45]])('%i needles', (n, s, d) => {
    const e = entrance(n);
    expect(e.stagger).toBeCloseTo(s);
    expect(e.total).toBeCloseTo(d);
  });
});

describe('rank trace', () => {
  it('equal ranks draw a flat line 3px below the top', () => {
    const d = traceDrawing({ ranks: [4, 4, 4], gaps: [false, false, false], hue: 'ink' }, 72, 22)!;
    expect(d.paths).toEqual(['M0,3L36,3L72,3']);
    expect(d.dot).toEqual({ x: 72, y: 3 });
  });
  it('one present rank between missing ones shows only its dot', () => {
    const d = traceDrawing({ ranks: [null, 7, null], gaps: [false, false, false], hue: 'ink' }, 72, 22)!;
    expect(d.paths).toEqual(['M36,3']);
    expect(d.dot).toEqual({ x: 36, y: 3 });
  });
  it('best at the top, range at least 4, a missing rank breaks the line', () => {
    const d = traceDrawing({ ranks: [1, 3, null, 2], gaps: [false, false, false, false], hue: 'ink' }, 30, 22)!;
    expect(d.paths).toEqual(['M0,3L10,11', 'M30,7']);
  });
  it('a gap at the first index hatches from half a step before the left edge', () => {
    const d = traceDrawing({ ranks: [1, 2, 3], gaps: [true, false, false], hue: 'ink' }, 20, 22)!;
    // step 10: g = -5; strokes from e = -27 by 3 while e < 5
    expect(d.hatches[0]).toEqual({ x1: -27, y1: 22, x2: -5, y2: 0 });
    expect(d.hatches.length).toBe(11);
  });
  it.each([[[3], 'one entry'], [[null, null], 'no rank']] as [(number | null)[], string][])('%s draws nothing (%s)', (ranks) => {
    expect(traceDrawing({ ranks, gaps: [], hue: 'ink' }, 72, 22)).toBeNull();
  });
});

describe('page functions', () => {
  it('the guillemets hold to their keyword', () => {
    expect(bindGuillemets('« budget » and « tax »')).toBe('«\u00a0budget\u00a0» and «\u00a0tax\u00a0»');
  });
  it('without a canvas a text is 0.55 × size per character', () => {
    expect(textWidth('abcd', 10)).toBeCloseTo(22);
  });
  it('the spring step rises to 1 without overshoot', () => {
    expect(springStep(0)).toBe(0);
    expect(springStep(-1)).toBe(0);
    const values = [0.05, 0.1, 0.2, 0.35, 0.7].map((t) => springStep(t));
    values.forEach((v, i) => { expect(v).toBeLessThan(1); if (i) expect(v).toBeGreaterThan(values[i - 1]); });
  });
  it('the spring curve has 29 stops ending in exactly 1, or the fixed curve', () => {
    const curve = springCurve(0.35, 0.35, (v) => v, true);
    const stops = curve.slice('linear('.length, -1).split(', ');
    expect(stops.length).toBe(29);
    expect(stops[0]).toBe('0.0000');
    expect(stops[28]).toBe('1.0000');
    expect(springCurve(0.35, 0.35, (v) => v, false)).toBe('cubic-bezier(0.22, 1, 0.36, 1)');
  });
  it('hatch strokes step while they start before the end', () => {
    expect(hatch(0, 10, 0, 5, 5).map((s) => s.x1)).toEqual([0, 5]);
  });
  it('hidden app keys drop empty parts', () => {
    expect(hiddenKeys(',a,,b,')).toEqual(['a', 'b']);
    expect(hiddenKeys('')).toEqual([]);
  });
});

describe('top-ten chart', () => {
  const p = plot(636, 236, 10); // r 630, y0 214, b 600
  const columns = [
    { day: 'a', x0: 0, x1: 0.25, top10: 10, top3: 2, gap: false },
    { day: 'b', x0: 0.25, x1: 0.5, top10: 5, top3: null, gap: false },
    { day: 'c', x0: 0.5, x1: 0.75, top10: null, top3: null, gap: true },
    { day: 'd', x0: 0.75, x1: 1, top10: 0, top3: 1, gap: false },
  ];
  it('scales: 0 on the baseline, top at y 38', () => {
    expect([p.r, p.y0, p.b, p.x(0), p.x(1), p.y(0), p.y(10)]).toEqual([630, 214, 600, 30, 630, 214, 38]);
  });
  it('step lines break at a missing value', () => {
    expect(stepPath(p, columns, 'top10')).toBe('M30,38L180,38L180,126L330,126M480,214L630,214');
    expect(stepPath(p, columns, 'top3')).toBe('M30,178.8L180,178.8M480,196.4L630,196.4');
  });
  it('the area closes each run down to the baseline', () => {
    expect(areaPath(p, columns.slice(0, 2))).toBe('M30,214L30,38L180,38L180,126L330,126L330,214Z');
  });
  it('a gap column is hatched within its own box', () => {
    const [g] = gapHatches(p, columns);
    expect([g.index, g.g, g.k]).toEqual([2, 330, 150]);
    expect(g.lines[0]).toEqual({ x1: 330 - 176, y1: 214, x2: 330, y2: 38 });
    expect(g.lines.at(-1)!.x1).toBeLessThan(480);
  });

  it.each([
    ['right of the line in row 0', [{ x: 0.1 }], [50], [{ row: 0, from: 64, to: 114, right: true }]],
    ['left when the right side overflows', [{ x: 0.95 }], [50], [{ row: 0, from: 516, to: 566, right: false }]],
    ['row 1 when row 0 is taken', [{ x: 0.1 }, { x: 0.12 }], [50, 50],
      [{ row: 0, from: 64, to: 114, right: true }, { row: 1, from: 76, to: 126, right: true }]],
    ['left in row 0 before row 1', [{ x: 0.5 }, { x: 0.45 }], [40, 40],
      [{ row: 0, from: 304, to: 344, right: true }, { row: 0, from: 226, to: 266, right: false }]],
    ['nowhere', [{ x: 0.5 }, { x: 0.5 }, { x: 0.5 }], [40, 40, 40],
      [{ row: 0, from: 304, to: 344, right: true }, { row: 1, from: 304, to: 344, right: true }, null]],
    ['too wide for the plot', [{ x: 0.5 }], [400], [null]],
  ])('labels: %s', (_, events, widths, placed) => {
    expect(placeLabels(events, widths, 600)).toEqual(placed);
  });
  it('labels keep at least 10px apart in a row', () => {
    // second label would start 10px after the first ends: widened it touches, so it moves
    const placed = placeLabels([{ x: 0 }, { x: 0.1 }], [42, 30], 600);
    expect(placed[0]).toEqual({ row: 0, from: 4, to: 46, right: true });
    expect(placed[1]!.row).toBe(0);
    expect(placed[1]!.from - placed[0]!.to).toBeGreaterThan(10);
  });
  it.each([[{ row: 0, from: 0, to: 1, right: true } as const, 7], [{ row: 1, from: 0, to: 1, right: true } as const, 22], [null, 38]])(
    'an event line starts at %o → %i', (placed, top) => { expect(eventTop(placed)).toBe(top); });

  it.each([[30, 100, 0], [630, 100, 1], [29, 100, null], [631, 100, null], [300, 218, null], [300, 217.9, 0.45]])(
    'hover at (%i, %i)', (px, py, f) => {
      const got = hoveredFraction(p, px, py);
      if (f == null) expect(got).toBeNull(); else expect(got).toBeCloseTo(f);
    });
  it.each([[0, 4, 0], [0.24, 4, 0], [0.25, 4, 1], [1, 4, 3]])('fraction %f of %i columns → %i', (f, n, c) => {
    expect(hoveredColumn(f, n)).toBe(c);
  });
  it.each([[100, 80, 636, 112], [560, 80, 636, 468]])('bubble at m %i', (m, w, W, left) => {
    expect(bubbleLeft(m, w, W)).toBe(left);
  });
});

describe('rating read-out', () => {
  const points = [{ x: 0, day: 'a', value: '4.1' }, { x: 0.5, day: 'b', value: '4.2' }, { x: 1, day: 'c', value: '4.3' }];
  const line = [[{ x: 0, y: 0.1 }], [{ x: 0.5, y: 0.5 }, { x: 1, y: 0.9 }]];
  const bars = [{ x0: 0.45, x1: 0.55, height: 0.5, help: '3 new' }];
  it.each([
    [-0.02, 0, 0.1, null], [1.02, 2, 0.9, null], [0.26, 1, 0.5, '3 new'], [0.25, 0, 0.1, null],
  ])('at %f reads point %i', (f, index, y, help) => {
    const r = ratingReading(f, points, line, bars)!;
    expect(r.index).toBe(index);
    expect(r.lineY).toBe(y);
    expect(r.bar?.help ?? null).toBe(help);
  });
  it('outside the margins or without points there is no read-out', () => {
    expect(ratingReading(-0.03, points, line, bars)).toBeNull();
    expect(ratingReading(1.021, points, line, bars)).toBeNull();
    expect(ratingReading(0.5, [], line, bars)).toBeNull();
  });
});

describe('the needles\' glides on the canvas', () => {
  const linear = (p: number) => p;
  it.each([
    // [a glide, the time, its value]
    ['before its start it stands where it was', { from: 10, to: 30, start: 1000, duration: 0.5, ease: linear }, 900, 10],
    ['half-way through', { from: 10, to: 30, start: 1000, duration: 0.5, ease: linear }, 1250, 20],
    ['at its end it is where it goes', { from: 10, to: 30, start: 1000, duration: 0.5, ease: linear }, 1500, 30],
    ['of no length it is there at once', { from: 10, to: 30, start: 1000, duration: 0, ease: linear }, 1000, 30],
  ])('%s', (_, glide, now, value) => {
    expect(glideAt(glide, now)).toBeCloseTo(value, 9);
  });

  it('a new target mid-way glides on from where the needle stands, not from where it started', () => {
    const first = retarget(null, 10, 0, 0.5, linear);
    expect(first).toMatchObject({ from: 10, to: 10 });
    const moving = retarget(first, 30, 1000, 0.5, linear);
    const turned = retarget(moving, 0, 1250, 0.5, linear);
    expect(turned).toMatchObject({ from: 20, to: 0, start: 1250 });
    expect(retarget(turned, 0, 1300, 0.5, linear)).toBe(turned); // the same target keeps its glide
    expect(retarget(turned, 50, 1300, 0, linear)).toMatchObject({ from: 50, to: 50 }); // no sliding: a jump
  });

  it('each needle rises after its lag and stands whole once its spring has run', () => {
    expect(risen(0.1, 0.2)).toBe(0);
    expect(risen(0.2 + 0.175, 0.2)).toBeGreaterThan(0.5);
    expect(risen(0.2 + 0.175, 0.2)).toBeLessThan(1);
    expect(risen(0.2 + 0.35, 0.2)).toBe(1);
  });
});
