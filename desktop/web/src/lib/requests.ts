// The page's request map: every method quorvel-server serves, with the parameters it reads and
// what it answers. `call` and `send` (server.ts) are typed by it, so that a misspelt method or a
// parameter of the wrong name or type fails the type check. The request contract
// (scripts/request-contract.mjs) holds it to the server's own list, written from its request tables
// (tests/web/fixtures/requests.json), both ways: the names, the parameters (one the server does
// without is optional here, and may be sent as null, which the server reads as absent), and the
// answers: Done for a method that answers done, a view's slot for one that answers a view, and for
// any other the page's type of the server's record, by its name in `Records`. One method a line, or
// its parameters and answer indented under it: the browser tests' stand-ins read the names from here.
import type { SearchAnswer } from './chrome/switcher';
import type { BriefCount, Outcome } from './screens/LaunchPlan/types';
import type { HistorySheet } from './screens/Competitors/types';
import type { NicheItem } from './screens/Niche/types';
import type { Slots } from './views';

/** No parameters. */
export type None = Record<string, never>;
/** The answer of a method that acts: {"done": true}, or else the failure. */
export interface Done { done: true }
/** Whether a note or a tag was stored. */
export interface Saved { saved: boolean }
/** The program's name and version, and the interface's language. */
export interface Hello { name: string; version: string; language: 'en' | 'fr' }
/**
 * The answer line of a view whose text is the one the server last sent whole for that method:
 * `same` is that earlier answer's id, whose result the bridge holds and takes for this one.
 */
export interface SameAnswer { id: number; same: number }
/** One app's icon as a data address (none without an icon file), and the version of the icon files. */
export interface Icon { url?: string; version: number }

/**
 * The page's type of each record a method answers, by the record's name in the server's list (its
 * C++ name within the namespace). The request contract reads a record the list names through this
 * map, "?" after it as the type or null and "[]" as a list of it; every name here is one the list
 * names.
 */
export interface Records {
  BriefCount: BriefCount;
  'CompetitorsPresenter::HistorySheet': HistorySheet;
  Hello: Hello;
  IconAnswer: Icon;
  'NichePresenter::Item': NicheItem;
  Saved: Saved;
  'SidebarPresenter::Found': SearchAnswer;
  ViewOutcome: Outcome;
}

