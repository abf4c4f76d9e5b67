// The niche page's spring: a critically damped rise of period P that is exactly 1 at its end.

const k = 9.23;

/** Its duration in milliseconds and its easing of progress, 0 to 1. */
export function nicheSpring(period: number): { duration: number; easing: (x: number) => number } {
  const omega = (2 * Math.PI) / period;
  const end = 1 - (1 + k) * Math.exp(-k);
  return {
    duration: (k / omega) * 1000,
    easing: (x) => (x >= 1 ? 1 : (1 - (1 + k * x) * Math.exp(-k * x)) / end),
  };
}

/** The spring as a CSS linear() easing of 24 stops. */
export function nicheSpringCSS(period: number): string {
  const { easing } = nicheSpring(period);
  const stops = Array.from({ length: 24 }, (_, i) => `${easing(i / 23).toFixed(4)} ${((i / 23) * 100).toFixed(1)}%`);
  return `linear(${stops.join(', ')})`;
}
