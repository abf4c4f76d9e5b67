import { describe, expect, it } from 'vitest';
import { trackFill, trackValue } from './measureTrack';

describe('the measuring track', () => {
  it.each([
    ['nothing done', 0, 0, '0px'],
    ['a sliver done is at least 4px wide', 0.001, 0, 'max(4px, 0.1%)'],
    ['a fifth', 0.2, 20, 'max(4px, 20%)'],
    ['rounds half up', 0.125, 13, 'max(4px, 12.5%)'],
    ['all done', 1, 100, 'max(4px, 100%)'],
    ['a negative share counts as nothing', -0.5, -50, '0px'],
  ])('%s', (_, fraction, value, fill) => {
    expect(trackValue(fraction)).toBe(value);
    expect(trackFill(fraction)).toBe(fill);
  });
});
