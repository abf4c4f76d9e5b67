// The proposer page's view as the server writes it (ProposerPresenter).
export type Note = { text: string; help: string };
export type Piece = { text: string; added: boolean };
export type Freeze = { title: string; frozen: boolean; help: string };
export type Field = {
  slot: string; label: string; freeze?: Freeze; count?: string; over: boolean; countHelp?: string;
  text?: Piece[]; unknown?: string; fill: number; removedLabel?: string; removed?: string; moves: string[];
};
export type Chip = { word: string; place: string; placeIsWord: boolean; ranked: boolean; detail?: string; struck: boolean; help: string };
export type Column = { title: string; detail: string; fields: Field[]; draft?: Note; chipsTitle: string; chips: Chip[]; chipsNote?: string };
export type Tab = { index: number; flag: string; countries: string; locale: string; selected: boolean };
export type Finding = { message: string; severity: 'blocking' | 'warning' | 'advice' };
export type Why = { title: string; detail: string; lines: string[]; fine?: string; findings: Finding[]; customPages?: string; footnote: string };
export type Ask = { title: string; intro: string; quota?: string; waiting?: string; propose: string; enabled: boolean; help: string };
export type Footer = {
  another: string; anotherEnabled: boolean; help: string; waiting?: string; cost?: Note; note: string;
  prepare: string; working?: string; prepareEnabled: boolean; prepareHelp: string;
};
export type Change = { label: string; before: string; beforeEmpty: boolean; after: string };
export type Sheet = {
  question: string; detail: string; nowColumn: string; proposedColumn: string; changes: Change[];
  note: string; cancel: string; prepare: string;
};
export type Stale = { text: string; again: string; enabled: boolean; help: string };
export type Glyphs = {
  lock: number; lockOpen: number; arrowsClockwise: number; checkCircle: number; warningCircle: number;
  xCircle: number; warning: number; info: number;
};
export type DraftTab = { index: number; country: string; code: string; written: boolean; selected: boolean };
export type BriefCount = { length: number; count: string; over: boolean; changed: boolean };
export type DraftField = {
  id: string; label: string; countText: string; countHelp: string; over: boolean; fraction: number; pieces: Piece[];
  isDescription: boolean; long: boolean;
};
export type DraftAsk = { title: string; needsBrief?: string; writeIt: string; enabled: boolean; help: string; waiting?: string; quota?: string };
export type Fit = { text: string; cut: boolean };
export type Preview = {
  apple: boolean; query: string; first: Fit; second: Fit; note?: string; newWord: string; get: string;
  iconStore?: string; iconStoreID?: string; appName: string; phoneWidth: number; margin: number; icon: number;
  gap: number; button: number; textWidth: number;
};
export type DraftTarget = { id: number; keyword: string; popularity?: string; difficulty?: string };
export type Draft = {
  title: string; chip?: string; intro: string; tabs: DraftTab[]; writtenHelp: string; notWritten: string;
  briefTitle: string; brief: string; briefCount: BriefCount; save: string; aimsAt: string; targets?: DraftTarget[]; aimsAtNote: string;
  proposalTitle: string; checkedByCode: string; stale?: string; fields?: DraftField[];
  checks?: { passed: boolean; text: string }[]; ask?: DraftAsk; failure?: string; loading: boolean;
  wholeDescription: string; showLess: string; howItShows: string; preview?: Preview;
  copyAll: string; export: string; writeAgain: string; prepare: string; hasProposal: boolean; canAsk: boolean;
  writeAgainHelp: string; prepareHelp: string; waiting?: string; footnote?: string;
  glyphs: { check: number; x: number; magnifyingGlass: number; arrowsClockwise: number };
};
export type ProposerView = {
  eyebrow: string; title: string; intro: string; tabs: Tab[]; sharedNote?: string; alsoShown?: Note;
  message?: string; loading: boolean; failure?: string; stale?: Stale; live?: Column; proposal?: Column;
  why?: Why; ask?: Ask; footer?: Footer; outcome?: { text: string; succeeded: boolean }; preparedOn?: string;
  sheet?: Sheet; draft?: Draft; glyphs: Glyphs;
};
