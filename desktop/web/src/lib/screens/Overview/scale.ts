// The rank scale's geometry: the ruler's parts at a measured width, the needle under the pointer,
// the read-out bubble's place, and the needles' entrance timing.

export interface Needle {
  id: number; keyword: string; detail: string; x: number; level: number; hue: string;
  mark?: 'gain' | 'loss'; alongside: { keyword: string; detail: string }[]; more?: string;
}

export interface Ruler { s: number; c: number; l: number; a: number; h: number; X: (f: number) => number }

export const axisY = 128;
export const head = (level: number) => 38 + 12 * level;

export function ruler(s: number): Ruler {
  const c = Math.min(200, Math.max(130, 0.16 * s));
  const l = s - c;
  const a = l - 26;
  const h = Math.max(a - 10, 1);
  return { s, c, l, a, h, X: (f) => 10 + f * h };
}

export type Hover = { needle: number } | { block: true } | null;

/** What the pointer at (px, py) in ruler pixels hovers: the unranked block or the nearest needle. */
export function hoverAt(r: Ruler, needles: Needle[], unranked: number, px: number, py: number): Hover {
  if (unranked > 0 && px >= r.l && py >= 34 && py <= axisY) return { block: true };
  if (py >= 134) return null;
  let best = -1;
  let bestDistance = Infinity;
  needles.forEach((n, i) => {
    const dx = Math.abs(n.x - (px - 10) / r.h) * r.h;
    if (dx > 14) return;
    const distance = Math.hypot(dx, head(n.level) - (axisY - py));
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  });
  return best < 0 ? null : { needle: best };
}

export interface Bubble {
  left: number; top: number; w: number; u: number;
  arrow: { side: 'below' | 'left' | 'right'; at: number };
}

/** The bubble of a hovered needle: above its stack of heads when it fits, else beside the needle. */
export function bubbleFor(r: Ruler, needles: Needle[], index: number, measure: (text: string, weight: number) => number): Bubble {
  const needle = needles[index];
  const t = r.X(needle.x);
  const n = axisY - head(needle.level);
  let top = needle;
  for (const other of needles) if (other.x === needle.x && other.level > top.level) top = other;
  const edge = axisY - head(top.level) - (top.mark ? 8 : 6);
  const lines = [{ keyword: needle.keyword, detail: needle.detail }, ...needle.alongside];
  let widest = Math.max(...lines.map((line) => measure(line.keyword, 600) + measure('  ' + line.detail, 400)));
  if (needle.more != null) widest = Math.max(widest, measure(needle.more, 400));
  const w = 20 + widest;
  const k = lines.length + (needle.more != null ? 1 : 0);
  const u = 27 + 17 * (k - 1);
  if (edge - 5 - u >= 0) {
    const left = Math.min(Math.max(t - w / 2, 0), Math.max(r.s - w, 0));
    return { left, top: edge - 5 - u, w, u, arrow: { side: 'below', at: t - left - 5 } };
  }
  const onRight = t + 10 + w <= r.s;
  const topY = Math.min(Math.max(n - u / 2, 0), Math.max(174 - u, 0));
  return {
    left: onRight ? t + 10 : t - 10 - w, top: topY, w, u,
    arrow: { side: onRight ? 'left' : 'right', at: Math.min(Math.max(n - topY - 5, 5), u - 15) },
  };
}

/** The app's own needles are drawn last, so they lie on top. */
export function drawingOrder(needles: Needle[]): Needle[] {
  return [...needles.filter((n) => n.hue !== 'signal'), ...needles.filter((n) => n.hue === 'signal')];
}

/** The stagger between needles and the length D of the whole rise, in seconds. */
export function entrance(count: number): { stagger: number; total: number } {
  const stagger = Math.min(0.01, 0.1 / Math.max(count - 1, 1));
  return { stagger, total: 0.35 + stagger * Math.max(count - 1, 0) };
}

/** Columns of the segment cells: two on a narrow ruler. */
export function segmentColumns(s: number, segments: number): number {
  return s < 560 ? 2 : segments;
}

