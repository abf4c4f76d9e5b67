// Where a gauge's needle stands: its left edge on the 84 px track, never off either end.
export const meterWidth = 84;

export function needleLeft(fraction: number): number {
  return Math.min(Math.max(meterWidth * fraction, 1), 83) - 1;
}

/** The rows drawn: the first `shownAtFirst`, or all of them once the user asked. */
export function shownRows<T>(rows: T[], shownAtFirst: number, all: boolean): T[] {
  return all ? rows : rows.slice(0, shownAtFirst);
}

/** The latest of several outstanding requests: an answer to an older one is dropped. */
export class Latest {
  private counter = 0;
  next(): number { return ++this.counter; }
  isLatest(n: number): boolean { return n === this.counter; }
}
