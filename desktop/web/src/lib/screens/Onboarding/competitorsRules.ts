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

// The by-hand search sends as the app search does: the same text, Enter and field rules.
export { canSearch, asksSearch as isSearchEnter, followQuery as followRivalQuery } from './stepRules';
