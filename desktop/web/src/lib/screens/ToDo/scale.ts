// The two-mark scale of a better-keyword card's meter: where a value sits on the measured width,
// where a label is centred without leaving the scale, the quarter ticks, and which end label a
// reference label covers.

/** The horizontal position of x on a scale from min to max drawn W px wide. */
export function position(x: number, min: number, max: number, W: number): number {
  const f = max > min ? Math.min(1, Math.max(0, (x - min) / (max - min))) : 0;
  return 1 + f * (W - 2);
}

/** The left edge of a label w px wide centred at c, kept inside the scale. */
export function labelAt(c: number, w: number, W: number): number {
  return Math.min(Math.max(0, c - w / 2), Math.max(0, W - w));
}

/** min, then min plus a quarter, a half, three quarters and all of the range. */
export function quarters(min: number, max: number): number[] {
  return [0, 0.25, 0.5, 0.75, 1].map((q) => min + q * (max - min));
}

/** Which end labels (left wL px wide, right wR px wide) a reference label from x, w px wide, covers, with 4 px of slack. */
export function endsCovered(reference: { x: number; w: number } | null, wL: number, wR: number, W: number): { left: boolean; right: boolean } {
  if (!reference) return { left: false, right: false };
  const { x, w } = reference;
  return { left: x - 4 < wL && x + w + 4 > 0, right: x - 4 < W && x + w + 4 > W - wR };
}
