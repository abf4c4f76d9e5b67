import { describe, expect, it } from 'vitest';
import { ghostRows } from './ghostRows';

describe('ghostRows', () => {
  it.each([
    ['app', [[132, 176], [104, 150], [118, 92]], false],
    ['countries', [[96, 220], [120, 170], [84, 196]], true],
    ['competitors', [[124, 210], [98, 180], [112, 150]], false],
  ] as const)('%s: three rows with their bar widths', (step, bars, dot) => {
    const rows = ghostRows(step);
    expect(rows.map((r) => r.bars)).toEqual(bars);
    expect(rows.every((r) => r.dot === dot)).toBe(true);
  });
});
