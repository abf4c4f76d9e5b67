// The server's view of the app step: the search, one column of answers per store, the user's mark.
import type { Heading } from './types';
import type { Country } from '../../look/countryFilter';

/** The country chooser's data, as the steps carry it. */
export interface Chooser {
  countries: Country[];
  finds: boolean;
  find: string;
  none: string;
  magnifyingGlass: number;
}

export interface AppRow {
  id: string;
  store: string;
  storeID: string;
  name: string;
  second: string;
  mine: boolean;
}

export type ColumnState = 'ghosts' | 'searching' | 'noAnswer' | 'rows';

export interface AppColumn {
  store: string;
  title: string;
  detail: string;
  state: ColumnState;
  answering?: string;
  problemTitle?: string;
  problemDetail?: string;
  rows: AppRow[];
  nothing?: string;
  corrected?: string;
}

export interface AppStepView {
  heading: Heading;
  query: string;
  placeholder: string;
  country: string;
  countryLabel: string;
  countryHelp: string;
  chooser: Chooser;
  search: string;
  busy: boolean;
  columns: AppColumn[];
  notListed?: string;
  myApp: string;
  myAppHelp: string;
  glyphs: { magnifyingGlass: number; caretUpDown: number; wifiX: number; corrected: number; check: number };
}