export interface Requests {
  addByLink: { params: None; answer: Done };
  adsCopyPublicKey: { params: None; answer: Done };
  adsDelete: { params: None; answer: Done };
  adsKeyPair: { params: None; answer: Done };
  adsSave: { params: { clientID?: string; keyID?: string; privateKey?: string; teamID?: string }; answer: Done };
  alertsAct: { params: { action?: string; on?: boolean; text?: string; topic?: string }; answer: Done };
  apps: { params: None; answer: Slots['apps'] };
  appsAdd: { params: { isMine?: boolean; label?: string; text?: string }; answer: Done };
  appsAddFound: { params: { id: string; isMine?: boolean; label?: string }; answer: Done };
  appsDraft: { params: { isMine?: boolean; name?: string; store: string; storeID?: string }; answer: Done };
  appsLink: { params: { id: number; text?: string }; answer: Done };
  appsRemove: { params: { id: number }; answer: Done };
  appsRemoveCancel: { params: None; answer: Done };
  appsRemoveConfirm: { params: None; answer: Done };
  appsSearchCountry: { params: { country: string; text?: string }; answer: Done };
  appsText: { params: { text?: string }; answer: Done };
  appsTrack: {
    params: { appID: number; concept?: string; country?: string; language?: string; phrase?: string };
    answer: Done;
  };
  appsTwin: { params: { id: number; store: string }; answer: Done };
  archiveRead: { params: None; answer: Done };
  archiveStop: { params: None; answer: Done };
  ascAdding: { params: { on?: boolean }; answer: Done };
  ascRemove: { params: { name: string }; answer: Done };
  ascRemoveCancel: { params: None; answer: Done };
  ascRemoveConfirm: { params: None; answer: Done };
  ascSave: { params: { issuerID?: string; keyID?: string; keyPath: string }; answer: Done };
  ascTest: { params: { name: string }; answer: Done };
  astroCancel: { params: None; answer: Done };
  astroImport: { params: None; answer: Done };
  astroRead: { params: { name?: string; text: string }; answer: Done };
  back: { params: None; answer: Done };
  backupSet: { params: { on: boolean }; answer: Done };
  briefCount: { params: { text?: string }; answer: BriefCount };
  bucketSave: { params: { bucket?: string }; answer: Done };
  catalogueAdd: { params: None; answer: Done };
  catalogueCancel: { params: None; answer: Done };
  catalogueChoose: { params: { all?: boolean; index: number }; answer: Done };
  catalogueFilter: { params: { text?: string }; answer: Done };
  catalogueOpen: { params: None; answer: Done };
  catalogueToggle: { params: { id: string }; answer: Done };
  competitors: { params: None; answer: Slots['competitors'] };
  copyListing: { params: None; answer: Done };
  copyTable: { params: None; answer: Done };
  copyText: { params: { text: string }; answer: Done };
  dismissFailure: { params: None; answer: Done };
  dismissNameWatch: { params: None; answer: Done };
  download: { params: None; answer: Done };
  exportHistory: { params: { path: string }; answer: Done };
  exportName: { params: None; answer: string | null };
  exportTable: { params: { path: string }; answer: Done };
  followAll: { params: { which?: string }; answer: Done };
  followFound: { params: { storeID: string }; answer: Done };
  followNameWatch: { params: None; answer: Done };
  followRival: { params: { storeID: string }; answer: Done };
  guide: { params: { service?: string }; answer: Done };
  hello: { params: None; answer: Hello };
  hookRemove: { params: None; answer: Done };
  hookSave: { params: { text?: string }; answer: Done };
  hookTest: { params: None; answer: Done };
  icon: { params: { store: string; storeID: string }; answer: Icon };
  ideaMeasure: { params: { id: string }; answer: Done };
  ideaTrack: { params: { id: string }; answer: Done };
  ideas: { params: None; answer: Slots['ideas'] };
  ideasCountry: { params: { country: string }; answer: Done };
  ideasMeasureAll: { params: None; answer: Done };
  ideasSearch: { params: { country?: string; seed: string }; answer: Done };
  ideasStop: { params: None; answer: Done };
  keyword: { params: None; answer: Slots['keyword'] };
  keywordDays: { params: { days: number }; answer: Done };
  keywords: {
    params: { gridFrom?: number; gridTo?: number; rowsFrom?: number; rowsTo?: number };
    answer: Slots['keywords'];
  };
  keywordsChoose: {
    params: { country?: string; filter?: string; gridFrom?: number; gridTo?: number; query?: string; rowsFrom?: number; rowsTo?: number; sort?: string; tag?: string };
    answer: Slots['keywords'];
  };
  launchPlan: { params: None; answer: Slots['launchPlan'] };
  launchPlanStep: { params: { action: string }; answer: Done };
  linkDraft: { params: { text: string }; answer: Outcome };
  localWords: { params: None; answer: Slots['localWords'] };
  localWordsAddOwn: { params: { row: string }; answer: Done };
  localWordsAsk: { params: None; answer: Done };
  localWordsClose: { params: None; answer: Done };
  localWordsDraft: { params: { row: string; text?: string }; answer: Done };
  localWordsExpand: { params: { group: string }; answer: Done };
  localWordsKeep: { params: { row: string }; answer: Done };
  localWordsOpen: { params: { focus?: string }; answer: Done };
  localWordsSelect: { params: { row: string; word?: string }; answer: Done };
  localWordsUse: { params: { row: string }; answer: Done };
  localWordsUseAll: { params: None; answer: Done };
  market: { params: None; answer: Slots['market'] };
  measureNow: { params: None; answer: Done };
  nameWatch: { params: None; answer: Slots['nameWatch'] };
  nextSteps: { params: None; answer: Slots['nextSteps'] };
  niche: { params: None; answer: Slots['niche'] };
  nicheChoose: { params: { country?: string; genre?: number }; answer: Done };
  nicheHover: { params: { inside?: boolean; order?: string }; answer: Slots['niche'] };
  nicheList: { params: { query?: string; which: string }; answer: NicheItem[] };
  nicheMap: { params: { width: number }; answer: Slots['niche'] };
  nicheMove: { params: { step: number }; answer: Done };
  nicheOpen: { params: { run: number }; answer: Done };
  nicheSelect: { params: { ordinal?: number | null }; answer: Done };
  nicheStart: { params: None; answer: Done };
  nicheStop: { params: None; answer: Done };
  nicheSuggest: { params: None; answer: Done };
  nicheToggle: { params: { ordinal: number }; answer: Done };
  noteSave: { params: { concept: number; text: string }; answer: Saved };
  notices: { params: None; answer: Slots['notices'] };
  onboarding: { params: None; answer: Slots['onboarding'] };
  onboardingAddAllCountries: { params: None; answer: Done };
  onboardingAddSuggested: { params: None; answer: Done };
  onboardingBack: { params: None; answer: Done };
  onboardingChooseForMe: { params: None; answer: Done };
  onboardingCountry: { params: { country: string; way?: string }; answer: Done };
  onboardingFollow: { params: { id: string; store: string }; answer: Done };
  onboardingKeepSuggested: { params: None; answer: Done };
  onboardingKeyword: { params: { id: string }; answer: Done };
  onboardingLater: { params: None; answer: Done };
  onboardingMine: { params: { id: string; store: string }; answer: Done };
  onboardingPrimary: { params: None; answer: Done };
  onboardingRivalSearch: { params: { query: string }; answer: Done };
  onboardingSearch: { params: { query: string }; answer: Done };
  onboardingSearchCountry: { params: { country: string }; answer: Done };
  onboardingShowLess: { params: { store: string }; answer: Done };
  onboardingShowMore: { params: { store: string }; answer: Done };
  open: { params: { item: string }; answer: Done };
  openApps: { params: None; answer: Done };
  openCountry: { params: { country: string }; answer: Done };
  openFigure: { params: { target: string }; answer: Done };
  openFolder: { params: { which?: string }; answer: Done };
  openKeyword: { params: { id: number }; answer: Done };
  openKeywords: { params: None; answer: Done };
  openLink: { params: { url: string }; answer: Done };
  openNameWatch: { params: { storeID: string }; answer: Done };
  openSegment: { params: { country?: string; segment: string }; answer: Done };
  openSteps: { params: None; answer: Done };
  overview: { params: None; answer: Slots['overview'] };
  overviewChoose: { params: { country?: string; span?: number }; answer: Slots['overview'] };
  planApp: { params: { country?: string; name?: string; phrases?: string | string[]; store?: string }; answer: Done };
  planCancel: { params: None; answer: Done };
  planCreate: { params: None; answer: Done };
  planEdit: {
    params: { brief?: string; keywords?: string; name?: string; store?: string; toggle?: string };
    answer: Done;
  };
  planSheet: { params: None; answer: Slots['planSheet'] };
  playDelete: { params: None; answer: Done };
  playSave: { params: { path: string }; answer: Done };
  proposer: { params: None; answer: Slots['proposer'] };
  proposerCancel: { params: None; answer: Done };
  proposerConfirm: { params: None; answer: Done };
  proposerFreeze: { params: { on: boolean; slot: string }; answer: Done };
  proposerLanguage: { params: { index: number }; answer: Done };
  proposerPrepare: { params: None; answer: Done };
  proposerPropose: { params: { again?: boolean }; answer: Done };
  reportBug: { params: None; answer: Done };
  retryProblems: { params: None; answer: Done };
  reviewCancel: { params: { id: string }; answer: Done };
  reviewCompose: { params: { id: string }; answer: Done };
  reviewDelete: { params: { id: string }; answer: Done };
  reviewDraft: { params: { id: string; text?: string }; answer: Done };
  reviewSend: { params: { id: string }; answer: Done };
  reviews: { params: None; answer: Slots['reviews'] };
  reviewsFilter: { params: { place?: string; stars?: number; unansweredOnly?: boolean }; answer: Done };
  reviewsRefresh: { params: None; answer: Done };
  rivalHistory: { params: { storeID: string }; answer: HistorySheet | null };
  root: { params: None; answer: Slots['root'] };
  saveBrief: { params: { text: string }; answer: Outcome };
  scheduleApply: { params: None; answer: Done };
  scheduleStep: { params: { hour?: number; minute?: number }; answer: Done };
  selectProduct: { params: { id: string }; answer: Done };
  setLanguage: { params: { choice: string }; answer: Done };
  setStore: { params: { store: string }; answer: Done };
  settings: { params: None; answer: Slots['settings'] };
  showApp: { params: { offset: number }; answer: Done };
  showIntroduction: { params: None; answer: Done };
  sidebar: { params: None; answer: Slots['sidebar'] };
  stepAct: { params: { action: string; country?: string; id?: string }; answer: Done };
  stepsStore: { params: { store: string }; answer: Done };
  stopFollow: { params: None; answer: Done };
  storeHistory: { params: None; answer: Slots['storeHistory'] };
  switcherSearch: { params: { query?: string }; answer: SearchAnswer };
  tagAdd: { params: { concept: number; tag: string }; answer: Saved };
  tagRemove: { params: { concept: number; tag: string }; answer: Done };
  theirKeywords: { params: None; answer: Slots['theirKeywords'] };
  theirKeywordsClose: { params: None; answer: Done };
  theirKeywordsCountry: { params: { country: string }; answer: Done };
  theirKeywordsOpen: { params: { storeID: string }; answer: Done };
  theirKeywordsStart: { params: None; answer: Done };
  theirKeywordsStop: { params: None; answer: Done };
  theirKeywordsTrack: { params: { id: string }; answer: Done };
  toolbar: { params: None; answer: Slots['toolbar'] };
  update: { params: None; answer: Done };
}

export type Method = keyof Requests;
export type ParamsOf<M extends Method> = Requests[M]['params'];
export type AnswerOf<M extends Method> = Requests[M]['answer'];
/** The parameters as a call takes them: left out when the method needs none. */
export type ParamsArg<M extends Method> = {} extends ParamsOf<M> ? [params?: ParamsOf<M>] : [params: ParamsOf<M>];
