// The map's geometry on the page side: where the pointer falls on the server's drawing, which dot it
// hits, and which width to report. Everything else about the map is laid out by the server.

export interface HitDot { id: number; x: number; y: number; radius: number }

/** The drawing's scale for a box of width `box`: 1 while either width is unknown. */
export function scaleOf(box: number, drawing: number): number {
  return box > 0 && drawing > 0 ? box / drawing : 1;
}

/** The dot whose centre is nearest, among those within radius + slop; the first in order on a tie. */
export function hitDot<T extends HitDot>(dots: readonly T[], x: number, y: number, slop: number): T | undefined {
  let best: T | undefined;
  let bestDistance = Infinity;
  for (const dot of dots) {
    const d = Math.hypot(dot.x - x, dot.y - y);
    if (d <= dot.radius + slop && d < bestDistance) {
      best = dot;
      bestDistance = d;
    }
  }
  return best;
}

/** The width to report for a measured box: rounded to a half pixel; none when it was last sent. */
export function widthToReport(measured: number, lastSent: number): number | undefined {
  if (!(measured > 0)) return undefined;
  const rounded = Math.round(measured * 2) / 2;
  return rounded === lastSent ? undefined : rounded;
}

/** A scaled drawing would misplace the labels: they wait for the drawing of the box's own width. */
export function isWaiting(box: number, drawing: number): boolean {
  return box > 0 && Math.abs(box - drawing) > 0.5;
}
