// The to-do view as the page reads it.

export interface Action { title: string; help: string; enabled?: boolean }
export interface Empty { title: string; lines: string[] }
export interface Elsewhere { store: string; count: number; title: string; help: string; glyph: number }
export interface Meter {
  legend: string; qualifier?: string; qualifierHelp?: string; value?: number; valueText?: string;
  reference?: number; referenceText?: string; absent?: string; note?: string; accessibility: string;
}
export interface Country { code: string; name: string; chosen: boolean; help: string }
export interface BetterCardView {
  id: string; phrase: string; countries: Country[];
  shown: { country: string; popularity: Meter; difficulty: Meter; rank: { legend: string; rank?: number; text: string; note: string }; why: string };
  tracked: boolean; track: Action; trackedTitle: string; notNow: Action;
}
export interface WeekDay { text: string; hue: string; gap: boolean; help: string }
export interface Line { countries: string[]; names: string[]; countryNames: string; text: string; week?: WeekDay[] }
export type Track = { kind: 'available'; action: Action } | { kind: 'working'; title: string } | { kind: 'done'; title: string };
export interface Row {
  id: string; glyph: number; hue: string; legendHue: string; legend: string;
  chips: { code: string; name: string }[]; more?: string; moreHelp?: string;
  title: string; summary: string; expanded: boolean; prepare?: Action;
  evidenceLegend: string; evidence: Line[]; showAll: string; showLess: string;
  editLegend: string; edit: Line[]; track?: Track; keyword?: Action; keywordPhrase?: number;
  localWords?: Action; notNow: Action; toggle: string;
}
export interface ToDoPage {
  appID?: number; headline: string; count: number; intro: string; order?: string; waiting?: string;
  problem?: string; loading: boolean; elsewhere: Elsewhere[];
  better?: { title: string; detail: string; cards: BetterCardView[]; empty?: Empty };
  changes: { title: string; detail?: string; rows: Row[]; empty?: Empty; showMore?: string };
  hidden?: { text: string; showAgain: string };
  notice?: { id: string; appID?: number; text: string; undo: string; serial: number };
}
export interface ToDoView {
  page: ToDoPage; working: string;
  glyphs: { check: number; caretRight: number; hourglass: number; eyeSlash: number; question: number };
}
