// The one-country market view as the page reads it.
import type { Difficulty, GridCell } from '../Keywords/types';

export interface MarketView {
  key: string; eyebrow: string; flag: string; country: string; top10: string; total: string; inTop10: string;
  gauges: { value: number; label: string; hue: string; faded: boolean; help: string }[]; bands: number[];
  fiche?: { title: string; readOn: string; lines: { label: string; runs: { text: string; lit: boolean }[]; count: string; over: boolean; help: string }[]; missing?: string; missingHelp?: string; absent?: string };
  tableTitle: string; tableDetail: string; headings: string[]; store: string;
  rows: { phraseID: number; phrase: string; meaning?: string; place?: string; placeHue?: string; rank: GridCell; delta?: number; deltaHelp?: string; difficulty?: Difficulty; difficultyMissing: string; top: { storeID: string; name: string; mine: boolean }[] }[];
  caretRight: number; caretUp: number; caretDown: number;
}
