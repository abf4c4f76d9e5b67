import { describe, expect, it } from 'vitest';
import { curve, layout, marks, ticks } from './trafficChart';

const days = (list: string[], value = (i: number) => i) => list.map((day, i) => ({ day, value: value(i) }));

describe('traffic chart', () => {
  it('ticks up to the first round step over the largest value', () => {
    expect(ticks([0])).toEqual([0, 0.5, 1]);
    expect(ticks([])).toEqual([0, 0.5, 1]);
    expect(ticks([97])).toEqual([0, 50, 100]);
    expect(ticks([1234])).toEqual([0, 500, 1000, 1500]);
    expect(ticks([40])).toEqual([0, 10, 20, 30, 40]);
  });

  it('draws nothing without a point and a lone move for one', () => {
    expect(layout([], 800).line).toBe('');
    const one = layout(days(['2025-01-01'], () => 5), 800);
    expect(one.line).toBe(`M58,${one.y(5)}`);
    expect(one.area).toBe('');
  });

  it('keeps the curve flat between equal values and within the points', () => {
    const path = curve([0, 10, 20], [5, 5, 5]);
    const ys = [...path.matchAll(/[\d.]+,([\d.]+)/g)].map((m) => Number(m[1]));
    expect(ys).toHaveLength(7);
    expect(ys.every((y) => y === 5)).toBe(true);
    // A rise then a fall: the peak's tangent is flat, so the curve does not pass over the peak.
    const peak = curve([0, 10, 20], [0, 10, 0]);
    expect(peak).toContain(' 6.666666666666666,10 10,10 C13.333333333333334,10');
    // Two points: both tangents are the secant.
    expect(curve([0, 30], [0, 30])).toBe('M0,0 C10,10 20,20 30,30');
  });

  it('marks month starts but the first point, only even months beyond four', () => {
    const three = days(['2025-01-30', '2025-01-31', '2025-02-01', '2025-02-02', '2025-03-01']);
    expect(marks(three, [0, 1, 2, 3, 4]).map((m) => m.month)).toEqual(['2025-02', '2025-03']);
    const six = days(['2025-01-01', '2025-02-01', '2025-03-01', '2025-04-01', '2025-05-01', '2025-06-01']);
    expect(marks(six, [0, 1, 2, 3, 4, 5]).map((m) => m.month)).toEqual(['2025-02', '2025-04', '2025-06']);
  });
});
