// Tab inside a modal sheet goes round its own controls and never out of it.

const focusable = 'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), ' +
  'textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

/**
 * Which of `count` controls Tab (Shift+Tab when `back`) should focus when control `at` has the focus
 * (-1: none of them); undefined when the browser's own move stays inside.
 */
export function trapStep(count: number, at: number, back: boolean): number | undefined {
  if (count === 0) return undefined;
  if (back) return at <= 0 ? count - 1 : undefined;
  return at < 0 || at === count - 1 ? 0 : undefined;
}

/** The controls of `root` that Tab can reach, in order. */
export function tabStops(root: Element): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(focusable)].filter((node) => node.getClientRects().length > 0);
}

/** Handles a Tab key pressed anywhere while `root` is shown: keeps the focus within it. */
export function keepTabInside(root: Element, event: KeyboardEvent) {
  if (event.key !== 'Tab') return;
  const stops = tabStops(root);
  if (!stops.length) {
    event.preventDefault();
    return;
  }
  const active = document.activeElement;
  const next = trapStep(stops.length, stops.findIndex((stop) => stop === active), event.shiftKey);
  if (next === undefined) return;
  event.preventDefault();
  stops[next].focus();
}
