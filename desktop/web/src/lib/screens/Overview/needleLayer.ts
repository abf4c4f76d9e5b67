// The rank scale's needles painted on one canvas: hundreds of them as elements each cost the
// page's style and layout more than all its other panels together. Each needle keeps its drawn
// place under its id, so that a new layout slides it from where it stood and a hover widens its
// stem, as the elements' transitions did; the entrance rises them in turn.
import { hue } from '../../look/hue';
import { springStep } from './page';
import { axisY, head, stackedOpacity, type ShownNeedle } from './scale';

export interface NeedleDrawing {
  shown: ShownNeedle[];
  X: (f: number) => number;
  /** The ruler's width in pixels: the canvas's. */
  width: number;
  /** Each needle's place in the server's order, for its entrance delay. */
  positions: Map<number, number>;
  stagger: number;
  rising: boolean;
  /** Moves glide (position and height with the spring, stem width eased) rather than jump. */
  sliding: boolean;
  hoveredId: number | undefined;
}

/** A value gliding from `from` to `to` over `duration` seconds from `start` (ms). */
export interface Glide { from: number; to: number; start: number; duration: number; ease: (p: number) => number }

const spring = (p: number) => (p >= 1 ? 1 : springStep(p * 0.35, 0.35));
// CSS's ease-out, cubic-bezier(0, 0, 0.58, 1): the curve's y where its x is p.
function easeOut(p: number): number {
  if (p <= 0 || p >= 1) return p <= 0 ? 0 : 1;
  const x = (t: number) => 3 * (1 - t) * t * t * 0.58 + t ** 3;
  let lo = 0;
  let hi = 1;
  for (let i = 0; i < 24; i++) {
    const t = (lo + hi) / 2;
    if (x(t) < p) lo = t;
    else hi = t;
  }
  const t = (lo + hi) / 2;
  return 3 * (1 - t) * t * t + t ** 3;
}

/** A glide's value at `now` (ms). */
export function glideAt(g: Glide, now: number): number {
  if (g.duration <= 0) return g.to;
  const p = (now - g.start) / (g.duration * 1000);
  return p >= 1 ? g.to : g.from + (g.to - g.from) * g.ease(Math.max(p, 0));
}

/** Retargets a glide at `now`: from where it stands, or at once when not gliding. */
export function retarget(g: Glide | null, to: number, now: number, duration: number, ease: (p: number) => number): Glide {
  if (!g || duration <= 0) return { from: to, to, start: now, duration: 0, ease };
  if (g.to === to) return g;
  return { from: glideAt(g, now), to, start: now, duration, ease };
}

/** How far a needle has risen (0 to 1) at `elapsed` seconds into the entrance, after its lag. */
export function risen(elapsed: number, lag: number): number {
  return spring((elapsed - lag) / 0.35);
}

interface Drawn {
  x: Glide;
  h: Glide;
  w: Glide;
  lag: number;
  color: string;
  opacity: number;
  mark: 'gain' | 'loss' | undefined;
  ring: boolean;
}

