// A long list that wraps in lines (chips) drawn first down to the bottom of the view: the items
// below it come in the next frame, so that a page's first frame is not held up by items nobody sees
// yet. How far the first drawing must reach is measured in that frame's own layout, before it is
// painted: the items in view are all in the frame on any window size. The rest wait for the next
// frame's start rather than a task, which would hold that frame's start back by their building.
import { flushSync } from 'svelte';
import { scrollerOf } from './rowWindow.svelte';

/**
 * Items drawn before the first measurement: what a quarter of the window holds in chips of about
 * 130 by 28 px, as a page's first screen seldom shows more of them; a few lines at least.
 */
export function firstGuess(width: number, height: number): number {
  return Math.max(24, Math.round((width * height) / 4 / (130 * 28)));
}

/**
 * How many items to draw for the view to end above the last one: `drawn` so far, the first one's
 * top and the last one's box, in the view's coordinates; null when the last one is below the view
 * already (or nothing is drawn to measure). One line more than the items' density asks, so that
 * one more measurement is seldom needed.
 */
export function toCover(drawn: number, firstTop: number, last: { top: number; bottom: number }, viewBottom: number): number | null {
  if (drawn === 0 || last.top >= viewBottom) return null;
  const line = Math.max(1, last.bottom - last.top);
  const perPixel = drawn / Math.max(line, last.bottom - firstTop);
  return drawn + Math.max(1, Math.ceil((viewBottom - last.top + line) * perPixel));
}

export class WrapWindow {
  private drawn = $state(typeof window === 'undefined' ? 24 : firstGuess(window.innerWidth, window.innerHeight));
  private whole = $state(false);

  /** How many of `total` items to draw. */
  count(total: number): number {
    return this.whole ? total : Math.min(total, this.drawn);
  }

  /** The action on the list element, whose children are the items. */
  readonly list = (node: HTMLElement) => {
    let rest = 0;
    // The observer's first report comes in the frame that first lays the list out, before its
    // paint: items added there are laid out and painted in the same frame.
    const first = new ResizeObserver(() => {
      first.disconnect();
      const scroller = scrollerOf(node);
      const viewBottom = Math.min(window.innerHeight, scroller ? scroller.getBoundingClientRect().bottom : Infinity);
      for (;;) {
        const items = node.children;
        const shown = items.length;
        // Fewer than asked: every item is drawn.
        if (shown < this.drawn) break;
        const next = toCover(shown, items[0]?.getBoundingClientRect().top ?? 0, items[shown - 1]?.getBoundingClientRect() ?? { top: 0, bottom: 0 }, viewBottom);
        if (next === null) break;
        this.drawn = next;
        flushSync();
      }
      // The rest in the next frame, once this one is painted.
      rest = requestAnimationFrame(() => { this.whole = true; });
    });
    first.observe(node);
    return {
      destroy: () => {
        first.disconnect();
        cancelAnimationFrame(rest);
      },
    };
  };
}
