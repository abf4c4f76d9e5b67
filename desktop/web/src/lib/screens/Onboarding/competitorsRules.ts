// What the competitors step works out for itself: how many place rows it shows, which request a
// column's toggle sends, and when the by-hand search may send its text.

/** Place rows shown per store until the user unfolds them. */
export const placesFolded = 5;

/** The rows a store's standing shows: every row once unfolded, else the first five. */
export function shownPlaces<T>(places: readonly T[], all: boolean): readonly T[] {
  return all ? places : places.slice(0, placesFolded);
}

/** The place block's toggle title, or none while no store has more rows than the folded count. */
export function placeToggle(place: { longest: number; showAll: string; showLess: string }, all: boolean): string | undefined {
  if (place.longest <= placesFolded) return undefined;
  return all ? place.showLess : place.showAll;
}

/** The request of a competitor column's toggle: only the way "more" unfolds. */
export function columnToggleMethod(way: string): 'onboardingShowMore' | 'onboardingShowLess' {
  return way === 'more' ? 'onboardingShowMore' : 'onboardingShowLess';
}

// The by-hand search sends as the app search does: the same text and Enter rules.
export { canSearch, asksSearch as isSearchEnter } from './stepRules';

/** The by-hand field's text and the last search text the server sent. */
export interface FieldText {
  text: string;
  seen: string;
}

/** The field follows a new search text from the server unless the user is typing in it. */
export function followRivalQuery(field: FieldText, incoming: string, focused: boolean): FieldText {
  if (incoming === field.seen) return field;
  return { text: focused ? field.text : incoming, seen: incoming };
}
