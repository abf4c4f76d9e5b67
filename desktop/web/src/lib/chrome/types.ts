import type { SwitcherEntry } from './switcher';

/** A page row of the sidebar; the count and the badge only where the row has them. */
export interface Row {
  item: string;
  title: string;
  glyph: number;
  chosen: boolean;
  count?: number;
  badge?: number;
  help?: string;
}

export interface Segment {
  store: string;
  title: string;
  glyph: number;
  chosen: boolean;
  available: boolean;
  help?: string;
}

export interface Switcher { name?: string; addApp: string; iconStore?: string; iconStoreID?: string; stage?: string; help?: string; caret: number }

export interface Popover {
  yourApps: string; mine: SwitcherEntry[]; recentTitle: string; recent: SwitcherEntry[]; seeAll?: string; seeAllHelp?: string;
  searchPrompt: string; clearSearch: string; searchGlyph: number; clearGlyph: number; seeAllGlyph: number;
  addApp: { title: string; glyph: number }; planApp: { title: string; glyph: number }; help?: string; notOutChip: string; inTopTen: string;
}

export interface Appearance { value: string; label: string; glyph: number }

export interface SidebarView {
  switcher: Switcher;
  popover: Popover;
  rows: Row[];
  improve: string;
  improveRows: Row[];
  note?: string;
  newApp: string;
  newAppRows: Row[];
  bottomRows: Row[];
  reportBug: Row;
  appearanceLabel: string;
  appearance: Appearance[];
}

export interface ExportMenu {
  title: string; help: string; glyph: number; copy: string; copyGlyph: number; save: string; saveGlyph: number; indicator: number;
}

export interface MeasureButton { title: string; help: string; glyph: number; measuring: boolean; enabled: boolean }

export interface ToolbarView {
  back?: { title: string; glyph: number };
  stores: Segment[];
  export?: ExportMenu;
  measure: MeasureButton;
}
