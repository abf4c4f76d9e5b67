import { describe, expect, it } from 'vitest';
import { nicheSpring, nicheSpringCSS } from './nicheSpring';

describe('niche spring', () => {
  it.each([
    [0.35, 514.15],
    [0.3, 440.7],
  ])('of period %s lasts %s ms', (period, millis) => {
    expect(nicheSpring(period).duration).toBeCloseTo(millis, 1);
  });

  it('rises from 0 to exactly 1, never past it', () => {
    const { easing } = nicheSpring(0.35);
    expect(easing(0)).toBe(0);
    expect(easing(1)).toBe(1);
    for (let x = 0; x < 1; x += 0.05) expect(easing(x)).toBeLessThanOrEqual(easing(x + 0.05));
    expect(nicheSpringCSS(0.35)).toMatch(/^linear\(0\.0000 0\.0%, .* 1\.0000 100\.0%\)$/);
  });
});
