// Rows that change place glide from their old box to the new one: before the list changes every
// row's box is noted, after it each moved row starts transformed back over its old box and eases
// to no transform.
import type { Key } from '../../look/rowWindow.svelte';

export interface Box { left: number; top: number; width: number; height: number }

/**
 * The transform that draws an element laid out at `to` over `from`, about its transform origin
 * (pixels in its own box) and at the zoom it is drawn with; undefined when it has not moved.
 */
export function glideFrom(from: Box, to: Box, origin: [number, number], zoom = 1): string | undefined {
  if (!to.width || !to.height) return undefined;
  const sx = from.width / to.width;
  const sy = from.height / to.height;
  const dx = (from.left + sx * origin[0] - (to.left + origin[0])) / zoom;
  const dy = (from.top + sy * origin[1] - (to.top + origin[1])) / zoom;
  if (Math.abs(dx) < 0.5 && Math.abs(dy) < 0.5 && Math.abs(sx - 1) < 0.001 && Math.abs(sy - 1) < 0.001) return undefined;
  return `translate(${dx}px, ${dy}px) scale(${sx}, ${sy})`;
}

function originOf(node: Element): [number, number] {
  const [x = 0, y = 0] = getComputedStyle(node).transformOrigin.split(' ').map(parseFloat);
  return [x, y];
}

// The zoom an element is drawn with: its own and every ancestor's.
function zoomOf(node: Element): number {
  let zoom = 1;
  for (let n: Element | null = node; n; n = n.parentElement) zoom *= parseFloat(getComputedStyle(n).zoom) || 1;
  return zoom;
}

export class RowGlide {
  private readonly rows = new Map<Key, HTMLElement>();
  private readonly gliding = new WeakMap<HTMLElement, Animation>();
  private boxes = new Map<Key, DOMRect>();

  /** `timing()` answers the glide's duration in ms and its CSS easing at the time it starts. */
  constructor(private readonly timing: () => { duration: number; easing: string }) {}

  /** The action on a row element, with the row's key. */
  readonly row = (node: HTMLElement, key: Key) => {
    let at = key;
    this.rows.set(at, node);
    const forget = () => { if (this.rows.get(at) === node) this.rows.delete(at); };
    return {
      update: (next: Key) => { forget(); at = next; this.rows.set(at, node); },
      destroy: forget,
    };
  };

  /** Notes where each row is drawn now, before the list changes. */
  measure() {
    this.boxes = new Map([...this.rows].map(([key, node]) => [key, node.getBoundingClientRect()]));
  }

  /**
   * Once the list has changed: every row noted before that now sits elsewhere glides there. The new
   * boxes are measured in the next frame, before it is drawn, once entering and leaving parts have
   * taken their first step, so that a row follows a detail unfolding above it rather than gliding too.
   */
  play() {
    const boxes = this.boxes;
    this.boxes = new Map();
    requestAnimationFrame(() => {
      const { duration, easing } = this.timing();
      for (const [key, node] of this.rows) {
        const from = boxes.get(key);
        if (!from) continue;
        this.gliding.get(node)?.cancel();
        const transform = glideFrom(from, node.getBoundingClientRect(), originOf(node), zoomOf(node));
        if (transform) this.gliding.set(node, node.animate([{ transform }, { transform: 'none' }], { duration, easing }));
      }
    });
  }
}
