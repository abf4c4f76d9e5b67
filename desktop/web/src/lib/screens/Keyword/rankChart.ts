// The keyword page's geometry: the rank chart's scales, line segments and gap columns, the
// readout's tick scale and raised parts, and the notes block's tag rules.

export interface ChartView {
  days: number; ranks: (number | null)[]; gaps: (string | null)[]; changes: { day: number; field: string }[];
  ticks: number[]; best: number; worst: number; labels: { day: number; text: string }[];
  provisional?: number; provisionalText?: string; empty?: string;
}

export const plotHeight = 239.5;
export const chartHeight = 267.5;

export interface Scales { w: number; h: number; x: (i: number) => number; y: (r: number) => number }

export function scales(M: number, chart: ChartView): Scales {
  const w = Math.max(0, M - 17);
  const h = plotHeight;
  return {
    w, h,
    x: (i) => (i / Math.max(1, chart.days)) * w,
    y: (r) => ((r - chart.best) / Math.max(1, chart.worst - chart.best)) * h,
  };
}

/** The rank line's pieces: a day without rank ends a piece only when it has a gap text. */
export function segments(chart: ChartView, s: Scales): { x: number; y: number }[][] {
  const all: { x: number; y: number }[][] = [];
  let piece: { x: number; y: number }[] = [];
  chart.ranks.forEach((rank, i) => {
    if (rank != null) piece.push({ x: s.x(i), y: s.y(rank) });
    else if (chart.gaps[i] && piece.length) {
      all.push(piece);
      piece = [];
    }
  });
  if (piece.length) all.push(piece);
  return all;
}

export interface GapColumn { day: number; x: number; width: number; text: string }

export function gapColumns(chart: ChartView, s: Scales): GapColumn[] {
  return chart.gaps.flatMap((text, i) => text ? [{ day: i, x: s.x(i), width: Math.max(s.x(i + 1) - s.x(i), 3), text }] : []);
}

/** The readout's tick scale under a value of size S: its width and ticks. */
export function readoutTicks(S: number): { width: number; ticks: { x: number; long: boolean }[] } {
  const width = 1.1 * S;
  const count = Math.floor(width / 8) + 1;
  return { width, ticks: Array.from({ length: count }, (_, i) => ({ x: 8 * i, long: i % 5 === 0 })) };
}

/** How far a suffix of the readout is raised: P = 0.4 × S. */
export function suffixRaise(S: number): { size: number; raise: number } {
  const P = 0.4 * S;
  return { size: P, raise: 0.686 * S - 0.526 * P };
}

/** An ordinal part sits beside a 22px figure. */
export function ordinalRaise(size: number): number {
  return 0.686 * 22 - 0.526 * size;
}

/** A tag is blank when, trimmed with inner runs of space reduced, nothing is left. */
export function isBlank(tag: string): boolean {
  return tag.trim().replace(/\s+/g, ' ') === '';
}

/** The suggested tags: the others matching the typed text, the first eight, minus those the keyword has. */
export function suggestions(others: string[], addThis: string[], typed: string, tags: string[]): { tag: string; help: string }[] {
  const needle = typed.trim().toLowerCase();
  const have = new Set(tags.map((t) => t.trim().toLowerCase()));
  return others.map((tag, i) => ({ tag, help: addThis[i] ?? '' }))
    .filter((s) => s.tag.toLowerCase().includes(needle))
    .slice(0, 8)
    .filter((s) => !have.has(s.tag.trim().toLowerCase()));
}

/** The period picker draws a divider before a segment when neither it nor the one before is chosen. */
export function dividerBefore(chosen: boolean[], i: number): boolean {
  return i > 0 && !chosen[i] && !chosen[i - 1];
}
