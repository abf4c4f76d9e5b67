import { describe, expect, it } from 'vitest';
import { endsCovered, labelAt, position, quarters } from './scale';

describe('the two-mark scale', () => {
  it('places a value between 1 px and W − 1 px, clamped to the range', () => {
    const cases: [number, number, number, number, number][] = [
      // x, min, max, W, position
      [0, 0, 100, 202, 1],
      [50, 0, 100, 202, 101],
      [100, 0, 100, 202, 201],
      [140, 0, 100, 202, 201],
      [-5, 0, 100, 202, 1],
      [30, 20, 40, 102, 51],
      [30, 50, 50, 102, 1], // no range: at the start
    ];
    for (const [x, min, max, W, p] of cases) expect(position(x, min, max, W)).toBe(p);
  });

  it('centres a label on its mark unless that would leave the scale', () => {
    const cases: [number, number, number, number][] = [
      // centre, width, W, left edge
      [100, 20, 200, 90],
      [4, 20, 200, 0],
      [196, 20, 200, 180],
      [50, 300, 200, 0], // wider than the scale: from the left edge
    ];
    for (const [c, w, W, left] of cases) expect(labelAt(c, w, W)).toBe(left);
  });

  it('has five quarter ticks over the range', () => {
    expect(quarters(0, 100)).toEqual([0, 25, 50, 75, 100]);
    expect(quarters(20, 60)).toEqual([20, 30, 40, 50, 60]);
  });

  it('hides an end label that the reference label covers, with 4 px of slack', () => {
    const cases: [{ x: number; w: number } | null, { left: boolean; right: boolean }][] = [
      [null, { left: false, right: false }],
      [{ x: 0, w: 50 }, { left: true, right: false }],
      [{ x: 13, w: 50 }, { left: true, right: false }], // 13 − 4 is under the 10 px of "0"
      [{ x: 14, w: 50 }, { left: false, right: false }],
      [{ x: 90, w: 50 }, { left: false, right: false }],
      [{ x: 150, w: 50 }, { left: false, right: true }],
      [{ x: 0, w: 200 }, { left: true, right: true }],
    ];
    for (const [reference, hidden] of cases) expect(endsCovered(reference, 10, 20, 200)).toEqual(hidden);
  });
});
