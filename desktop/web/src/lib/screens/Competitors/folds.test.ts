import { describe, expect, it } from 'vitest';
import { shownPart } from './folds';

describe('shownPart', () => {
  it.each([
    [[1, 2, 3], 2, false, [1, 2]],
    [[1, 2, 3], 2, true, [1, 2, 3]],
    [[1], 6, false, [1]],
  ])('of %j by %i unfolded %s', (list, count, unfolded, expected) => {
    expect(shownPart(list, count, unfolded)).toEqual(expected);
  });
});
