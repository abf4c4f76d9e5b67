import { describe, expect, it } from 'vitest';
import { hitDot, isWaiting, scaleOf, widthToReport } from './mapPointer';

const dots = [
  { id: 1, x: 100, y: 100, radius: 3 },
  { id: 2, x: 110, y: 100, radius: 3 },
  { id: 3, x: 130, y: 100, radius: 8 },
];

describe('map pointer', () => {
  it.each([
    ['on a dot', 100, 100, 1],
    ['within the slop', 100, 107.9, 1],
    ['nearest of two in reach', 108, 100, 2],
    ['a tie goes to the first in order', 105, 100, 1],
    ['a bigger dot reaches farther', 140, 100, 3],
    ['beyond radius and slop', 100, 130, undefined],
  ])('%s', (_, x, y, id) => {
    expect(hitDot(dots, x, y, 5)?.id).toBe(id);
  });

  it('reports each distinct half-pixel width once', () => {
    expect(widthToReport(640.2, 0)).toBe(640);
    expect(widthToReport(640.3, 640)).toBe(640.5);
    expect(widthToReport(640.2, 640)).toBeUndefined();
    expect(widthToReport(0, 640)).toBeUndefined();
  });

  it('scales the drawing to the box and waits while they differ', () => {
    expect(scaleOf(320, 640)).toBe(0.5);
    expect(scaleOf(0, 640)).toBe(1);
    expect(isWaiting(640.4, 640)).toBe(false);
    expect(isWaiting(700, 640)).toBe(true);
    expect(isWaiting(0, 640)).toBe(false);
  });
});
