// Which day labels the rank chart draws under its axis: they are laid out from the server's list
// so that no two overlap and none runs past the chart's right edge.

export interface DayLabel { day: number; text: string }
export interface PlacedLabel extends DayLabel { x: number }

/** How far right of its day line a label starts, and the least room between two labels. */
export const labelInset = 3;
export const labelGap = 8;

/**
 * The labels to draw: every k-th one from the first, for the smallest k of 1, 2, 4, 8… that leaves
 * `labelGap` between neighbours (so quarters thin out to half-years, then years), without those
 * that would end past `right`. `x` places a day, `width` measures a text.
 */
export function spacedLabels(labels: DayLabel[], x: (day: number) => number, width: (text: string) => number,
  right: number): PlacedLabel[] {
  const placed = labels.map((l) => ({ ...l, x: x(l.day) }))
    .filter((l) => l.x + labelInset + width(l.text) <= right);
  for (let stride = 1; stride <= placed.length; stride *= 2) {
    const kept = placed.filter((_, i) => i % stride === 0);
    const apart = kept.every((l, i) => i === 0 || kept[i - 1].x + labelInset + width(kept[i - 1].text) + labelGap <= l.x + labelInset);
    if (apart) return kept;
  }
  return placed.slice(0, 1);
}
