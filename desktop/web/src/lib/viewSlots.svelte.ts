// The root page's slots as signals of their own. A view answer is kept as it came: its reads are
// plain property reads, never made deeply reactive (a view of thousands of rows would otherwise
// get a proxy and a signal for every object and property read). An answer is never changed in
// place; a new answer replaces its slot's value, which redraws what reads that slot only.
import { emptySlots, slotOf, viewNames, type Settled, type Slots } from './views';

// Each object starts as the empty slots, every one of which is then made over into an accessor
// as a new property would be (enumerable, not configurable).

/** Slots whose values are reactive by assignment only. */
export function rawSlots(): Slots {
  const slots = emptySlots();
  for (const name of viewNames) {
    let value = $state.raw<unknown>(null);
    Object.defineProperty(slots, name, {
      enumerable: true,
      configurable: false,
      get: () => value,
      set: (next: unknown) => {
        value = next;
      },
    });
  }
  return slots;
}

/**
 * The slots as drawn: the page kept on screen while the next page's view has not arrived reads
 * the view it was drawn from; every other slot reads its latest answer.
 */
export function shownSlots(slots: Slots, settled: () => Settled | null): Slots {
  const shown = emptySlots();
  for (const name of viewNames) {
    Object.defineProperty(shown, name, {
      enumerable: true,
      configurable: false,
      get: () => {
        const now = settled();
        return now?.held && slotOf(now.page) === name ? now.held : slots[name];
      },
    });
  }
  return shown;
}
