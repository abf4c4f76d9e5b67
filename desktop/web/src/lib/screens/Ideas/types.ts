// The ideas page's view as the server answers it.
import type { GridCell as Cell } from '../Keywords/types';

export interface Popularity { value: string; meter?: number; word?: string; help?: string }
export interface Difficulty { value: string; label: string; hue: string; help: string }
export interface Position { text: string; hue: string; numeral: boolean; help?: string }

export interface IdeaRow {
  id: string; text: string; tracked?: string; popularity: Popularity; estimating?: string;
  check: 'open' | 'measuring' | 'checked' | 'unavailable' | string; measuring?: string;
  rank?: Cell; difficulty?: Difficulty; noDifficulty?: string; words?: string;
  measure: string; measureEnabled: boolean; measureHelp: string;
  trackedTitle?: string; track: string; adding: boolean; help: string;
}

export interface MeasureAll { title: string; working?: string; enabled: boolean; help: string; stop?: string }

export interface Found {
  title: string; positionsFor?: string; count: string; measureAll?: MeasureAll;
  keyword: string; popularity: string; popularityHelp: string; position: string; positionHelp: string;
  nothing?: string; rows: IdeaRow[];
}

export interface IdeasView {
  eyebrow: string; title: string; intro: string;
  theirKeywords?: { title: string; help: string; items: { storeID: string; name: string }[]; binoculars: number; caretDown: number };
  seed: string; placeholder: string; country: string;
  countries: { code: string; flag: string; name: string }[];
  countryHelp: string; search: string; searching: string; adding: string;
  state: 'idle' | 'searching' | 'unavailable' | 'found' | string;
  hint?: { text: string; connect: string };
  answering?: string; noAnswer?: string; tryAgain?: string; found?: Found;
  glyphs: { magnifyingGlass: number; wifiX: number; listMagnifyingGlass: number; check: number; plus: number; chart: number; caretUpDown: number; question: number };
}
