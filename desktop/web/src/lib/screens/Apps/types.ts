// The server's view of the apps page and of its developer-catalogue sheet, field for field.
import type { Chooser } from '../Onboarding/appStep';
import type { Choice } from '../../controls/listbox';

export interface Outcome {
  text: string;
  succeeded: boolean;
}

export interface Confirm {
  question: string;
  message: string;
  confirm: string;
  cancel: string;
}

export interface ResultRow {
  id: string;
  store: string;
  storeID: string;
  name: string;
  detail: string;
  here: boolean;
  adding: boolean;
  enabled: boolean;
}

export interface ResultColumn {
  store: string;
  title: string;
  answering?: string;
  note?: string;
  /** The name of the `glyphs` member drawn beside the note. */
  noteGlyph?: string;
  rows: ResultRow[];
  corrected?: string;
}

export interface Results {
  searchedIn: string;
  country: { code: string; flag: string; name: string };
  chooser: Chooser;
  columns: ResultColumn[];
  add: string;
  tracked: string;
  adding: string;
}

export interface AddBlock {
  title: string;
  placeholder: string;
  shortName: string;
  itsMine: string;
  button: string;
  working?: string;
  message?: Outcome;
  results?: Results;
}

export interface AstroPreview {
  file: string;
  apps?: string;
  summary: string;
  more?: string;
  notes: string[];
  skipped?: string;
  importTitle: string;
  importEnabled: boolean;
  cancel: string;
}

export interface AstroBlock {
  title: string;
  lead: string;
  choose: string;
  reading: string;
  busy: boolean;
  preview?: AstroPreview;
  outcome?: Outcome;
  fileGlyph: number;
  downloadGlyph: number;
}

export interface NotOutBlock {
  title: string;
  note: string;
  name: string;
  storeLabel: string;
  stores: Choice[];
  storeID: string;
  storeIDHelp: string;
  itsMine: string;
  add: string;
  busy: boolean;
  message?: Outcome;
}

export interface TrackedLink {
  placeholder: string;
  title: string;
  busy: boolean;
  enabled: boolean;
  help: string;
}

export interface TrackedTwin {
  store: string;
  title: string;
  busy: boolean;
  enabled: boolean;
}

export interface TrackedRow {
  id: number;
  store: string;
  storeGlyph: number;
  name: string;
  notOut?: string;
  detail: string;
  message?: Outcome;
  link?: TrackedLink;
  twins: TrackedTwin[];
  remove: string;
  removing?: string;
}

export interface TrackedBlock {
  title: string;
  rows: TrackedRow[];
  removing?: Confirm;
}

export interface TrackBlock {
  title: string;
  choose: string;
  apps: Choice[];
  meaning: string;
  country: string;
  language: string;
  word: string;
  button: string;
  busy: boolean;
  message?: Outcome;
  note: string;
}

export interface CatalogueApp {
  id: string;
  store: string;
  storeID: string;
  name: string;
  /** The picture's address as the catalogue gives it; never drawn: the row's picture comes from the icon cache. */
  icon?: string;
  notOut?: string;
  detail: string;
  here: boolean;
  ticked: boolean;
}

export interface CatalogueList {
  index: number;
  store: string;
  title: string;
  selectAll: string;
  selectNone: string;
  source: string;
  partial?: string;
  partialAmber: boolean;
  apps: CatalogueApp[];
}

export interface Catalogue {
  title: string;
  note: string;
  filterPlaceholder: string;
  filter: string;
  state: 'reading' | 'nothing' | 'read';
  reading: string;
  nothing: string;
  lists: CatalogueList[];
  outcome?: Outcome;
  cancel: string;
  add: string;
  canAdd: boolean;
  working: boolean;
  tracked: string;
  /** Grows when pictures reach the server's icon cache: the rows' icon tiles then ask again. */
  iconsVersion: number;
  glyphs: { magnifyingGlass: number; info: number; square: number; checkSquare: number; appStore: number; googlePlay: number };
}

export interface AppsGlyphs {
  appStore: number;
  googlePlay: number;
  wifiX: number;
  magnifyingGlass: number;
  caretDown: number;
  checkCircle: number;
  warningCircle: number;
  stack: number;
  check: number;
}

export interface AppsView {
  title: string;
  catalogueOpen: string;
  catalogueHelp: string;
  catalogue?: Catalogue;
  add: AddBlock;
  astro: AstroBlock;
  notOut: NotOutBlock;
  tracked: TrackedBlock;
  track: TrackBlock;
  glyphs: AppsGlyphs;
}
