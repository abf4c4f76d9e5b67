import { describe, expect, it } from 'vitest';
import { glideFrom } from './rowGlide';

describe('a row gliding to its new place', () => {
  const row = { left: 10, top: 100, width: 400, height: 40 };
  it.each([
    // case, old box, new box, transform origin, zoom, starting transform
    ['moved down by a row', { ...row, top: 60 }, row, [200, 20], 1, 'translate(0px, -40px) scale(1, 1)'],
    ['moved down, drawn at zoom 2', { ...row, top: 60 }, row, [200, 20], 2, 'translate(0px, -20px) scale(1, 1)'],
    ['grew taller in place, origin at its top left', { ...row, height: 20 }, row, [0, 0], 1, 'translate(0px, 0px) scale(1, 0.5)'],
    ['grew taller in place, origin at its centre', { ...row, height: 20 }, row, [200, 20], 1, 'translate(0px, -10px) scale(1, 0.5)'],
    ['moved and narrowed', { left: 30, top: 140, width: 200, height: 40 }, row, [200, 20], 1, 'translate(-80px, 40px) scale(0.5, 1)'],
  ])('%s', (_case, from, to, origin, zoom, transform) => {
    expect(glideFrom(from, to, origin as [number, number], zoom)).toBe(transform);
  });

  it.each([
    ['unmoved', row, row],
    ['moved by less than half a pixel', { ...row, top: 100.3 }, row],
    ['into a box of no size', row, { ...row, height: 0 }],
  ])('%s: no glide', (_case, from, to) => {
    expect(glideFrom(from, to, [200, 20])).toBeUndefined();
  });
});
