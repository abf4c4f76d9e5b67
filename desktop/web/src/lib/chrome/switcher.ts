// The app switcher's rules apart from its markup: which answer of the search is kept, the
// keyboard targets in the order shown, and how Down, Up, Enter and Escape move among them.

export interface SwitcherEntry {
  id: string;
  name: string;
  detail: string;
  notOut: boolean;
  topTen?: number;
  topTenHelp?: string;
  current: boolean;
  iconStore?: string;
  iconStoreID?: string;
}

export interface SearchAnswer {
  query: string;
  choices: SwitcherEntry[];
  more?: string;
  none?: string;
}

export const isBlank = (text: string) => text.trim() === '';

/** An answer is kept only while the field still holds the text it answers: late answers drop. */
export function keepAnswer(answer: SearchAnswer | null, fieldText: string): boolean {
  return !!answer && answer.query === fieldText;
}

export type Target =
  | { kind: 'entry'; entry: SwitcherEntry }
  | { kind: 'seeAll' }
  | { kind: 'addApp' }
  | { kind: 'planApp' };

export function keyboardTargets(
  searching: boolean, answer: SearchAnswer | null, mine: SwitcherEntry[], recent: SwitcherEntry[], hasSeeAll: boolean,
): Target[] {
  const entry = (e: SwitcherEntry): Target => ({ kind: 'entry', entry: e });
  const targets: Target[] = [];
  if (searching) {
    targets.push(...(answer?.choices ?? []).map(entry));
  } else {
    targets.push(...mine.map(entry));
    if (recent.length > 0) {
      if (hasSeeAll) targets.push({ kind: 'seeAll' });
      targets.push(...recent.map(entry));
    }
  }
  targets.push({ kind: 'addApp' }, { kind: 'planApp' });
  return targets;
}

/** A target's name in the position map: its kind, or the entry's id. */
export const targetKey = (kind: Target['kind'], id?: string) => (kind === 'entry' ? 'entry:' + id : kind);

/** Each target's position in the keyboard order, built once per list for the per-entry look-ups;
 *  an entry listed twice keeps its first place. */
export function targetPositions(targets: Target[]): Map<string, number> {
  const positions = new Map<string, number>();
  targets.forEach((t, i) => {
    const key = targetKey(t.kind, t.kind === 'entry' ? t.entry.id : undefined);
    if (!positions.has(key)) positions.set(key, i);
  });
  return positions;
}

/** The highlight after Down or Up: no wrap, stopping at either end. */
export function moveHighlight(highlight: number | null, key: 'ArrowDown' | 'ArrowUp', count: number): number | null {
  if (count === 0) return null;
  if (highlight === null) return key === 'ArrowDown' ? 0 : count - 1;
  return key === 'ArrowDown' ? Math.min(highlight + 1, count - 1) : Math.max(highlight - 1, 0);
}
