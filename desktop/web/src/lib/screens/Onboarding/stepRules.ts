// The rules the steps work out on the page: when a search may be sent (the app search and the
// competitors' by-hand search alike), which key presses send it, when a search field takes the server's text, how long lists are cut, and which reading line the countries step shows.

/** A search is sent as typed, but never blank and never while the step is busy. */
export function canSearch(text: string, busy: boolean): boolean {
  return !busy && text.trim() !== '';
}

/**
 * Whether a key press belongs to an input-method composition. WebKit reports the key that ends a
 * composition as key code 229 while isComposing is already false.
 */
export function composing(key: { isComposing?: boolean; keyCode?: number }): boolean {
  return !!key.isComposing || key.keyCode === 229;
}

/** Whether a key press in a search field asks for the search (Enter outside an input-method composition). */
export function asksSearch(key: { key: string; isComposing?: boolean; keyCode?: number }): boolean {
  return key.key === 'Enter' && !composing(key);
}

/** A search field's text and the last search text the server sent. */
export interface FieldText {
  text: string;
  seen: string;
}

/**
 * The field follows a new search text from the server unless the user is typing in it; a view that
 * brings the same search text again leaves what was typed alone, focused or not.
 */
export function followQuery(field: FieldText, incoming: string, focused: boolean): FieldText {
  if (incoming === field.seen) return field;
  return { text: focused ? field.text : incoming, seen: incoming };
}

export interface Cut<T> {
  shown: T[];
  /** Whether the list is long enough to offer the show-all toggle. */
  toggles: boolean;
  /** How many items the cut leaves out. */
  hidden: number;
}

/** The first `limit` items, or all of them when `all` is asked; the toggle only beyond the limit. */
export function cut<T>(items: T[], all: boolean, limit: number): Cut<T> {
  const shown = all ? items : items.slice(0, limit);
  return { shown, toggles: items.length > limit, hidden: items.length - shown.length };
}

export type ReadingKind = 'reading' | 'stopped' | 'playOnly';

/** The one line about reading the reviews: reading first, else stopped, else Google Play only. */
export function readingLine(view: { reading?: string; stopped?: string; playOnly?: string }):
  { kind: ReadingKind; text: string } | null {
  if (view.reading) return { kind: 'reading', text: view.reading };
  if (view.stopped) return { kind: 'stopped', text: view.stopped };
  if (view.playOnly) return { kind: 'playOnly', text: view.playOnly };
  return null;
}
