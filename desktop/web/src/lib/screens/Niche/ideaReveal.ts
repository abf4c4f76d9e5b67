// The app ideas come in one after another when a new answer arrives: the shown count steps from 0
// to each row in turn, 60 ms apart, then to every row. An answer already seen shows at once.

/** When each shown count takes effect, in ms after the answer, for n rows. */
export function revealSteps(n: number): Array<{ at: number; count: number }> {
  const steps = Array.from({ length: n }, (_, i) => ({ at: i * 60, count: i + 1 }));
  return [...steps, { at: n * 60, count: Infinity }];
}

export interface Timers {
  set: (run: () => void, ms: number) => ReturnType<typeof setTimeout>;
  clear: (handle: ReturnType<typeof setTimeout>) => void;
}

const timers: Timers = { set: (run, ms) => setTimeout(run, ms), clear: (handle) => clearTimeout(handle) };

export class IdeaReveal {
  private asking = false;
  private arrival: number | undefined;
  private pending: Array<ReturnType<typeof setTimeout>> = [];

  /** `show` takes every new shown count; rows whose id is below it are drawn. */
  constructor(private readonly show: (count: number) => void, private readonly clock: Timers = timers) {}

  /** Follows the panel's view: `asking`, the answer's `arrival`, its rows and whether motion is reduced. */
  follow(asking: boolean, arrival: number, rows: number, reduced: boolean) {
    if (asking === this.asking) return;
    this.asking = asking;
    if (asking) {
      this.arrival = arrival;
      if (!reduced) this.show(0);
      return;
    }
    if (arrival === this.arrival) return this.show(Infinity);
    this.cancel();
    if (reduced || rows === 0) return this.show(Infinity);
    this.show(0);
    this.pending = revealSteps(rows).map(({ at, count }) => this.clock.set(() => this.show(count), at));
  }

  /** Drops the steps still to come (the page is left). */
  cancel() {
    for (const handle of this.pending) this.clock.clear(handle);
    this.pending = [];
  }
}
