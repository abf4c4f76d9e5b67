// The niche page's enter and leave transitions, in the form Svelte's transitions take. Under
// reduced motion each only fades; leaving stays a short cubic fade either way.
import { cubicOut, linear, reducedMotion, type Transition } from '../../motion/motion';
import { nicheSpring } from './nicheSpring';

const settling = nicheSpring(0.35);
const popping = nicheSpring(0.3);
const fade = (duration: number, easing = linear): Transition => ({ duration, easing, css: (p) => `opacity: ${p}` });
const still: Transition = { duration: 0, easing: linear, css: () => '' };

/** A dot measured during a run grows out of its centre; outside a run dots just appear. */
export function dotPop(_node: Element, { running }: { running: boolean }): Transition {
  if (!running) return still;
  if (reducedMotion()) return fade(150);
  return {
    duration: popping.duration, easing: popping.easing,
    css: (p) => `opacity: ${Math.min(1, 1.6 * p)}; transform: scale(${0.6 + 0.4 * p})`,
  };
}

/** Labels, notes, lines and rows fade in on the spring and out on a quick cubic. */
export function softFade(_node: Element, _params: unknown = {}, { direction = 'in' }: { direction?: 'in' | 'out' | 'both' } = {}): Transition {
  if (direction === 'out') return fade(120, cubicOut);
  if (reducedMotion()) return fade(150);
  return fade(0.7 * settling.duration, settling.easing);
}

/** An idea rises 6 px into its place as it fades in. */
export function riseIn(_node: Element): Transition {
  if (reducedMotion()) return fade(150);
  return {
    duration: settling.duration, easing: settling.easing,
    css: (p) => `opacity: ${p}; transform: translateY(${(1 - p) * 6}px)`,
  };
}

interface Fold { height: number; marginTop: number }

/** The style of an opening's detail folded to p of its height `height` and top margin. */
export function foldStyle(p: number, { height, marginTop }: Fold, opacity: number): string {
  return `overflow: hidden; height: ${p * height}px; margin-top: ${p * marginTop}px; opacity: ${opacity}`;
}

/** An opening's detail unfolds on the spring and folds away on a quick cubic, from its measured size. */
export function foldHeight(node: Element, _params: unknown = {}, { direction = 'in' }: { direction?: 'in' | 'out' | 'both' } = {}): Transition {
  if (reducedMotion()) return fade(150);
  const style = getComputedStyle(node);
  const fold = { height: parseFloat(style.height) || 0, marginTop: parseFloat(style.marginTop) || 0 };
  if (direction === 'out') return { duration: 160, easing: cubicOut, css: (p) => foldStyle(p, fold, p) };
  return { duration: settling.duration, easing: settling.easing, css: (p) => foldStyle(p, fold, Math.min(1, 1.4 * p)) };
}

/** The number a figure's text shows: its digits, points and minus signs read as one, else 0. */
export function figureValue(text: string): number {
  const value = Number(text.replace(/[^0-9.-]/g, ''));
  return Number.isFinite(value) ? value : 0;
}

/** A figure rolls up when it grew or held, or had no value before; down when it fell. */
export function rollsUp(before: number | null, after: number): boolean {
  return before === null || after >= before;
}

/** A figure's new text comes in from 0.55 em below (above, rolling down) to its place. */
export function rollIn(_node: Element, { up }: { up: boolean }): Transition {
  if (reducedMotion()) return fade(120);
  const from = up ? 0.55 : -0.55;
  return { duration: 0.8 * settling.duration, easing: settling.easing, css: (p) => `opacity: ${p}; transform: translateY(${(1 - p) * from}em)` };
}

/** Its old text leaves 0.55 em upwards (downwards, rolling down) as it fades. */
export function rollOut(_node: Element, { up }: { up: boolean }): Transition {
  if (reducedMotion()) return fade(90);
  const to = up ? -0.55 : 0.55;
  return { duration: 140, easing: linear, css: (p) => `opacity: ${p}; transform: translateY(${(1 - p) * to}em)` };
}

/** A popover drops 4 px into place under the middle of its anchor, growing from 97%. */
export function popoverDrop(_node: Element, _params: unknown = {}, { direction = 'in' }: { direction?: 'in' | 'out' | 'both' } = {}): Transition {
  if (reducedMotion()) return fade(120);
  return {
    duration: direction === 'out' ? 110 : 200, easing: cubicOut,
    css: (p) => `opacity: ${p}; transform: translateX(-50%) translateY(${-(1 - p) * 4}px) scale(${0.97 + 0.03 * p})`,
  };
}
