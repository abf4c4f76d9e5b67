// The server's view of the competitors step, as the page reads it.
import type { Heading } from './types';

export interface PlaceRow {
  keyword: string;
  /** "ranked", "corrected" or another word */
  kind: string;
  text: string;
  flag?: string;
  top: boolean;
}

export interface Standing {
  store: string;
  title: string;
  logo: number;
  searched: string;
  name?: { text: string; found: boolean };
  figures: { value: string; label: string }[];
  places: PlaceRow[];
}

export interface Place {
  title: string;
  detail: string;
  showAll: string;
  showLess: string;
  longest: number;
  stores: Standing[];
  corrected?: string;
  note: string;
}

export interface CompetitorRow {
  id: string;
  store: string;
  storeID: string;
  name: string;
  rating?: string;
  following: boolean;
  enabled: boolean;
  why: string;
  lead?: string;
}

export interface CompetitorColumn {
  store: string;
  title: string;
  detail: string;
  toggle?: { way: string; title: string; help?: string };
  /** "rows", "searching", "noAnswer" or another word */
  state: string;
  rows: CompetitorRow[];
  message?: string;
  messageTitle?: string;
  stillSearching?: string;
  cap?: string;
}

export interface FoundApp {
  id: string;
  store: string;
  storeID: string;
  name: string;
  second: string;
  following: boolean;
  enabled: boolean;
}

export interface Found {
  store: string;
  title: string;
  noAnswer?: string;
  tryAgain?: string;
  message?: string;
  apps: FoundApp[];
}

export interface CompetitorsStepView {
  heading: Heading;
  place?: Place;
  columns: CompetitorColumn[];
  notListed: string;
  rivalQuery: string;
  rivalPlaceholder: string;
  search: string;
  busy: boolean;
  rivalMessage?: string;
  rivalAnswering?: string;
  found?: Found[];
  follow: string;
  following: string;
  followHelp: string;
  glyphs: { corrected: number; checkCircle: number; warning: number; wifiX: number; magnifyingGlass: number; check: number };
}
