// The traffic chart's geometry: value ticks, positions, a monotone curve through the days (so the
// line never overshoots a day's value) and the month marks.
import type { Point } from './types';

export const chartHeight = 170;
const left = 58;
const top = 22;
const plotHeight = 126;

/** The value ticks from 0 up to the first round step at or above the largest value (at least 1). */
export function ticks(values: number[]): number[] {
  const most = Math.max(1, ...values);
  const t = most / 4;
  const r = 10 ** Math.floor(Math.log10(t));
  const step = [r, 2 * r, 5 * r, 10 * r].find((s) => s >= t) ?? 10 * r;
  const count = Math.ceil(most / step);
  const out: number[] = [];
  for (let i = 0; i <= count; i++) out.push(Number((i * step).toPrecision(12)));
  return out;
}

export interface Layout {
  xs: number[];
  y: (value: number) => number;
  ticks: number[];
  line: string;
  area: string;
  marks: { x: number; month: string }[];
}

/** The chart of the points at width w. */
export function layout(points: Point[], w: number): Layout {
  const n = points.length;
  const values = points.map((p) => p.value);
  const tickValues = ticks(values);
  const topValue = tickValues[tickValues.length - 1] || 1;
  const x = (i: number) => (n > 1 ? left + (i / (n - 1)) * (w - 64) : left);
  const y = (v: number) => top + (1 - v / topValue) * plotHeight;
  const xs = points.map((_, i) => x(i));
  const ys = values.map(y);
  const line = curve(xs, ys);
  const area = n > 1 ? `${line} L${xs[n - 1]},${y(0)} L${xs[0]},${y(0)} Z` : '';
  return { xs, y, ticks: tickValues, line, area, marks: marks(points, xs) };
}

/** Steffen's monotone cubic through the points, as an SVG path. */
export function curve(xs: number[], ys: number[]): string {
  const n = xs.length;
  if (n === 0) return '';
  if (n === 1) return `M${xs[0]},${ys[0]}`;
  const h = xs.slice(1).map((x, i) => x - xs[i]);
  const s = h.map((hi, i) => (ys[i + 1] - ys[i]) / hi);
  const tangent = new Array<number>(n);
  for (let k = 1; k < n - 1; k++) {
    const value = (Math.sign(s[k - 1]) + Math.sign(s[k])) *
      Math.min(Math.abs(s[k - 1]), Math.abs(s[k]), 0.5 * Math.abs((s[k - 1] * h[k] + s[k] * h[k - 1]) / (h[k - 1] + h[k])));
    tangent[k] = Number.isNaN(value) ? 0 : value;
  }
  if (n === 2) {
    tangent[0] = s[0];
    tangent[1] = s[0];
  } else {
    tangent[0] = (3 * s[0] - tangent[1]) / 2;
    tangent[n - 1] = (3 * s[n - 2] - tangent[n - 2]) / 2;
  }
  let path = `M${xs[0]},${ys[0]}`;
  for (let i = 0; i < n - 1; i++) {
    const third = h[i] / 3;
    path += ` C${xs[i] + third},${ys[i] + tangent[i] * third} ${xs[i + 1] - third},${ys[i + 1] - tangent[i + 1] * third} ${xs[i + 1]},${ys[i + 1]}`;
  }
  return path;
}

/** The first point of each month but the chart's first; only even months when more than four show. */
export function marks(points: Point[], xs: number[]): { x: number; month: string }[] {
  const months = new Set(points.map((p) => p.day.slice(0, 7)));
  const evenOnly = months.size > 4;
  const out: { x: number; month: string }[] = [];
  let last = '';
  points.forEach((p, i) => {
    const month = p.day.slice(0, 7);
    if (month === last) return;
    last = month;
    if (i === 0) return;
    if (evenOnly && Number(month.slice(5, 7)) % 2 === 1) return;
    out.push({ x: xs[i], month });
  });
  return out;
}

/** The month's short name in the document's language, for the day at noon UTC. */
export function monthLabel(month: string, language: string): string {
  return new Date(`${month}-01T12:00:00Z`).toLocaleDateString(language, { month: 'short', timeZone: 'UTC' });
}
