// The top-ten chart's geometry: scales at a measured size, step lines and areas, gap hatching,
// the two-row placement of event labels and the hover read-out.
import { hatch, type Segment } from './page';

export interface Column { day: string; x0: number; x1: number; top10?: number | null; top3?: number | null; gap: boolean }
export interface Plot { W: number; r: number; y0: number; b: number; x: (f: number) => number; y: (v: number) => number }

export function plot(W: number, Ht: number, top: number): Plot {
  const r = W - 6;
  const y0 = Ht - 22;
  const b = Math.max(r - 30, 1);
  return { W, r, y0, b, x: (f) => 30 + f * b, y: (v) => y0 - (v / Math.max(top, 1)) * (y0 - 38) };
}

/** A column with its value of `key`. */
type Valued<K extends 'top10' | 'top3'> = Column & Record<K, number>;

const valued = <K extends 'top10' | 'top3'>(c: Column, key: K): c is Valued<K> => c[key] != null;

/** Runs of consecutive columns with a value; a missing value ends a run. */
export function runs<K extends 'top10' | 'top3'>(columns: Column[], key: K): Valued<K>[][] {
  const all: Valued<K>[][] = [];
  let run: Valued<K>[] = [];
  for (const c of columns) {
    if (!valued(c, key)) {
      if (run.length) all.push(run);
      run = [];
    } else run.push(c);
  }
  if (run.length) all.push(run);
  return all;
}

/** One flat step per day with vertical joins, for every run. */
export function stepPath<K extends 'top10' | 'top3'>(p: Plot, columns: Column[], key: K): string {
  return runs(columns, key).map((run) => run.map((c, i) => {
    const y = p.y(c[key]);
    return `${i === 0 ? 'M' : 'L'}${p.x(c.x0)},${y}L${p.x(c.x1)},${y}`;
  }).join('')).join('');
}

/** The wash under the top-ten line: each run closed down to the baseline. */
export function areaPath(p: Plot, columns: Column[]): string {
  return runs(columns, 'top10').map((run) => {
    const steps = run.map((c) => `L${p.x(c.x0)},${p.y(c.top10)}L${p.x(c.x1)},${p.y(c.top10)}`).join('');
    return `M${p.x(run[0].x0)},${p.y0}${steps}L${p.x(run[run.length - 1].x1)},${p.y0}Z`;
  }).join('');
}

export interface GapHatch { index: number; g: number; k: number; lines: Segment[] }

export function gapHatches(p: Plot, columns: Column[]): GapHatch[] {
  const h = p.y0 - 38;
  return columns.flatMap((c, index) => {
    if (!c.gap) return [];
    const g = p.x(c.x0);
    const k = Math.max(p.x(c.x1) - g, 2);
    return [{ index, g, k, lines: hatch(g - h, g + k, 38, h, 5) }];
  });
}

export interface Placed { row: 0 | 1; from: number; to: number; right: boolean }

/** Each label right of its line, else left, in row 0 then row 1, 10px clear of the others. */
export function placeLabels(events: { x: number }[], widths: number[], b: number): (Placed | null)[] {
  const taken: [number, number][][] = [[], []];
  return events.map((event, index) => {
    const q = event.x * b;
    const i = widths[index];
    for (const row of [0, 1] as const) {
      for (const [from, to, right] of [[q + 4, q + 4 + i, true], [q - 4 - i, q - 4, false]] as const) {
        if (from < 0 || to > b) continue;
        const clear = taken[row].every(([a, z]) => !(from - 10 <= z && a <= to + 10));
        if (!clear) continue;
        taken[row].push([from, to]);
        return { row, from, to, right };
      }
    }
    return null;
  });
}

/** Where an event's dashed line starts: under its label's row, or at the plot's top. */
export function eventTop(placed: Placed | null): number {
  return placed ? (placed.row === 0 ? 7 : 22) : 38;
}

/** The hovered fraction across the plot, or null outside it. */
export function hoveredFraction(p: Plot, px: number, py: number): number | null {
  const f = (px - 30) / p.b;
  return f >= 0 && f <= 1 && py < p.y0 + 4 ? f : null;
}

export function hoveredColumn(f: number, count: number): number {
  return Math.min(Math.max(Math.floor(f * count), 0), count - 1);
}

/** The read-out bubble's left edge: right of the mark, or ending left of it when it would overflow. */
export function bubbleLeft(m: number, w: number, W: number): number {
  return m + 12 + w > W ? m - 12 - w : m + 12;
}
