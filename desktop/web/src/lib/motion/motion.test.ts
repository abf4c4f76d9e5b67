import { afterEach, describe, expect, it, vi } from 'vitest';
import { collapse, collapseStyle, cubicOut, needleAngle, quickFade, rise, settle, spring, springCSS } from './motion';

afterEach(() => vi.unstubAllGlobals());

describe('easings', () => {
  it('settle starts at 0 and is exactly 1 from t = 1 on', () => {
    expect(settle(0)).toBe(0);
    expect(settle(1)).toBe(1);
    expect(settle(1.5)).toBe(1);
    expect(settle(0.5)).toBeCloseTo(1 - 5 * Math.exp(-4), 12);
    expect(settle(0.999)).toBeLessThan(1);
  });

  it('the spring ends at 1 and its CSS form has 24 stops from 0 to 100%', () => {
    const { duration, easing } = spring(0.5);
    expect(duration).toBeCloseTo(8 / (4 * Math.PI), 12);
    expect(easing(0)).toBe(0);
    expect(easing(1)).toBeCloseTo(1, 12);
    const css = springCSS(0.5);
    const stops = css.slice('linear('.length, -1).split(', ');
    expect(stops).toHaveLength(24);
    expect(stops[0]).toBe('0.0000 0.0%');
    expect(stops[23]).toBe('1.0000 100.0%');
    expect(stops[1]).toMatch(/^0\.\d{4} 4\.3%$/);
  });

  it('cubic-out', () => {
    expect(cubicOut(0)).toBe(0);
    expect(cubicOut(1)).toBe(1);
    expect(cubicOut(0.5)).toBe(0.875);
  });
});

describe('transitions', () => {
  const node = {} as Element;
  const stubStyle = () =>
    vi.stubGlobal('getComputedStyle', () => ({ height: '40px', paddingTop: '6px', paddingBottom: '10px' }));

  it('collapse scales height and paddings from what it measured', () => {
    stubStyle();
    vi.stubGlobal('matchMedia', () => ({ matches: false }));
    const t = collapse(node);
    expect(t.duration).toBe(300);
    expect(t.easing).toBe(settle);
    expect(t.css(0.5)).toBe(collapseStyle(0.5, { height: 40, paddingTop: 6, paddingBottom: 10 }));
    expect(t.css(0.5)).toBe('overflow: hidden; height: 20px; padding-top: 3px; padding-bottom: 5px; opacity: 0.5');
  });

  it('under reduced motion collapse and rise only fade for 150 ms, quickFade is unchanged', () => {
    stubStyle();
    vi.stubGlobal('matchMedia', () => ({ matches: true }));
    for (const t of [collapse(node), rise(node)]) {
      expect(t.duration).toBe(150);
      expect(t.css(0.25)).toBe('opacity: 0.25');
    }
    expect(quickFade(node).duration).toBe(150);
  });

  it('a failed reduced-motion question counts as no', () => {
    vi.stubGlobal('matchMedia', () => { throw new Error('no media queries'); });
    expect(rise(node, { y: 12 }).css(0)).toBe('opacity: 0; transform: translateY(12px)');
  });
});

describe('settling needle', () => {
  it('starts at 315 degrees and comes to rest exactly on its target', () => {
    expect(needleAngle(90, 0).angle).toBeCloseTo(315, 9);
    const late = needleAngle(90, 10);
    expect(late).toEqual({ angle: 90, done: true });
    expect(needleAngle(90, 0.5).done).toBe(false);
  });
});
