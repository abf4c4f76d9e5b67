import { describe, expect, it } from 'vitest';
import { zoomFrom, zoomStyle } from './originZoom';

describe('the plan sheet zoom', () => {
  const sheet = { left: 100, top: 52, width: 560, height: 600 };
  it.each([
    ['a button above the sheet', { left: 10, top: 10, width: 56, height: 30 }, { dx: -342, dy: -327, sx: 0.1, sy: 0.05 }],
    ['a tiny mark keeps a twentieth', { left: 380, top: 352, width: 1, height: 1 }, { dx: 0.5, dy: 0.5, sx: 0.05, sy: 0.05 }],
  ])('grows from %s', (_name, origin, expected) => {
    const zoom = zoomFrom(origin, sheet)!;
    expect(zoom.dx).toBeCloseTo(expected.dx);
    expect(zoom.dy).toBeCloseTo(expected.dy);
    expect(zoom.sx).toBeCloseTo(expected.sx);
    expect(zoom.sy).toBeCloseTo(expected.sy);
  });
  it('has no zoom without an origin or before the sheet is measured', () => {
    expect(zoomFrom(null, sheet)).toBeNull();
    expect(zoomFrom({ left: 0, top: 0, width: 10, height: 10 }, { ...sheet, width: 0 })).toBeNull();
  });
  it('is in place at the end and over the origin at the start', () => {
    const zoom = { dx: -200, dy: -100, sx: 0.1, sy: 0.05 };
    expect(zoomStyle(zoom, 1, 2.5)).toBe('opacity: 1; transform: translate(0px, 0px) scale(1, 1);');
    expect(zoomStyle(zoom, 0, 2.5)).toBe('opacity: 0; transform: translate(-200px, -100px) scale(0.1, 0.05);');
  });
});
