import { describe, expect, test } from 'vitest';
import { accented, canPress, enterMovesOn, pageMotion, shownFigure, suffixRaise, welcomeDelay } from './frame';

describe('the main button', () => {
  test.each([
    [true, false, true],
    [false, false, false],
    [true, true, false],
    [false, true, false],
  ])('enabled %s, busy %s: sends %s', (enabled, busy, sends) => {
    expect(canPress({ enabled, busy })).toBe(sends);
  });
});

describe('the Enter key', () => {
  const press = { key: 'Enter', isComposing: false, multiLine: false };
  test.each([
    ['Enter, moving on', press, true, true],
    ['Enter on the app step', press, false, false],
    ['another key', { ...press, key: 'a' }, true, false],
    ['Enter while composing', { ...press, isComposing: true }, true, false],
    ['the composition key code', { ...press, keyCode: 229 }, true, false],
    ['Enter in a multi-line field', { ...press, multiLine: true }, true, false],
    ['Enter with an ordinary key code', { ...press, keyCode: 13 }, true, true],
  ])('%s', (_what, key, returnMovesOn, acts) => {
    expect(enterMovesOn(key, { returnMovesOn })).toBe(acts);
  });
});

describe('the page of a step', () => {
  test.each([
    [true, false, { x: 40, enterMs: 500, leaveMs: 300, fly: true }],
    [false, false, { x: -40, enterMs: 500, leaveMs: 300, fly: true }],
    [true, true, { x: 0, enterMs: 200, leaveMs: 200, fly: false }],
    [false, true, { x: 0, enterMs: 200, leaveMs: 200, fly: false }],
  ])('forward %s, reduced motion %s', (forward, reduced, motion) => {
    expect(pageMotion(forward, reduced)).toEqual(motion);
  });
});

describe('the welcome example', () => {
  test('suffix raises', () => {
    expect(suffixRaise(52, 21)).toBeCloseTo(24.626, 9);
    expect(suffixRaise(17, 10.54)).toBeCloseTo(6.12, 2);
  });
  test('the figure shows the depth, then the rank', () => {
    expect(shownFigure(false, { rank: 5, cap: 250 })).toBe(250);
    expect(shownFigure(true, { rank: 5, cap: 250 })).toBe(5);
  });
  test.each([[5, true], [10, true], [11, false], [250, false]])('rank %i accented: %s', (rank, yes) => {
    expect(accented(rank)).toBe(yes);
  });
  test('reveal delays', () => {
    const cases: [(k: number) => number, number, number][] = [
      [welcomeDelay.feature, 0, 0.18], [welcomeDelay.feature, 4, 0.5],
      [welcomeDelay.search, 0, 0.55], [welcomeDelay.search, 2, 1.15],
      [welcomeDelay.day, 0, 1.5], [welcomeDelay.day, 6, 1.86],
    ];
    for (const [delay, k, seconds] of cases) expect(delay(k)).toBeCloseTo(seconds, 9);
  });
});
