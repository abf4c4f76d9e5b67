import { describe, expect, it } from 'vitest';
import { trapStep } from './focusTrap';

describe('Tab kept inside a sheet', () => {
  it.each([
    // case, controls, focused, Shift held, control to focus (undefined: the browser's own move)
    ['from outside, forward', 3, -1, false, 0],
    ['from outside, back', 3, -1, true, 2],
    ['past the last control', 3, 2, false, 0],
    ['before the first control', 3, 0, true, 2],
    ['between controls, forward', 3, 1, false, undefined],
    ['between controls, back', 3, 2, true, undefined],
    ['a single control, forward', 1, 0, false, 0],
    ['a single control, back', 1, 0, true, 0],
    ['no control at all', 0, -1, false, undefined],
  ])('%s', (_case, count, at, back, next) => {
    expect(trapStep(count, at, back)).toBe(next);
  });
});
