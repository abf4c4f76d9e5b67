// The competitor keywords sheet's view, as the server answers "theirKeywords".

export interface Position { text: string; hue: string; numeral: boolean; glyph?: number; help?: string }
export interface Popularity { value: string; meter?: number; word?: string; help?: string }
export interface Difficulty { value: string; label: string; hue: string; help: string }

export interface Row {
  id: string; term: string; source: string; their: Position; yours: Position; popularity: Popularity;
  difficulty?: Difficulty; difficultyUnknown: string; tracked?: string; track: string; adding: boolean;
  addingWord: string; help: string;
}

export interface TheirKeywordsView {
  eyebrow: string; store: string; storeID: string; name: string; done: string; lead: string; country: string;
  countries: { code: string; flag: string; name: string }[]; countryEnabled: boolean; countryHelp: string;
  working?: string; start?: { title: string; enabled: boolean; help: string }; searchedToday?: { text: string; help: string };
  stop?: string; ending?: string; notice?: { text: string; succeeded: boolean };
  list?: { title: string; detail: string; showAll: string; showLess: string; empty?: string;
    columns: { title: string; help?: string }[]; rows: Row[] };
  nothingYet?: string; loading: boolean;
  glyphs: { magnifyingGlass: number; listMagnifyingGlass: number; check: number; checkCircle: number; plus: number;
    warningCircle: number; caretUpDown: number; question: number };
}

/** Rows drawn: the first 10 unless all are asked for. */
export const foldedRows = 10;
export function drawnRows<T>(rows: T[], all: boolean): T[] {
  return all ? rows : rows.slice(0, foldedRows);
}
