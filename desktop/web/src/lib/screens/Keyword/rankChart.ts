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

/**
 * A piece as its width can show it: where days are less than a pixel apart, each pixel column keeps
 * its first, highest, lowest and last points, in order, so the line's outline is the same.
 */
export function thinPiece(piece: { x: number; y: number }[]): { x: number; y: number }[] {
  if (piece.length < 2 || piece[1].x - piece[0].x >= 1) return piece;
  const kept: { x: number; y: number }[] = [];
  let column: { x: number; y: number }[] = [];
  const flush = () => {
    if (!column.length) return;
    const high = column.reduce((a, p) => (p.y < a.y ? p : a));
    const low = column.reduce((a, p) => (p.y > a.y ? p : a));
    const order = [column[0], ...[high, low].sort((a, b) => column.indexOf(a) - column.indexOf(b)), column[column.length - 1]];
    for (const p of order) if (kept[kept.length - 1] !== p) kept.push(p);
    column = [];
  };
  for (const p of piece) {
    if (column.length && Math.floor(p.x) !== Math.floor(column[0].x)) flush();
    column.push(p);
  }
  flush();
  return kept;
}

/** The rank dots to draw: where dots overlap, one for each 2px spot, as more draw nothing more. */
export function visibleDots(chart: ChartView, s: Scales): { day: number; x: number; y: number }[] {
  const dots = chart.ranks.flatMap((r, i) => (r == null ? [] : [{ day: i, x: s.x(i), y: s.y(r) }]));
  if (s.x(1) - s.x(0) >= 4.8) return dots;
  const seen = new Set<string>();
  return dots.filter((d) => {
    const spot = `${Math.round(d.x / 2)}:${Math.round(d.y / 2)}`;
    if (seen.has(spot)) return false;
    seen.add(spot);
    return true;
  });
}

/**
 * The gap columns as the width can show them: when a day is narrower than a column's 3px, days
 * side by side with the same text make one column (one hatching instead of one for each day).
 */
export function gapRuns(chart: ChartView, s: Scales): GapColumn[] {
  const columns = gapColumns(chart, s);
  if (s.x(1) - s.x(0) >= 3) return columns;
  const runs: GapColumn[] = [];
  let lastDay = -2;
  for (const c of columns) {
    const run = runs[runs.length - 1];
    if (run && c.day === lastDay + 1 && c.text === run.text) run.width = Math.max(c.x + c.width - run.x, run.width);
    else runs.push({ ...c });
    lastDay = c.day;
  }
  return runs;
}
