// The name watch's days chart: where the user's app and the other app stood in the top five day by
// day, the lanes of days out of it, the progressive drawing of the two lines and the card tags.

export interface WatchChart {
  id: string; countryName: string; start: string; end: string; // per day a rank, 0 when out of the top, null when not searched
  yours: (number | null)[]; theirs: (number | null)[];
  yourRuns: [number, number][]; theirRuns: [number, number][]; firstSeen?: { index: number; rank: number; label: string };
  lanes: { name: string; isYou: boolean; out: [number, number][] }[]; unsearched: boolean; summary: string;
}

export type Pt = { x: number; y: number };
export const left = 116;

export interface Frame { W: number; H: number; right: number; step: number; x: (i: number) => number; y: (rank: number) => number }

export function frame(W: number, chart: WatchChart): Frame {
  const n = chart.yours.length;
  const right = Math.max(117, W - 6);
  const step = n > 1 ? (right - left) / (n - 1) : 0;
  return { W, H: 128 + 17 * chart.lanes.length, right, step, x: (i) => left + i * step, y: (rank) => 24 + (rank - 1) * 22 };
}

/** A polyline per run longer than one day; a rank absent inside a run is drawn at rank 1. */
export function runLines(f: Frame, ranks: (number | null)[], runs: [number, number][]): Pt[][] {
  return runs.filter(([a, b]) => b - a > 1).map(([a, b]) => {
    const points: Pt[] = [];
    for (let i = a; i < b; i++) {
      const rank = ranks[i];
      points.push({ x: f.x(i), y: f.y(ranked(rank) ? rank : 1) });
    }
    return points;
  });
}

/** Whether a day's entry is a rank: 0 stands for a day out of the top, null for one not searched. */
const ranked = (rank: number | null | undefined): rank is number => rank != null && rank > 0;

/** The dots: the other app on every ranked day, the user's app on its one-day runs. */
export function dots(f: Frame, chart: WatchChart): { yours: Pt[]; theirs: Pt[] } {
  const theirs = chart.theirs.flatMap((r, i) => (ranked(r) ? [{ x: f.x(i), y: f.y(r) }] : []));
  const yours = chart.yourRuns.flatMap(([a, b]) => {
    const rank = chart.yours[a];
    return b - a === 1 && ranked(rank) ? [{ x: f.x(a), y: f.y(rank) }] : [];
  });
  return { yours, theirs };
}

export interface LaneBar { x: number; width: number }

export function laneBars(f: Frame, out: [number, number][]): LaneBar[] {
  return out.map(([a, b]) => {
    const s = Math.max(left, f.x(a) - f.step / 2);
    const e = Math.min(f.right, f.x(b - 1) + f.step / 2);
    return { x: s, width: Math.max(2, e - s) };
  });
}

/** Hatching of a box: segments 4px apart, from (u, y0 + h) to (u + h, y0). */
export function boxHatch(x0: number, y0: number, w: number, h: number): { x1: number; y1: number; x2: number; y2: number }[] {
  const lines = [];
  for (let u = x0 - h; u < x0 + w; u += 4) lines.push({ x1: u, y1: y0 + h, x2: u + h, y2: y0 });
  return lines;
}

/** Where the first-seen label goes: right of its day in the first third, else left of it. */
export function firstSeenPlace(f: Frame, chart: WatchChart): { x: number; y: number; anchor: 'start' | 'end' } | null {
  const seen = chart.firstSeen;
  if (!seen) return null;
  const early = seen.index < chart.yours.length / 3;
  return { x: f.x(seen.index) + (early ? 6 : -6), y: f.y(seen.rank) + 15, anchor: early ? 'start' : 'end' };
}

const length = (line: Pt[]) => line.slice(1).reduce((sum, p, i) => sum + Math.hypot(p.x - line[i].x, p.y - line[i].y), 0);

/** The first p × L of a set of polylines, L their total length, drawn polyline by polyline. */
export function drawnPart(lines: Pt[][], p: number): Pt[][] {
  let remaining = p * lines.reduce((sum, line) => sum + length(line), 0);
  const drawn: Pt[][] = [];
  for (const line of lines) {
    if (remaining <= 0) break;
    const part = [line[0]];
    for (let i = 1; i < line.length && remaining > 0; i++) {
      const a = line[i - 1];
      const b = line[i];
      const segment = Math.hypot(b.x - a.x, b.y - a.y);
      const l = Math.min(1, remaining / Math.max(segment, 0.0001));
      part.push({ x: a.x + (b.x - a.x) * l, y: a.y + (b.y - a.y) * l });
      remaining -= segment;
    }
    drawn.push(part);
  }
  return drawn;
}

/** Whether a card shows only the short text of its tag: the full tag + 10 + 16 exceeds the card. */
export function tagIsShort(fullWidth: number, innerWidth: number): boolean {
  return fullWidth + 10 + 16 > innerWidth;
}

/** Whether an ellipsis stands before card i: the first beyond card after a card that is not. */
export function ellipsisBefore(beyond: boolean[], i: number): boolean {
  return i > 0 && beyond[i] && !beyond[i - 1];
}

/** The key of a watch for the draw-in: drawn in once per page life. */
export function watchKey(appID: number | undefined, storeID: string): string {
  return `${appID ?? 0}|${storeID}`;
}

/** The spring's share of the draw-in t seconds after its delay. */
export function drawShare(t: number): number {
  if (t >= 0.9 * 1.15) return 1;
  if (t <= 0) return 0;
  const omega = (2 * Math.PI) / 0.9;
  return 1 - (1 + omega * t) * Math.exp(-omega * t);
}
