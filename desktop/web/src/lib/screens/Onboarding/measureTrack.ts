// The measuring track of the measure step: its accessible value and the width of its ink fill.

/** The track's value from 0 to 100: the rounded percentage of the pass done. */
export function trackValue(fraction: number): number {
  return Math.round(fraction * 100);
}

/** The fill's CSS width: empty at 0, never thinner than 4px once anything is done. */
export function trackFill(fraction: number): string {
  return fraction > 0 ? `max(4px, ${fraction * 100}%)` : '0px';
}
