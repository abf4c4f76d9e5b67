// The to-do page's own state: what the user pressed before the server's next view shows it.
import type { ToDoPage } from './types';

/** How long a press is shown ahead of the server before the view decides again. */
export const heldFor = 2500;

export interface Held {
  /** Card id → when its track button was pressed. */
  trackedAt: Map<string, number>;
  /** Card or row id → when its not-now button was pressed. */
  setAsideAt: Map<string, number>;
  /** Row id → the open state the user last gave it. */
  folds: Map<string, boolean>;
}

export function emptyHeld(): Held {
  return { trackedAt: new Map(), setAsideAt: new Map(), folds: new Map() };
}

/** Drops what a new view has caught up with, and what is older than heldFor. */
export function clean(held: Held, page: ToDoPage, now: number): void {
  const cards = new Map((page.better?.cards ?? []).map((c) => [c.id, c]));
  const rows = new Map(page.changes.rows.map((r) => [r.id, r]));
  for (const [id, at] of held.trackedAt) {
    const card = cards.get(id);
    if (!card || card.tracked || now - at > heldFor) held.trackedAt.delete(id);
  }
  for (const [id, at] of held.setAsideAt)
    if ((!cards.has(id) && !rows.has(id)) || now - at > heldFor) held.setAsideAt.delete(id);
  for (const [id, open] of held.folds) {
    const row = rows.get(id);
    if (!row || row.expanded === open) held.folds.delete(id);
  }
}

/** The headline's leading digits and the rest, or no digits. */
export function splitCount(headline: string): { digits: string; rest: string } {
  const match = /^(\d+)([\s\S]*)$/.exec(headline);
  return match ? { digits: match[1], rest: match[2] } : { digits: '', rest: headline };
}