/** The action on the needles' canvas: paints `shown` in order, each under its needle's id. */
export function needleLayer(canvas: HTMLCanvasElement, first: NeedleDrawing) {
  const drawnOf = new Map<number, Drawn>();
  let order: Drawn[] = [];
  let d = first;
  let born: number | null = null;
  let frame = 0;
  let colours: ((role: string) => string) | null = null;

  function palette(): (role: string) => string {
    const style = getComputedStyle(canvas);
    const known = new Map<string, string>();
    return (role) => {
      let colour = known.get(role);
      if (colour === undefined) {
        const token = hue(role);
        colour = (token ? style.getPropertyValue(token.slice(4, -1)) : style.color).trim() || style.color;
        known.set(role, colour);
      }
      return colour;
    };
  }

  function paint(now: number): boolean {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(Math.round(d.width * ratio), 1);
    const height = Math.round(axisY * ratio);
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    const context = canvas.getContext('2d');
    if (!context) return false;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, d.width, axisY);
    colours ??= palette();
    born ??= now;
    const elapsed = (now - born) / 1000;
    let moving = false;
    for (const n of order) {
      const x = glideAt(n.x, now);
      const rise = d.rising ? risen(elapsed, n.lag) : 1;
      const h = glideAt(n.h, now) * rise;
      const w = glideAt(n.w, now);
      moving ||= x !== n.x.to || h !== n.h.to || w !== n.w.to;
      const top = axisY - h;
      const colour = colours(n.color);
      context.globalAlpha = n.opacity;
      context.fillStyle = colour;
      context.fillRect(x - w / 2, top, w, h);
      context.globalAlpha = 1;
      context.beginPath();
      if (n.mark === 'gain') {
        context.fillStyle = colours('gain');
        context.moveTo(x - 5, top + 4.5);
        context.lineTo(x + 5, top + 4.5);
        context.lineTo(x, top - 4.5);
      } else if (n.mark === 'loss') {
        context.fillStyle = colours('loss');
        context.moveTo(x - 5, top - 4.5);
        context.lineTo(x + 5, top - 4.5);
        context.lineTo(x, top + 4.5);
      } else {
        context.arc(x, top, 3, 0, 2 * Math.PI);
      }
      context.closePath();
      context.fill();
      if (n.ring) {
        context.beginPath();
        context.arc(x, top, (n.mark ? 8 : 5.5) + 0.6, 0, 2 * Math.PI);
        context.strokeStyle = colour;
        context.lineWidth = 1.2;
        context.stroke();
      }
    }
    return moving || d.rising;
  }

  function run(now: number) {
    frame = 0;
    if (paint(now)) frame = requestAnimationFrame(run);
  }

  function update(next: NeedleDrawing) {
    d = next;
    const now = performance.now();
    const kept = new Set<number>();
    order = [];
    const heads: string[] = [];
    for (const { needle: n, count, ids } of d.shown) {
      kept.add(n.id);
      const on = d.hoveredId !== undefined && ids.includes(d.hoveredId);
      const signal = n.hue === 'signal';
      const had = drawnOf.get(n.id);
      const glide = had && d.sliding;
      const drawn: Drawn = {
        x: retarget(had?.x ?? null, d.X(n.x), now, glide ? 0.35 : 0, spring),
        h: retarget(had?.h ?? null, head(n.level), now, glide ? 0.35 : 0, spring),
        w: retarget(had?.w ?? null, on ? 2.4 : signal ? 1.6 : 1.2, now, glide ? 0.12 : 0, easeOut),
        lag: (d.positions.get(n.id) ?? 0) * d.stagger,
        color: n.hue,
        opacity: on || signal ? 1 : stackedOpacity(0.75, count),
        mark: n.mark,
        ring: on,
      };
      drawnOf.set(n.id, drawn);
      order.push(drawn);
      heads.push(`${drawn.x.to},${axisY - drawn.h.to}`);
    }
    for (const id of drawnOf.keys()) if (!kept.has(id)) drawnOf.delete(id);
    // What is drawn, for the page's tests: the count, and each head's spot in drawing order.
    canvas.dataset.needles = String(order.length);
    canvas.dataset.heads = heads.join(' ');
    if (frame) cancelAnimationFrame(frame);
    run(now);
  }

  // A change of theme repaints in the new colours.
  const repaint = () => {
    colours = null;
    if (!frame) run(performance.now());
  };
  const themes = new MutationObserver(repaint);
  themes.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme', 'class', 'style'] });
  const dark = typeof matchMedia === 'function' ? matchMedia('(prefers-color-scheme: dark)') : null;
  dark?.addEventListener('change', repaint);

  update(first);
  return {
    update,
    destroy() {
      if (frame) cancelAnimationFrame(frame);
      themes.disconnect();
      dark?.removeEventListener('change', repaint);
    },
  };
}
