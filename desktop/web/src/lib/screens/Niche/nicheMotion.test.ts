import { afterEach, describe, expect, it, vi } from 'vitest';
import { cubicOut, linear } from '../../motion/motion';
import { dotPop, figureValue, foldHeight, popoverDrop, riseIn, rollIn, rollOut, rollsUp, softFade } from './nicheMotion';
import { nicheSpring } from './nicheSpring';

afterEach(() => vi.unstubAllGlobals());
const node = {} as Element;
const asked = (reduce: boolean) => vi.stubGlobal('matchMedia', () => ({ matches: reduce }));

describe('niche transitions', () => {
  const spring35 = nicheSpring(0.35).easing;
  const spring30 = nicheSpring(0.3).easing;
  it.each([
    // name, transition, reduced motion, duration, easing, style at p = 0.5
    ['dotPop', () => dotPop(node, { running: true }), false, 440.7, spring30, 'opacity: 0.8; transform: scale(0.8)'],
    ['dotPop', () => dotPop(node, { running: true }), true, 150, linear, 'opacity: 0.5'],
    ['softFade in', () => softFade(node, {}, { direction: 'in' }), false, 359.91, spring35, 'opacity: 0.5'],
    ['softFade in', () => softFade(node, {}, { direction: 'in' }), true, 150, linear, 'opacity: 0.5'],
    ['softFade out', () => softFade(node, {}, { direction: 'out' }), false, 120, cubicOut, 'opacity: 0.5'],
    ['softFade out', () => softFade(node, {}, { direction: 'out' }), true, 120, cubicOut, 'opacity: 0.5'],
    ['riseIn', () => riseIn(node), false, 514.15, spring35, 'opacity: 0.5; transform: translateY(3px)'],
    ['riseIn', () => riseIn(node), true, 150, linear, 'opacity: 0.5'],
    ['popoverDrop in', () => popoverDrop(node, {}, { direction: 'in' }), false, 200, cubicOut, 'opacity: 0.5; transform: translateX(-50%) translateY(-2px) scale(0.985)'],
    ['popoverDrop out', () => popoverDrop(node, {}, { direction: 'out' }), false, 110, cubicOut, 'opacity: 0.5; transform: translateX(-50%) translateY(-2px) scale(0.985)'],
    ['popoverDrop in', () => popoverDrop(node, {}, { direction: 'in' }), true, 120, linear, 'opacity: 0.5'],
    ['popoverDrop out', () => popoverDrop(node, {}, { direction: 'out' }), true, 120, linear, 'opacity: 0.5'],
  ])('%s (reduced motion %s)', (_name, make, reduce, duration, easing, half) => {
    asked(reduce);
    const t = make();
    expect(t.duration).toBeCloseTo(duration, 1);
    for (const x of [0, 0.1, 0.5, 0.9, 1]) expect(t.easing(x)).toBeCloseTo(easing(x), 12);
    expect(t.css(0.5)).toBe(half);
  });

  it('a dot pops to full opacity before it reaches full size, and is whole at the end', () => {
    asked(false);
    const t = dotPop(node, { running: true });
    expect(t.css(0)).toBe('opacity: 0; transform: scale(0.6)');
    expect(t.css(0.625)).toBe('opacity: 1; transform: scale(0.85)');
    expect(t.css(1)).toBe('opacity: 1; transform: scale(1)');
  });

  it.each([
    // direction, reduced motion, duration, style at p = 0.5
    ['in', false, 514.15, 'overflow: hidden; height: 20px; margin-top: 4px; opacity: 0.7'],
    ['out', false, 160, 'overflow: hidden; height: 20px; margin-top: 4px; opacity: 0.5'],
    ['in', true, 150, 'opacity: 0.5'],
    ['out', true, 150, 'opacity: 0.5'],
  ] as const)('an opening\'s detail folds %s from its measured height and margin (reduced motion %s)', (direction, reduce, duration, half) => {
    asked(reduce);
    vi.stubGlobal('getComputedStyle', () => ({ height: '40px', marginTop: '8px' }));
    const t = foldHeight(node, {}, { direction });
    expect(t.duration).toBeCloseTo(duration, 1);
    expect(t.css(0.5)).toBe(half);
  });

  it('outside a run a dot has no transition, whatever the motion setting', () => {
    for (const reduce of [false, true]) {
      asked(reduce);
      expect(dotPop(node, { running: false }).duration).toBe(0);
    }
  });
});

describe('rolling figures', () => {
  it.each([
    ['12', 12], ['9', 9], ['', 0], ['–', 0], ['~95', 95], ['4 chosen', 4], ['-3.5', -3.5], ['1,204', 1204], ['1.2.3', 0], ['None chosen', 0],
  ])('“%s” reads as %d', (text, value) => expect(figureValue(text)).toBe(value));

  it.each([
    // before, after, rolls up
    [null, 5, true], [0, 5, true], [12, 9, false], [9, 9, true], [3, 4, true], [4, 3, false],
  ])('from %s to %d rolls up: %s', (before, after, up) => expect(rollsUp(before, after)).toBe(up));

  it('from “12” to “9” rolls down, from an empty text to “5” up', () => {
    expect(rollsUp(figureValue('12'), figureValue('9'))).toBe(false);
    expect(rollsUp(figureValue(''), figureValue('5'))).toBe(true);
  });

  const spring35 = nicheSpring(0.35).easing;
  it.each([
    // name, transition, reduced motion, duration, easing, style at p = 0
    ['in, up', () => rollIn(node, { up: true }), false, 411.32, spring35, 'opacity: 0; transform: translateY(0.55em)'],
    ['in, down', () => rollIn(node, { up: false }), false, 411.32, spring35, 'opacity: 0; transform: translateY(-0.55em)'],
    ['out, up', () => rollOut(node, { up: true }), false, 140, linear, 'opacity: 0; transform: translateY(-0.55em)'],
    ['out, down', () => rollOut(node, { up: false }), false, 140, linear, 'opacity: 0; transform: translateY(0.55em)'],
    ['in', () => rollIn(node, { up: true }), true, 120, linear, 'opacity: 0'],
    ['out', () => rollOut(node, { up: false }), true, 90, linear, 'opacity: 0'],
  ])('%s (reduced motion %s)', (_name, make, reduce, duration, easing, start) => {
    asked(reduce);
    const t = make();
    expect(t.duration).toBeCloseTo(duration, 1);
    for (const x of [0, 0.1, 0.5, 0.9, 1]) expect(t.easing(x)).toBeCloseTo(easing(x), 12);
    expect(t.css(0)).toBe(start);
    expect(t.css(1)).toMatch(/^opacity: 1(; transform: translateY\(0em\))?$/);
  });
});
