// The keyword table view as the page reads it.
import type { Change } from '../Overview/types';

export interface GridCell { phraseID: number; kind: string; text: string; hue: string; pale: boolean; help: string }
export interface Difficulty { value: string; label: string; hue: string; help: string }

export interface KeywordsView {
  eyebrow: string; title: string; lead: string; findAndAdd: string; empty?: string;
  tabs: { filter: string; title: string; chosen: boolean }[];
  countries?: { label: string; all: string; items: { code: string; label: string }[]; chosen?: string };
  query: string; searchPrompt: string; layouts: boolean; asList: string; byCountry: string;
  tags?: { all: string; allHelp: string; filterHelp: string; items: string[]; chosen?: string; folded: number; showAll: string; showLess: string };
  hint?: { text: string; connect: string };
  headings: { column: string; title: string; help?: string; sorted: boolean; ascending: boolean; sortHelp: string }[];
  rows: {
    phraseID: number; keyword: string; note?: string; flag: string; country: string;
    position: { text: string; hue: string; numeral: boolean; glyph?: number; help?: string };
    change: Change; best: string; difficulty?: Difficulty;
    popularity: { value: string; meter?: number; word?: string; help?: string };
  }[];
  /** When a span of the rows was asked: where the rows given stand among all `rowCount` of them. */
  rowsFrom?: number;
  rowCount?: number;
  grid?: {
      title: string; detail: string; keyword: string; columns: {code: string; name: string}[];
      rows: {conceptID: number; concept: string; locals?: string; cells: (GridCell | null)[]}[];
      rowsFrom?: number;
      rowCount?: number; legend: {
          notTracked: string; notInFirst: string; cap: string; corrects: string; provisional: string;
          noMeasure: string;
          notTrackedHelp: string
      };
  };
  noneInFilter?: string; measuredHow: string; difficultyUnknown: string;
  glyphs: Record<'find' | 'empty' | 'search' | 'globe' | 'caretDown' | 'caretUp' | 'caretRight' | 'question' | 'note' | 'tag' | 'check' | 'rows' | 'grid' | 'chart' | 'corrected', number>;
}
