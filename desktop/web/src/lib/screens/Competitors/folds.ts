// The page's fold choices, kept in local storage: "1" is unfolded, anything else folded. Storage
// that cannot be read or written counts as folded and is otherwise ignored.

export const foldKeys = {
  found: 'competitors.showsAll',
  changes: 'competitors.changes.showsAll',
  histories: 'competitors.histories.showsAll',
} as const;

export function readFold(key: string): boolean {
  try {
    return localStorage.getItem(key) === '1';
  } catch {
    return false;
  }
}

export function writeFold(key: string, unfolded: boolean): void {
  try {
    localStorage.setItem(key, unfolded ? '1' : '0');
  } catch {
    // a choice that cannot be kept is only lost at the next start
  }
}

/** The first `count` entries while folded, all of them while unfolded. */
export function shownPart<T>(list: T[], count: number, unfolded: boolean): T[] {
  return unfolded ? list : list.slice(0, count);
}
