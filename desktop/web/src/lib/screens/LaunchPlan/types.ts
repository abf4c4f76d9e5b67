// The launch-plan page's view as the server answers it.
export interface Meter { value: number; fraction: number; figure: string; word?: string; help: string; hue: string }
export interface BriefCount { length: number; count: string; over: boolean; changed: boolean }
export interface Outcome { text: string; succeeded: boolean }
export interface StepLine {
  kind: number; number: number; title: string; detail: string; state: 'done' | 'partly' | 'toDo' | string;
  stateWord: string; action: 'edit' | 'findMore' | 'writeListing' | 'linkIt' | string; actionTitle: string; primary: boolean;
}
export interface KeywordLine {
  id: number; keyword: string; country: string; popularity?: Meter; difficulty?: Meter;
  small: string; smallHelp?: string; smallIDs: string[]; smallKnown: boolean;
}
export interface Plan {
  appName: string; iconStore: string; iconStoreID: string; chip: string; header: string; eyebrow: string;
  done: string; doneCount: number; steps: StepLine[]; brief: string; briefCount: BriefCount; linked: boolean;
  keywordsTitle: string; keywordsNote: string;
  columns: { keyword: string; country: string; popularity: string; difficulty: string; itsTopTen: string };
  rows: KeywordLine[]; shownAtFirst: number; showAll: string; showLess: string; empty: string; notMeasuredYet: string;
  editor: { title: string; limit: number; cancel: string; save: string };
  link: { note: string; placeholder: string; button: string };
  glyphs: { magnifyingGlass: number };
}
export interface LaunchPlanView { plan?: Plan; problem?: string }
