// The page's motion: the reduced-motion test, its easings (settle, the spring, the cubic pair) and
// the enter and leave transitions the screens attach to elements. Each transition answers a
// duration, an easing and the element's style at progress p, 0 (absent) to 1 (present), in the
// form Svelte's transitions take.

export interface Transition {
  delay?: number;
  duration: number;
  easing: (t: number) => number;
  css: (p: number) => string;
}

/** Whether the system asks for less motion; a failed question counts as no. */
export function reducedMotion(): boolean {
  try {
    return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
  } catch {
    return false;
  }
}

export const linear = (t: number) => t;
export const cubicIn = (t: number) => t * t * t;
export const cubicOut = (t: number) => (t - 1) ** 3 + 1;

/** The page's own curve: a critically damped rise that is exactly 1 from t = 1 on. */
export function settle(t: number): number {
  return t >= 1 ? 1 : 1 - (1 + 8 * t) * Math.exp(-8 * t);
}

/** A spring of response R seconds: its duration and its easing of progress. */
export function spring(response: number): { duration: number; easing: (p: number) => number } {
  const omega = (2 * Math.PI) / response;
  const d = 8 / omega;
  const f = (x: number) => 1 - (1 + omega * x) * Math.exp(-omega * x);
  return { duration: d, easing: (p) => f(p * d) / f(d) };
}

/** The spring as a CSS linear() easing of 24 stops. */
export function springCSS(response: number): string {
  const { easing } = spring(response);
  const stops: string[] = [];
  for (let i = 0; i < 24; i++) {
    const p = i / 23;
    stops.push(`${easing(p).toFixed(4)} ${(p * 100).toFixed(1)}%`);
  }
  return `linear(${stops.join(', ')})`;
}

interface Measured {
  height: number;
  paddingTop: number;
  paddingBottom: number;
}

function measure(node: Element): Measured {
  const style = getComputedStyle(node);
  return {
    height: parseFloat(style.height) || 0,
    paddingTop: parseFloat(style.paddingTop) || 0,
    paddingBottom: parseFloat(style.paddingBottom) || 0,
  };
}

const fadeOnly = (): Transition => ({ duration: 150, easing: linear, css: (p) => `opacity: ${p}` });

export function collapseStyle(p: number, m: Measured): string {
  return `overflow: hidden; height: ${p * m.height}px; padding-top: ${p * m.paddingTop}px; ` +
    `padding-bottom: ${p * m.paddingBottom}px; opacity: ${p}`;
}

export function collapse(node: Element, { duration = 300 }: { duration?: number } = {}): Transition {
  if (reducedMotion()) return fadeOnly();
  const m = measure(node);
  return { duration, easing: settle, css: (p) => collapseStyle(p, m) };
}

export function unfold(node: Element, { duration = 420 }: { duration?: number } = {}): Transition {
  if (reducedMotion()) return fadeOnly();
  const { height } = measure(node);
  return {
    duration, easing: settle,
    css: (p) => `overflow: hidden; height: ${p * height}px; opacity: ${p}; transform: translateY(${(1 - p) * -6}px)`,
  };
}

export function rise(_node: Element, { y = 8, duration = 420 }: { y?: number; duration?: number } = {}): Transition {
  if (reducedMotion()) return fadeOnly();
  return { duration, easing: settle, css: (p) => `opacity: ${p}; transform: translateY(${(1 - p) * y}px)` };
}

export function quickFade(_node: Element, { duration = 150 }: { duration?: number } = {}): Transition {
  return { duration, easing: linear, css: (p) => `opacity: ${p}` };
}

/** The settling needle of a dial: its angle s seconds after the motion starts toward `target`. */
export function needleAngle(target: number, s: number): { angle: number; done: boolean } {
  const omega = (2 * Math.PI) / 1.15;
  const zeta = 0.62;
  const omegaD = omega * Math.sqrt(1 - zeta * zeta);
  const u = Math.exp(-zeta * omega * s);
  if (u <= 0.0005) return { angle: target, done: true };
  const angle = target + (315 - target) * u * (Math.cos(omegaD * s) + ((zeta * omega) / omegaD) * Math.sin(omegaD * s));
  return { angle, done: false };
}
