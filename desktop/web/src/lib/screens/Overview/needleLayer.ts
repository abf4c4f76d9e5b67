// The rank scale's needles drawn straight into their layer: hundreds of them, each four plain
// elements kept under its needle's id, so that a new layout or a hover changes only the styles
// that differ (and a moved needle slides from where it stood) without a component per needle.
import { hue } from '../../look/hue';
import { head, stackedOpacity, type ShownNeedle } from './scale';

export interface NeedleDrawing {
  shown: ShownNeedle[];
  X: (f: number) => number;
  /** Each needle's place in the server's order, for its entrance delay. */
  positions: Map<number, number>;
  stagger: number;
  rising: boolean;
  hoveredId: number | undefined;
}

interface Drawn {
  needle: HTMLSpanElement;
  stem: HTMLSpanElement;
  head: HTMLSpanElement;
  mark: HTMLSpanElement;
  ring: HTMLSpanElement | null;
  /** The last value written for each style, so that unchanged ones are not written again. */
  written: Map<string, string>;
}

function span(className: string, parent?: HTMLElement): HTMLSpanElement {
  const node = document.createElement('span');
  node.className = className;
  parent?.append(node);
  return node;
}

function write(drawn: Drawn, node: HTMLElement, property: string, value: string | undefined): void {
  const key = (node === drawn.stem ? 's' : 'n') + property;
  const next = value ?? '';
  if (drawn.written.get(key) === next) return;
  drawn.written.set(key, next);
  if (next) node.style.setProperty(property, next);
  else node.style.removeProperty(property);
}

function markClass(mark: string | undefined): string {
  return mark === 'gain' ? 'triangle up' : mark === 'loss' ? 'triangle down' : 'dot';
}

function draw(drawn: Drawn, { needle: n, count, ids }: ShownNeedle, d: NeedleDrawing): void {
  const on = d.hoveredId !== undefined && ids.includes(d.hoveredId);
  const signal = n.hue === 'signal';
  drawn.needle.classList.toggle('rising', d.rising);
  write(drawn, drawn.needle, 'left', `${d.X(n.x)}px`);
  write(drawn, drawn.needle, '--h', `${head(n.level)}px`);
  write(drawn, drawn.needle, '--lag', `${(d.positions.get(n.id) ?? 0) * d.stagger}s`);
  write(drawn, drawn.needle, 'color', hue(n.hue));
  write(drawn, drawn.stem, 'width', `${on ? 2.4 : signal ? 1.6 : 1.2}px`);
  write(drawn, drawn.stem, 'opacity', String(on || signal ? 1 : stackedOpacity(0.75, count)));
  const look = markClass(n.mark);
  if (drawn.mark.className !== look) drawn.mark.className = look;
  if (on && !drawn.ring) drawn.ring = span('ring', drawn.head);
  if (!on && drawn.ring) {
    drawn.ring.remove();
    drawn.ring = null;
  }
  drawn.ring?.classList.toggle('wide', !!n.mark);
}

let template: HTMLSpanElement | null = null;

/** A new needle: a copy of one built once, which is cheaper than building each. */
function create(): Drawn {
  if (!template) {
    template = span('needle');
    span('stem', template);
    span('dot', span('head', template));
  }
  const needle = template.cloneNode(true) as HTMLSpanElement;
  const stem = needle.firstChild as HTMLSpanElement;
  const top = stem.nextSibling as HTMLSpanElement;
  return { needle, stem, head: top, mark: top.firstChild as HTMLSpanElement, ring: null, written: new Map() };
}

/** The action on the needles' layer: draws `shown` in order, each under its needle's id. */
export function needleLayer(layer: HTMLElement, first: NeedleDrawing) {
  const drawnOf = new Map<number, Drawn>();
  const update = (d: NeedleDrawing) => {
    const kept = new Set<number>();
    let cursor = layer.firstChild;
    for (const item of d.shown) {
      const id = item.needle.id;
      kept.add(id);
      let drawn = drawnOf.get(id);
      if (!drawn) {
        drawn = create();
        drawnOf.set(id, drawn);
      }
      draw(drawn, item, d);
      if (drawn.needle === cursor) cursor = cursor.nextSibling;
      else layer.insertBefore(drawn.needle, cursor);
    }
    for (const [id, drawn] of drawnOf) {
      if (kept.has(id)) continue;
      drawn.needle.remove();
      drawnOf.delete(id);
    }
  };
  update(first);
  return { update };
}
