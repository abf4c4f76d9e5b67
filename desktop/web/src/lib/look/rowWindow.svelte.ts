// A long list drawn as a window of rows: the list element is watched against its scroller (the
// nearest ancestor that scrolls), drawn rows report their heights, and `range` says which rows to
// draw. Lists shorter than `windowFrom` rows are drawn whole.
import type { Action } from 'svelte/action';
import { evenRange, sameRange, windowFrom, windowRange, type Range } from './windowRange';

export type Key = string | number;
/** The action a windowed list gives each row it draws, for the row's outermost element: RowWindow.row. */
export type RowMeasure = Action<HTMLElement, Key>;

// The page's own scroller first: a frame that scrolls sideways only (the grid's) computes as
// scrolling both ways.
export function scrollerOf(node: HTMLElement): HTMLElement | null {
  const marked = node.closest<HTMLElement>('[data-scroller], .page-scroll');
  if (marked) return marked;
  for (let n = node.parentElement; n; n = n.parentElement) {
    const overflow = getComputedStyle(n).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return n;
  }
  return null;
}

export class RowWindow {
  /** The span in view, in pixels from the list's top, margin included. */
  private span = $state({ top: 0, bottom: 0 });
  /** Bumped when a drawn row's height differs from what was known. */
  private measured = $state(0);
  private readonly heights = new Map<Key, number>();
  private readonly keyOf = new WeakMap<Element, Key>();
  private last: Range = { first: 0, last: 0, before: 0, after: 0 };
  private resized: ResizeObserver | null = null;
  keys: Key[] = [];

  /**
   * @param estimate a row's height before it is drawn
   * @param margin pixels drawn beyond each edge of the view
   * @param gap the space between rows, which their measured heights leave out
   * @param above the least height of what stands above the list at its page's top, in its scroller
   */
  constructor(private readonly estimate: number, private readonly margin = 720, private readonly gap = 0, above = 0) {
    // The first drawing covers the window's height alone, less what stands above the list: the
    // margin's rows come with the first measurement, in a task of their own, so that a page's first
    // frame is not held up by rows nobody sees yet.
    const height = typeof window === 'undefined' ? 900 : window.innerHeight;
    this.span = { top: 0, bottom: Math.max(estimate, height - above) };
  }

  /** The rows to draw for these keys, in order. */
  rangeOf(keys: Key[]): Range {
    this.keys = keys;
    void this.measured;
    const { top, bottom } = this.span;
    if (keys.length < windowFrom) return { first: 0, last: keys.length, before: 0, after: 0 };
    const heights = new Float64Array(keys.length);
    keys.forEach((key, i) => { heights[i] = this.heights.get(key) ?? this.estimate; });
    const next = windowRange(heights, top, bottom);
    if (!sameRange(next, this.last)) this.last = next;
    return this.last;
  }

  /** The rows to draw of a list of `count` rows that report no heights, each as high as the estimate. */
  rangeOfCount(count: number): Range {
    if (count < windowFrom) return { first: 0, last: count, before: 0, after: 0 };
    const { top, bottom } = this.span;
    const next = evenRange(count, this.estimate, top, bottom);
    if (!sameRange(next, this.last)) this.last = next;
    return this.last;
  }

  /** The action on the list element: follows its scroller's scrolling and size. */
  readonly list = (node: HTMLElement) => {
    let scroller: HTMLElement | null = null;
    let target: HTMLElement | Window | null = null;
    let frame = 0;
    const sized = new ResizeObserver(() => soon());
    const follow = () => {
      frame = 0;
      if (!target) {
        // Found once the list is laid out, in the frame's own layout rather than a forced one.
        scroller = scrollerOf(node);
        target = scroller ?? window;
        target.addEventListener('scroll', soon, { passive: true });
        if (scroller) sized.observe(scroller);
      }
      const view = scroller ? scroller.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
      const at = node.getBoundingClientRect().top;
      const top = Math.floor((view.top - at - this.margin) / 64) * 64;
      const bottom = Math.ceil((view.bottom - at + this.margin) / 64) * 64;
      if (top !== this.span.top || bottom !== this.span.bottom) this.span = { top, bottom };
    };
    const soon = () => { frame ||= requestAnimationFrame(follow); };
    // The first span is measured at the start of the frame after the one that first drew the list:
    // that frame is painted and its layout still holds, so reading boxes costs none. In the report
    // itself, inside that frame, the margin's rows would be drawn, laid out and painted in the same
    // frame; in a task between the two frames, their building would hold the next frame's start back.
    let measure = 0;
    const first = new ResizeObserver(() => {
      first.disconnect();
      measure = requestAnimationFrame(follow);
    });
    first.observe(node);
    return {
      destroy: () => {
        first.disconnect();
        cancelAnimationFrame(measure);
        cancelAnimationFrame(frame);
        target?.removeEventListener('scroll', soon);
        sized.disconnect();
      },
    };
  };

  private observer(): ResizeObserver {
    this.resized ??= new ResizeObserver((entries) => {
      let changed = false;
      for (const entry of entries) {
        const key = this.keyOf.get(entry.target);
        // Every row observed is the action's HTML element.
        const box = entry.borderBoxSize?.[0]?.blockSize ?? (entry.target instanceof HTMLElement ? entry.target.offsetHeight : 0);
        const height = box + this.gap;
        if (key === undefined || !box || this.heights.get(key) === height) continue;
        this.heights.set(key, height);
        changed = true;
      }
      if (changed) this.measured++;
    });
    return this.resized;
  }

  /** The action on each drawn row of a list whose rows differ in height: reports its height. */
  readonly row = (node: HTMLElement, key: Key) => {
    this.keyOf.set(node, key);
    this.observer().observe(node);
    return {
      update: (next: Key) => { this.keyOf.set(node, next); },
      destroy: () => { this.resized?.unobserve(node); },
    };
  };
}