/** Each needle's position in the server's order by its id, built once per layout so that the
 *  drawing loop looks positions up instead of searching the list. */
export function needlePositions(needles: Needle[]): Map<number, number> {
  const positions = new Map<number, number>();
  needles.forEach((n, i) => positions.set(n.id, i));
  return positions;
}

/** The needle layer's identity: it is rebuilt only when the set of identifiers changes. */
export function needleSet(needles: Needle[]): string {
  return needles.map((n) => n.id).sort((a, b) => a - b).join(',');
}

/**
 * A needle as drawn for all those on its spot with its look; `count` of them, their `ids`. Only what
 * it draws is read of `needle` (its id, place, level, hue and mark): it may be the same needle of an
 * earlier answer, whose texts are that answer's.
 */
export interface ShownNeedle { needle: Needle; count: number; ids: number[] }

/**
 * The needles the ruler's width can show: of those on the same half pixel and level with the same
 * hue and mark, only the one drawn last, in the drawing order of each spot's last needle. Many
 * keywords share a rank, so most needles would be drawn exactly over another.
 */
export function shownNeedles(ordered: Needle[], X: (f: number) => number): ShownNeedle[] {
  const spots = new Map<string, ShownNeedle>();
  for (const n of ordered) {
    const spot = `${Math.round(X(n.x) * 2)}|${n.level}|${n.hue}|${n.mark ?? ''}`;
    const had = spots.get(spot);
    if (!had) {
      spots.set(spot, { needle: n, count: 1, ids: [n.id] });
      continue;
    }
    spots.delete(spot); // taken again at the end: drawn where its last needle was
    had.ids.push(n.id);
    spots.set(spot, { needle: n, count: had.count + 1, ids: had.ids });
  }
  return [...spots.values()];
}

/** What the scale draws from a list of needles: worked out once per list, and per ruler width. */
export interface NeedleGeometry {
  set: string;
  positions: Map<number, number>;
  shownAt(r: Ruler): ShownNeedle[];
}

const geometries = new WeakMap<Needle[], NeedleGeometry>();
/** The list worked out last, and its geometry. */
let lastWorked: { needles: Needle[]; geometry: NeedleGeometry } | null = null;

/** Whether two lists hold the same needles in the same order, as far as the scale draws them. */
function drawnAlike(a: Needle[], b: Needle[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const [m, n] = [a[i], b[i]];
    if (m.id !== n.id || m.x !== n.x || m.level !== n.level || m.hue !== n.hue || m.mark !== n.mark) return false;
  }
  return true;
}

/**
 * The geometry of `needles`, kept with the list itself. An answer is never changed in place and
 * the overview opened again on the same answer gets the same list, so its scale is drawn without
 * sorting, grouping or keying its thousands of needles again. The overview's first answer after
 * another page differs from the one before in its motion alone, so a new list that draws alike
 * with the last one takes that one's geometry: the geometry reads nothing else of a needle.
 */
export function needleGeometry(needles: Needle[]): NeedleGeometry {
  let kept = geometries.get(needles);
  if (kept) return kept;
  kept = lastWorked && drawnAlike(lastWorked.needles, needles) ? lastWorked.geometry : workedOut(needles);
  geometries.set(needles, kept);
  lastWorked = { needles, geometry: kept };
  return kept;
}

function workedOut(needles: Needle[]): NeedleGeometry {
  const ordered = drawingOrder(needles);
  let last: { s: number; shown: ShownNeedle[] } | null = null;
  return {
    set: needleSet(needles),
    positions: needlePositions(needles),
    shownAt(r) {
      if (last?.s !== r.s) last = { s: r.s, shown: shownNeedles(ordered, r.X) };
      return last.shown;
    },
  };
}

/** The opacity of `count` stems of opacity `one` laid exactly over each other. */
export function stackedOpacity(one: number, count: number): number {
  return 1 - (1 - one) ** count;
}
