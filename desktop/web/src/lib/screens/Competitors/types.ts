// The competitors page's view and the history sheet, as the server answers them.

export interface Button { title: string; help: string }

export interface Actions {
  working?: string; stop?: string; top?: Button; topDone?: string; all?: Button; allDone?: string;
}

export interface Change {
  id: string; storeID: string; store: string; name: string; field: string;
  countries: string[]; countryNames: string[]; more?: string; moreHelp?: string; day: string;
  before?: string; after?: string; without?: string; help: string;
}

export interface History { storeID: string; store: string; name: string; count: string; help: string }

export interface Changes {
  title: string; detail?: string; showAll?: string; showLess: string; shown: number;
  empty?: string; emptyGlyph?: number; rows: Change[]; byApp: string; histories: History[];
  historiesShowAll?: string; appsShown: number;
}

export interface Found {
  storeID: string; store: string; name: string; rating?: string; ratingChange?: string; ratingHue?: string;
  ratingHelp?: string; why: string; best: string; following: boolean; adding: boolean; waiting: boolean;
  followHelp: string; theirKeywordsHelp: string;
}

export interface CompetitorsView {
  eyebrow: string; title: string; lead: string; actions?: Actions; changes?: Changes;
  empty?: string; emptyGlyph?: number; listTitle?: string; showAll?: string; showLess: string; shown: number;
  showMore?: string; found: Found[]; notInTheList: string; addByLink: string; follow: string; following: string;
  adding: string; followingHelp: string; theirKeywords: string;
  glyphs: { check: number; plus: number; binoculars: number; caretRight: number };
}

export interface HistorySheet {
  storeID: string; store: string; name: string; eyebrow: string; done: string; reading: string;
  empty?: string; emptyGlyph: number; days: { label: string; changes: Change[] }[];
}
