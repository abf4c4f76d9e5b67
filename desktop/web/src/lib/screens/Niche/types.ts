// The niche finder page's view as the server writes it (its map arrives once the server lays it out).
export interface NicheAction { title: string; enabled: boolean; help: string }

export interface NicheControls {
  label: string; store: string; appStore: string; googlePlay: string; googlePlayReason: string;
  googlePlayUnavailable: string; findKeywords: string; countryTitle: string;
  country: { code: string; text: string }; countryHelp: string; searchCountry: string; noCountry: string;
  categoryTitle: string; category: string; genre?: number; categoryHelp: string; noCategory: string;
  picking: boolean; read: NicheAction; lastReading?: string;
  progress?: { phase: string; count: string; fraction: number; stop: string };
  ending?: { text: string; hue: string; blocking: boolean };
}

export interface NicheTile { id: number; appID?: string; name: string; withinReach: boolean; empty: boolean; help: string }

export interface NicheRow {
  id: number; term: string; popularity: string; difficulty: string; withinReach: string; estimated: boolean;
  openGround: boolean; chosen: boolean; selected: boolean; label: string;
  detail?: { tiles: NicheTile[]; lines: string[] }; choose: string;
}

export interface NichePrefill { name: string; phrases: string[]; store: string; country?: string }

export interface NicheOpenings {
  title: string; note: string; rows: NicheRow[]; empty?: string; chosen: string; chosenCount: number;
  plan: NicheAction; prefill?: NichePrefill;
}

export interface NicheGlyphs {
  info: number; caretDown: number; check: number; warningCircle: number; listMagnifyingGlass: number;
  lightbulb: number; appStore: number; googlePlay: number;
}

export interface NicheView {
  title: string; lead: string; controls: NicheControls; openings: NicheOpenings; glyphs: NicheGlyphs;
}

/** One entry of a picker list, answered by "nicheList". */
export interface NicheItem { id: string; text: string; indented: boolean }
