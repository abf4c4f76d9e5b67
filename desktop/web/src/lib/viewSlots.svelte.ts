// The root page's slots as signals of their own. A view answer is kept as it came: its reads are
// plain property reads, never made deeply reactive (a view of thousands of rows would otherwise
// get a proxy and a signal for every object and property read). An answer is never changed in
// place; a new answer replaces its slot's value, which redraws what reads that slot only.
import { emptySlots, slotOf, type Settled, type Slots } from './views';

const names = Object.keys(emptySlots()) as (keyof Slots)[];

/** Slots whose values are reactive by assignment only. */
export function rawSlots(): Slots {
  const slots = {} as Record<keyof Slots, unknown>;
  for (const name of names) {
    let value = $state.raw<unknown>(null);
    Object.defineProperty(slots, name, {
      enumerable: true,
      get: () => value,
      set: (next: unknown) => {
        value = next;
      },
    });
  }
  return slots as Slots;
}

/**
 * The slots as drawn: the page kept on screen while the next page's view has not arrived reads
 * the view it was drawn from; every other slot reads its latest answer.
 */
export function shownSlots(slots: Slots, settled: () => Settled | null): Slots {
  const shown = {} as Record<keyof Slots, unknown>;
  for (const name of names) {
    Object.defineProperty(shown, name, {
      enumerable: true,
      get: () => {
        const now = settled();
        return now?.held && slotOf(now.page) === name ? now.held : slots[name];
      },
    });
  }
  return shown as Slots;
}
