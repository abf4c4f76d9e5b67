// The market page's timing and figures: the capped reveal of its rows and the band bar's pieces.

/** Row i reveals after 0.24 s + 0.03 s × min(i, 12): rows after the thirteenth start together. */
export function rowDelay(i: number): number {
  return 0.24 + 0.03 * Math.min(i, 12);
}

export const bandColours = ['var(--signal)', 'var(--ink)', 'var(--graphite)', 'var(--hatch)', 'var(--amber)', 'var(--rule)'];

/** One piece per count above 0, coloured by the count's position in the list. */
export function bandPieces(bands: number[]): { count: number; colour: string; index: number }[] {
  return bands.flatMap((count, index) => count > 0 ? [{ count, colour: bandColours[Math.min(index, 5)], index }] : []);
}
