import { describe, expect, it } from 'vitest';
import { pickerKey, shownIndex } from './listbox';

const choices = [{ value: 'a', label: 'A' }, { value: 'b', label: 'B' }, { value: 'c', label: 'C' }];

describe('listbox picker', () => {
  it('shows the choice of the value, else the first', () => {
    expect(shownIndex(choices, 'b')).toBe(1);
    expect(shownIndex(choices, 'zz')).toBe(0);
  });

  it.each([
    [{ open: false, active: 0 }, 'ArrowDown', { open: true, active: 2 }, null, true],
    [{ open: false, active: 0 }, 'ArrowUp', { open: true, active: 2 }, null, true],
    [{ open: false, active: 0 }, 'Enter', { open: false, active: 0 }, null, false],
    [{ open: true, active: 0 }, 'ArrowUp', { open: true, active: 2 }, null, true], // wraps to the last
    [{ open: true, active: 2 }, 'ArrowDown', { open: true, active: 0 }, null, true],
    [{ open: true, active: 1 }, 'Enter', { open: false, active: 1 }, 1, true],
    [{ open: true, active: 1 }, 'Escape', { open: false, active: 1 }, null, true],
    [{ open: true, active: 1 }, 'a', { open: true, active: 1 }, null, false],
  ])('%o + %s', (state, key, next, choose, prevent) => {
    expect(pickerKey(state, key, choices.length, 2)).toEqual({ state: next, choose, prevent });
  });
});
