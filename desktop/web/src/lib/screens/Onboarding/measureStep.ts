// The server's view of the measure step, as the page reads it.
import type { GridCell } from '../Keywords/types';
import type { Heading } from './types';

export interface SummaryRow {
  label: string;
  /** "app", "figure" or another word for a plain text */
  kind: string;
  text: string;
  stores?: string;
  storeMarks?: { title: string; glyph: number }[];
  icon?: { store: string; storeID: string };
}

export interface FirstResult {
  id: string;
  phrase: string;
  flag: string;
  store: string;
  place: string;
  cell: GridCell;
}

export interface Measuring {
  title: string;
  phase: string;
  /** share of the first pass done, from 0 */
  fraction: number;
  firstSearches?: string;
  results: FirstResult[];
  firstPassDone?: string;
  stalled?: string;
}

export interface MeasureStepView {
  heading: Heading;
  summaryTitle: string;
  rows: SummaryRow[];
  whatHappens?: { title: string; refused?: string; lines: string[] };
  measuring?: Measuring;
  connect?: { title: string; note: string };
  localWords?: { title: string; note: string; cost: string; find: string; translate: number };
  glyphs: { pauseCircle: number; wifiX: number; link: number };
}
