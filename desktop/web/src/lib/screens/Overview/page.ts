// Page functions the overview and its neighbours share: the text-width measure, the guillemet
// binding, the stack-on-overflow rule, the spring timing functions, the rank trace's geometry and
// the hatching of a box.

import { onFontsLoaded } from '../../look/fontsLoaded';
import { typePx, type TypeSize } from '../../look/typeScale';

let context: CanvasRenderingContext2D | null | undefined;
const face = '"Inter Variable", "Segoe UI Variable Text", system-ui, sans-serif';

/** The width of a text in the page's text face; without a canvas, 0.55 × size per character. */
export function textWidth(text: string, size: TypeSize, weight = 400): number {
  if (context === undefined) {
    try {
      context = typeof document === 'undefined' ? null : document.createElement('canvas').getContext('2d');
    } catch {
      context = null;
    }
  }
  if (!context) return [...text].length * size * 0.55;
  context.font = `${weight} ${typePx(size)} ${face}`;
  return context.measureText(text).width;
}

/** A quoted keyword never breaks from its marks. */
export function bindGuillemets(text: string): string {
  return text.replaceAll('« ', '«\u00a0').replaceAll(' »', '\u00a0»');
}

/**
 * Marks a row `data-stacked` while its content overflows it; again on fonts and width changes, and
 * whenever one of its parts changes size, as when a text in it changes while it is on screen.
 * The first check is the observer's first report, made after the page's own layout and before its
 * paint: measuring at once would force a layout of the whole page inside the script that builds it.
 */
export function stackOnOverflow(node: HTMLElement) {
  let width = -1;
  const check = () => {
      node.removeAttribute('data-stacked');
      if (node.scrollWidth > node.clientWidth + 0.5)
          node.setAttribute('data-stacked', '');
  };
  const stop = onFontsLoaded(check);
  const observer = new ResizeObserver((entries) => {
    // The row's own height follows its stacking: only its width, or a part's size, asks again. A
    // check that keeps the stacking as it was changes no size, so the reports end there.
    const partChanged = entries.some((entry) => entry.target !== node);
    if (!partChanged && node.clientWidth === width) return;
    width = node.clientWidth;
    check();
  });
  observer.observe(node);
  for (const part of node.children) observer.observe(part);
  return { destroy: () => { stop(); observer.disconnect(); } };
}

/**
 * Runs `measure` once, after the next layout of `node` and before its paint (an observer's first
 * report), where reading boxes costs no layout of its own; answers the cancel.
 */
export function afterLayout(node: Element, measure: () => void): () => void {
    const observer = new ResizeObserver(() => {
        observer.disconnect();
        measure();
    });
    observer.observe(node);
    return () => observer.disconnect();
}

/** The spring step of response R seconds at t seconds: rises to 1 without overshoot. */
export function springStep(t: number, response = 0.35): number {
  if (t <= 0) return 0;
  const omega = (2 * Math.PI) / response;
  return 1 - (1 + omega * t) * Math.exp(-omega * t);
}

let linearEasing: boolean | undefined;

/** The spring as a CSS easing of 29 stops, or the fixed curve where linear() is not supported. */
export function springCurve(response = 0.35, length = response, map: (v: number) => number = (v) => v,
  supported = supportsLinear()): string {
  if (!supported) return 'cubic-bezier(0.22, 1, 0.36, 1)';
  const stops: string[] = [];
  for (let i = 0; i <= 28; i++) stops.push(i === 28 ? '1.0000' : map(springStep((i / 28) * length, response)).toFixed(4));
  return `linear(${stops.join(', ')})`;
}

function supportsLinear(): boolean {
  linearEasing ??= typeof CSS !== 'undefined' && CSS.supports?.('transition-timing-function', 'linear(0, 1)') === true;
  return linearEasing;
}

/** Calls back with the spring's value on each frame until 1.15 × R has passed; answers a cancel. */
export function springRun(callback: (v: number) => void, response = 0.6, delay = 0): () => void {
  let start: number | null = null;
  let frame = requestAnimationFrame(function step(now) {
    start ??= now + delay * 1000;
    const elapsed = (now - start) / 1000;
    if (elapsed >= 1.15 * response) {
      callback(1);
      return;
    }
    callback(elapsed <= 0 ? 0 : springStep(elapsed, response));
    frame = requestAnimationFrame(step);
  });
  return () => cancelAnimationFrame(frame);
}

export interface Segment { x1: number; y1: number; x2: number; y2: number }

/** Strokes from (u, y0 + h) to (u + h, y0) for u = from, from + step, … while u < until. */
export function hatch(from: number, until: number, y0: number, h: number, step: number): Segment[] {
  const lines: Segment[] = [];
  for (let u = from; u < until - 1e-9; u += step) lines.push({ x1: u, y1: y0 + h, x2: u + h, y2: y0 });
  return lines;
}

export interface Trace { ranks: (number | null)[]; gaps: boolean[]; hue: string }
export interface TraceDrawing { paths: string[]; dot: { x: number; y: number }; hatches: Segment[] }

/** The rank trace in a w × t box: the best rank at the top, a missing rank breaking the line. */
export function traceDrawing(trace: Trace, w: number, t: number): TraceDrawing | null {
  const present = trace.ranks.filter((r): r is number => r != null);
  if (trace.ranks.length < 2 || present.length === 0) return null;
  const lo = Math.min(...present);
  const range = Math.max(Math.max(...present) - lo, 4);
  const step = w / (trace.ranks.length - 1);
  const y = (rank: number) => 3 + ((rank - lo) / range) * (t - 6);
  const paths: string[] = [];
  let piece = '';
  let dot = { x: 0, y: 0 };
  trace.ranks.forEach((rank, i) => {
    if (rank == null) {
      if (piece) paths.push(piece);
      piece = '';
      return;
    }
    dot = { x: i * step, y: y(rank) };
    piece += `${piece ? 'L' : 'M'}${dot.x},${dot.y}`;
  });
  if (piece) paths.push(piece);
  const hatches: Segment[] = [];
  trace.gaps.forEach((gap, i) => {
    if (!gap) return;
    const g = i * step - step / 2;
    hatches.push(...hatch(g - t, g + Math.max(step, 3), 0, t, 3));
  });
  return { paths, dot, hatches };
}

/** Reads a local-storage text; a failed read gives the default. */
export function stored(key: string, fallback: string): string {
  try {
    return localStorage.getItem(key) ?? fallback;
  } catch {
    return fallback;
  }
}

/** Writes a local-storage text; a failed write is ignored. */
export function store(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // the choice still holds until the page is built again
  }
}

/** The app keys kept hidden by the set-up panel, empty parts dropped. */
export function hiddenKeys(text: string): string[] {
  return text.split(',').filter((k) => k !== '');
}
