// The overview view as the page reads it (JSON keys of the server's answer).
import type { Trace } from './page';
import type { Needle } from './scale';
import type { Column } from './topTen';
import type { Point, Bar } from './rating';

export interface Line { text: string; hue: string; glyph?: number; bold: boolean; medium: boolean }
export interface Change { text: string; hue: string; glyph?: number; help?: string; figure: boolean }
export interface CountryMenu { label: string; help: string; all: string; chosen?: string; choices: { code: string; title: string }[]; glyph: number; caret: number }
export type XY = { x: number; y: number };

export interface ScaleLayout {
  needles: Needle[]; ticks: { x: number; label?: string }[]; band: number; unrankedCount: number; unrankedTitle: string;
  unrankedLines: string[]; unrankedAll: string[]; segments: { segment: string; title: string; count: number; hue: string; help: string }[]; summary: string;
}
export interface Scale { title: string; scope: string; menu?: CountryMenu; empty?: string; emptyGlyph: number; layout?: ScaleLayout; country?: string; topTen: string; logarithmic: string }

export interface Daily {
  title: string; topTenLine: string; topThreeLine: string; spans: { days: number; title: string; chosen: boolean }[];
  spanHelp: string; average: string; averageLabel: string; averageHelp: string; change: Line; noneRanked?: string;
  layout: { span: number; columns: Column[]; top: number; ticks: number[]; dates: { x: number; text: string; anchor: string }[];
    events: { id: string; day: string; x: number; hue: string; label: string }[]; summary: string; since?: string };
  readings: string[][]; left?: string; right?: string;
}

export interface Rating {
  title: string; scope: string; outOfFive: string; points: Point[]; newRatings: string; empty?: string; emptyGlyph: number; opens: boolean;
  layout?: { value: string; move?: { text: string; hue: string }; competitorLegend?: string; keptSince?: string; place: string;
    low: number; high: number; lowLabel: string; highLabel: string; line: XY[][]; competitor: XY[][]; bars: Bar[]; summary: string };
}

export interface CategoryChart { country: string; rank?: string; top: boolean; change?: Line; delta?: number; deltaHelp?: string; note?: string; noteHelp?: string; trace?: Trace }
export interface Category {
  title: string; help: string; scope?: string; showAll?: string; showLess: string; quiet?: Line; quietHelp?: string;
  layout?: { title: string; scope: string; rank?: number; move?: { text: string; hue: string }; best: number; worst: number; line: XY[][]; gaps: number[][]; summary: string };
  rank?: string; suffix?: string; hatched?: string; lastDays: string; mainChart: string; grossingChart: string;
  rows: { country: string; main?: CategoryChart; grossing?: CategoryChart }[];
}

export interface WatchItem { id: string; glyph: number; hue: string; title: string; detail: string; phraseID?: number; nameWatch?: string; isNew: boolean; runs: { text: string; strong: boolean }[] }
export interface Watch { title: string; count: string; limit: number; showAll: string; showLess: string; new: string; opensItsPage: string; items: WatchItem[] }
export interface Steps { title: string; detail?: string; seeAll?: string; empty?: string; emptyGlyph: number; rows: { id: string; glyph: number; legend: string; title: string }[] }
export interface Move { phraseID: number; flag: string; phrase: string; country: string; trace?: Trace; move: string; change: Change }
export interface Moves { title: string; detail: string; rows: Move[]; empty?: string; emptyGlyph: number }
export interface Rival {
  storeID: string; store: string; name: string; rating?: string; stars?: string; reviews?: string; ahead: string; aheadLabel: string;
  help: string; page: string; following: boolean; adding: boolean; waiting: boolean;
}
export interface Rivals {
  title: string; detail?: string; showAll?: string; showLess: string; shown: number; cards: Rival[]; empty?: Line; emptyDetail?: string;
  follow: string; following: string; adding: string; followingHelp: string; followHelps: Record<string, string>; plus: number; check: number;
}
export interface Countries { title: string; detail: string; rows: { country: string; flag: string; name: string; bands: number[]; top10: number; total: number; help: string }[] }
export interface Setup {
  appKey: string; title: string; progress: string; fraction: number; hide: string; hideHelp: string; done: string[];
  left: { title: string; detail: string; action?: string; way?: string }[]; check: number; circle: number;
}

export interface OverviewView {
  appID?: number; motion: { sweep: boolean; atOnce: boolean };
  header: {
    store: string; storeID: string; name: string; subtitle: string;
    figure?: { title: string; help: string; value: string; detail: string; hue: string };
    pill: { glyph: number; hue: string; text: string; help?: string };
    stores: { store: string; title: string; glyph: number; chosen: boolean; available: boolean; help?: string }[];
    notOut?: Line; headline?: string;
  };
  scale: Scale; daily?: Daily; rating?: Rating; category?: Category; watch?: Watch; steps: Steps; ups: Moves; downs: Moves;
  rivals: Rivals; countries?: Countries; setup?: Setup; seeAll: string;
  arrowRight: number; caretRight: number; caretDown: number; caretUp: number; question: number;
}
