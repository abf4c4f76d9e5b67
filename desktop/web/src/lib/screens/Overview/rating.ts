// The rating chart's hover read-out: the nearest day, its place on the line and its bar.

export interface Point { x: number; day: string; value: string }
export interface Bar { x0: number; x1: number; height: number; help: string }

export interface Reading { index: number; point: Point; lineY: number | null; bar: Bar | null }

export function ratingReading(f: number, points: Point[], line: { x: number; y: number }[][], bars: Bar[]): Reading | null {
  if (f < -0.02 || f > 1.02 || points.length === 0) return null;
  let index = 0;
  points.forEach((p, i) => { if (Math.abs(p.x - f) < Math.abs(points[index].x - f)) index = i; });
  const point = points[index];
  const flat = line.flat();
  const bar = bars.find((b) => b.x0 - 0.04 <= point.x && point.x <= b.x1 + 0.04) ?? null;
  return { index, point, lineY: flat[index]?.y ?? null, bar };
}

/** An SVG path through points in pixels. */
export function polyline(points: { x: number; y: number }[]): string {
  return points.map((p, i) => `${i ? 'L' : 'M'}${p.x},${p.y}`).join('');
}
