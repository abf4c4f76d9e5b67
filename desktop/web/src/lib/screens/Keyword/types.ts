// The keyword detail view as the page reads it.
import type { ChartView } from './rankChart';

export interface Part { text: string; hue: string; style: string; size: number; weight: number; glyph?: number }

export interface Notes {
  concept: number; title: string; help: string; shared: string; placeholder: string; note: string; busy: boolean; failure?: string;
  save: string; saving: string; cancel: string; saved: string; tagsTitle: string; tags: string[]; removeHelps: string[];
  addTag: string; add: string; adding: string; yourTags: string; others: string[]; addThis: string[];
  glyphs: { tag: number; x: number; plus: number; check: number; warning: number; question: number };
}

export interface KeywordView {
  phraseID: number; eyebrow: string; periods: { days: number; title: string; chosen: boolean }[]; title: string;
  meaning?: string; provisional?: string; localWord?: { text: string; find?: string; focus: string; translate: number };
  reading: { text: string; suffix?: string; size: number; hue: string; state: boolean; help?: string };
  dials: { label: string; parts: Part[]; help?: string }[];
  chartTitle: string; chartDetail: string; chart: ChartView;
  topTitle: string; topDetail: string; oneSearch?: string; topEmpty?: string;
  top: { rank: number; storeID: string; store: string; name: string; detail?: string; mine: boolean; new?: string; delta?: number; deltaHelp?: string }[];
  experiment: { title: string; replaces?: string; tiles: { value: string; label: string; hue: string }[]; note?: string };
  provenanceTitle: Part[]; provenance: string[]; notes: Notes; footnote: string; caretUp: number; caretDown: number;
}
