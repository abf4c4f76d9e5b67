import { describe, expect, it } from 'vitest';
import { bandPieces, rowDelay } from './market';

describe('market page', () => {
  it.each([[0, 0.24], [1, 0.27], [12, 0.6], [19, 0.6]])('row %i reveals at %f s', (i, delay) => {
    expect(rowDelay(i)).toBeCloseTo(delay);
  });
  it('bands 3, 0, 5, 0, 0, 2 draw three pieces in the first, third and sixth colours', () => {
    expect(bandPieces([3, 0, 5, 0, 0, 2])).toEqual([
      { count: 3, colour: 'var(--signal)', index: 0 },
      { count: 5, colour: 'var(--graphite)', index: 2 },
      { count: 2, colour: 'var(--rule)', index: 5 },
    ]);
    expect(bandPieces([0, 0])).toEqual([]);
  });
});
