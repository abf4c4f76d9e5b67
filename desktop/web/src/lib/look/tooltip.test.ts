import { describe, expect, it } from 'vitest';
import { moved, tipPlace } from './tooltip';

const view = { width: 1000, height: 800 };
const tip = { width: 120, height: 30 };

describe('where a tooltip goes', () => {
  it.each([
    ['centred 6px under the element', { left: 400, top: 100, width: 40, height: 20 }, { x: 360, y: 126 }],
    ['above the element when there is no room under it', { left: 400, top: 760, width: 40, height: 20 }, { x: 360, y: 724 }],
    ['kept 8px from the left edge', { left: 0, top: 100, width: 20, height: 20 }, { x: 8, y: 126 }],
    ['kept 8px from the right edge', { left: 980, top: 100, width: 20, height: 20 }, { x: 872, y: 126 }],
    ['under a tall element with no room either way', { left: 400, top: 10, width: 40, height: 780 }, { x: 360, y: 796 }],
  ])('%s', (_, anchor, place) => {
    expect(tipPlace(anchor, tip, view)).toEqual(place);
  });
  it('never covers the element it explains', () => {
    for (const top of [0, 200, 400, 600, 770]) {
      const anchor = { left: 300, top, width: 60, height: 24 };
      const { y } = tipPlace(anchor, tip, view);
      expect(y >= top + 24 || y + tip.height <= top).toBe(true);
    }
  });
});

describe('an element that moved', () => {
  const box = { left: 10, top: 20, width: 100, height: 32 };
  it.each([
    ['the same box', box, false],
    ['half a pixel of rounding', { ...box, top: 20.4 }, false],
    ['moved down', { ...box, top: 60 }, true],
    ['grew', { ...box, width: 140 }, true],
  ])('%s: %s', (_, now, expected) => {
    expect(moved(box, now)).toBe(expected);
  });
});
