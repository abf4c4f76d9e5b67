// The niche finder page's view as the server writes it; the map arrives laid out in pixels.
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

export interface NicheRect { x: number; y: number; width: number; height: number }
export interface NicheTick { value: number; position: number }
export interface NicheLegend { zone: string; title: string; note: string; frame: NicheRect; trailing: boolean; hue: string }
export interface NicheCallout { title: string; lines: string[]; x: number; y: number; width: number; height: number }
export interface NicheDot {
  id: number; term: string; x: number; y: number; radius: number; zone?: string; hue: string; callout?: NicheCallout;
}
export interface NicheLeader { fromX: number; fromY: number; toX: number; toY: number }
export interface NicheLabel { id: number; text: string; frame: NicheRect; leader?: NicheLeader }

export interface NicheMapView {
  title: string; note: string; width: number; height: number; plot: NicheRect; gridX: number[]; gridY: number[];
  xTicks: NicheTick[]; yTicks: NicheTick[]; openGround: NicheRect; crowded: NicheRect; legends: NicheLegend[];
  difficultyAxis: string; popularityAxis: string; dots: NicheDot[]; labels: NicheLabel[]; pending: number[];
  selected?: number; empty?: { text: string; x: number; y: number; width: number }; summary: string;
  summaryHint: string; running: boolean; hitSlop: number; openGroundNote?: string;
}

export interface NicheChip { term: string; popularity?: string; difficulty?: string; label: string }
export interface NicheIdeaRow {
  id: number; title: string; chips: NicheChip[]; why: string; phrases: string[]; label: string; planHelp: string;
  prefill?: NichePrefill;
}
export interface NicheIdeas {
  title: string; byline?: string; asking: boolean; skeletons: number; rows: NicheIdeaRow[]; lead?: string;
  arrival: number; ask?: { title: string; primary: boolean; enabled: boolean; note: string }; waiting?: string;
  problem?: string; planThisApp: string;
}

export interface NicheView {
  title: string; lead: string; controls: NicheControls; map: NicheMapView; openings: NicheOpenings;
  ideas?: NicheIdeas; glyphs: NicheGlyphs;
}

/** One entry of a picker list, answered by "nicheList". */
export interface NicheItem { id: string; text: string; indented: boolean }
