// The root page's slots: the last answer of every view the server is asked for, and the one
// refresh that asks for them all (loadViews). The server decides what is shown by answering a
// page's view and null for the others; the page only keeps answers and picks from them. Each slot
// has its view's type, which the view contract test holds against what the server answers.
import type { ParamsOf } from './requests';
import type { SidebarView, ToolbarView } from './chrome/types';
import type { AppsView } from './screens/Apps/types';
import type { CompetitorsView } from './screens/Competitors/types';
import type { IdeasView } from './screens/Ideas/types';
import type { KeywordView } from './screens/Keyword/types';
import type { KeywordsView } from './screens/Keywords/types';
import type { LaunchPlanView } from './screens/LaunchPlan/types';
import type { LocalWordsView } from './screens/LocalWords/types';
import type { MarketView } from './screens/Market/types';
import type { NameWatchView } from './screens/NameWatch/types';
import type { NicheView } from './screens/Niche/types';
import type { View as OnboardingView } from './screens/Onboarding/types';
import type { OverviewView } from './screens/Overview/types';
import type { PlanSheetView } from './screens/PlanSheet/types';
import type { ProposerView } from './screens/Proposer/types';
import type { ReviewsView } from './screens/Reviews/types';
import type { SettingsView } from './screens/Settings/types';
import type { StoreHistoryView } from './screens/StoreHistory/types';
import type { TheirKeywordsView } from './screens/TheirKeywords/types';
import type { ToDoView } from './screens/ToDo/types';

/** A view as a page holds it on screen: told apart by which object it is, never read. */
export type View = object;

export interface RootView {
  mode: 'onboarding' | 'main' | string;
  drawn: boolean;
}

export interface NoticesView {
  failure?: string;
  notice?: string;
  problem?: string;
  /** What a page without its view shows instead: the problem that kept it from loading. */
  pageProblem?: string;
  /** Or, with no app on screen, how to choose one. */
  noApp?: string;
  canRetry: boolean;
  tryAgain: string;
  close: string;
  /** What stands in for a page the server has not chosen. */
  notYet: string;
  warningCircle: number;
  warning: number;
  x: number;
}

const slot = <T>() => null as T | null;

/**
 * Every view the server answers, each with its type: the page keeps one slot for each, in this
 * order. The names are the server's list of views (tests/web/fixtures/requests.json, written from
 * its ViewRequests), which the page's check holds this to both ways.
 */
const viewSlots = {
  root: slot<RootView>(),
  onboarding: slot<OnboardingView>(),
  notices: slot<NoticesView>(),
  sidebar: slot<SidebarView>(),
  toolbar: slot<ToolbarView>(),
  overview: slot<OverviewView>(),
  keywords: slot<KeywordsView>(),
  keyword: slot<KeywordView>(),
  market: slot<MarketView>(),
  nameWatch: slot<NameWatchView>(),
  competitors: slot<CompetitorsView>(),
  settings: slot<SettingsView>(),
  nextSteps: slot<ToDoView>(),
  storeHistory: slot<StoreHistoryView>(),
  ideas: slot<IdeasView>(),
  reviews: slot<ReviewsView>(),
  proposer: slot<ProposerView>(),
  theirKeywords: slot<TheirKeywordsView>(),
  apps: slot<AppsView>(),
  localWords: slot<LocalWordsView>(),
  niche: slot<NicheView>(),
  launchPlan: slot<LaunchPlanView>(),
  planSheet: slot<PlanSheetView>(),
};

/** The last answer of each view, null until one came or while its page is not shown. */
export type Slots = typeof viewSlots;
export type ViewName = keyof Slots;
/** The parameters a view is asked with, as the request map gives them. */
export type ViewParams = ParamsOf<ViewName>;
export const viewNames = Object.keys(viewSlots).filter(isViewName);

function isViewName(name: string): name is ViewName {
  return Object.hasOwn(viewSlots, name);
}

export function emptySlots(): Slots {
  return { ...viewSlots };
}

/**
 * Kept one at a time at the start of a refresh, in this order (the first-run flow: root, onboarding
 * and localWords only).
 */
const askedAlone: ViewName[] = ['root', 'onboarding', 'notices', 'nameWatch'];
/** Sent just before the last group, each kept in a step of its own after it. */
const keptAfter: ViewName[] = ['niche', 'launchPlan', 'planSheet'];
/**
 * Sent after the last group: the biggest view, which would hold up the group's answers behind it.
 * Kept in the group's step when it is the page shown, else in a step of its own at the end.
 */
const sentLast: ViewName[] = ['overview'];

/** The views asked together at the end of a refresh and kept in one step, in the order sent: all the others. */
export const lastGroup = viewNames.filter((view) => !askedAlone.includes(view) && !keptAfter.includes(view) && !sentLast.includes(view));

/** A view's answer, read when it is wanted: the value, or Same for the text it had last time. */
export type Answer = () => Promise<unknown>;
/** Sends the request for a view at once; its answer is read (and its text compared) only when wanted. */
export type Ask = (method: ViewName) => Answer;
export type Keep = (patch: Partial<Slots>) => void;

/** An answer whose text is the last one received for its view: its slot is left as it is. */
export class Same {
  constructor(readonly value: unknown) {}
}

/**
 * The views' last answer texts. A view answered with the text it had last time is not parsed
 * again: the refresh gets Same and keeps nothing for it, so nothing is drawn again. A view that
 * went empty (null while its page is not shown) and comes back with the text it had before gets
 * the value parsed then: a page opened again is drawn from the same object, with no parse of a
 * long answer. A view may be asked with parameters of the page's own (the rows of a long list it
 * draws), given by `paramsOf`. An answer that is never read leaves the last texts as they were.
 */
export class ViewTexts {
  private readonly last = new Map<string, { text: string; value: unknown }>();
  /** The last answer that was not null, kept while the view is null. */
  private readonly held = new Map<string, { text: string; value: unknown }>();

  constructor(
      private readonly callText: (method: ViewName, params?: ViewParams) => Promise<string>,
      private readonly paramsOf: (method: ViewName) => ViewParams | undefined = () => undefined,
  ) {}

  readonly ask: Ask = (method) => {
    const text = this.callText(method, this.paramsOf(method));
    text.catch(() => {}); // a failure is the reader's, when it reads it; an answer left unread fails no one
    return () => text.then((answered) => this.read(method, answered));
  };

  /** Asks and reads at once. */
  readonly call = (method: ViewName): Promise<unknown> => this.ask(method)();

  private read(method: ViewName, text: string): unknown {
    const last = this.last.get(method);
    if (last && last.text === text)
      return new Same(last.value);
    const held = this.held.get(method);
    const answer = held && held.text === text ? held : { text, value: JSON.parse(text) as unknown };
    this.last.set(method, answer);
    if (answer.value !== null)
      this.held.set(method, answer);
    return answer.value;
  }

  /** The slot was replaced by another answer: its next text is kept whatever it is. */
  forget(method: ViewName): void {
    this.last.delete(method);
    this.held.delete(method);
  }
}

const valueOf = (answer: unknown) => (answer instanceof Same ? answer.value : answer);

/**
 * The answers as the slots hold them, Same as the value it stands for: where a view's answer takes
 * its slot's type, which the view contract test holds the server's answers to.
 */
function asSlots(patch: Record<string, unknown>): Partial<Slots> {
  const slots: Record<string, unknown> = {};
  for (const [slot, answer] of Object.entries(patch)) slots[slot] = valueOf(answer) ?? null;
  return slots as Partial<Slots>;
}

/** The patch without the slots whose answer is Same. */
function changed(patch: Record<string, unknown>): Partial<Slots> {
  return asSlots(Object.fromEntries(Object.entries(patch).filter(([, answer]) => !(answer instanceof Same))));
}

/** Every view of the main layout but root, sent back to back in the order they are kept. */
function askMain(ask: Ask) {
  return {
    notices: ask('notices'),
    nameWatch: ask('nameWatch'),
    niche: ask('niche'),
    launchPlan: ask('launchPlan'),
    planSheet: ask('planSheet'),
    group: lastGroup.map((method) => ask(method)),
    overview: ask('overview'),
  };
}

/**
 * One refresh. After a root in the main layout, every view is sent at once, root first, and the
 * answers are kept in the same steps as they were read one by one: the refresh costs one round
 * trip through the window rather than four. Otherwise (the start's first refresh, the first-run
 * flow) root is asked alone first, and the rest only for the layout it names. A failed request ends
 * the refresh where it stands: slots kept before keep their new values, the others their old ones.
 * The server answers in the order asked, so overlapping refreshes leave the newest answer in every
 * slot.
 */
export async function loadViews(ask: Ask, keep: Keep, mainBefore = false): Promise<void> {
  const askingRoot = ask('root');
  const sent = mainBefore ? askMain(ask) : null;
  const root = await askingRoot();
  const rootView = valueOf(root);
  if (typeof rootView === 'object' && rootView !== null && 'mode' in rootView && rootView.mode === 'onboarding') {
    keep(changed({ onboarding: await ask('onboarding')() }));
    keep(changed({ localWords: await ask('localWords')() }));
    keep(changed({ root }));
    return;
  }
  keep(changed({ onboarding: null, root }));
  const views = sent ?? askMain(ask);
  keep(changed({ notices: await views.notices() }));
  const nameWatch = await views.nameWatch();

  const answers = await Promise.all(views.group.map((answer) => answer()));
  const patch: Record<string, unknown> = { nameWatch };
  lastGroup.forEach((method, i) => {
    patch[method] = answers[i];
  });
  // The overview on its own page is drawn with the group, once: kept after it, the window would
  // first draw the sidebar's new row over the page before, then the overview a frame later.
  const overviewShown = wantedPages(asSlots({ sidebar: patch.sidebar, toolbar: patch.toolbar }))?.includes('overview') ?? false;
  if (overviewShown) patch.overview = await views.overview();
  keep(changed(patch));
  keep(changed({ niche: await views.niche() }));
  const [plan, sheet] = await Promise.all([views.launchPlan(), views.planSheet()]);
  keep(changed({ launchPlan: plan, planSheet: sheet }));
  if (!overviewShown) keep(changed({ overview: await views.overview() }));
}

export type Chosen =
  | 'failure' | 'settings' | 'nextSteps' | 'storeHistory' | 'ideas' | 'niche' | 'reviews' | 'draft'
  | 'proposer' | 'launchPlan' | 'apps' | 'competitors' | 'market' | 'nameWatch' | 'keyword'
  | 'keywords' | 'overview' | 'waiting' | 'notYet' | 'nothing';

/** The pages in the order they win the content box, each with its view. */
function pageOrder(slots: Slots): [Chosen, unknown][] {
  return [
    ['settings', slots.settings], ['nextSteps', slots.nextSteps], ['storeHistory', slots.storeHistory],
    ['ideas', slots.ideas], ['niche', slots.niche], ['reviews', slots.reviews],
    ['draft', slots.proposer?.draft], ['proposer', slots.proposer], ['launchPlan', slots.launchPlan],
    ['apps', slots.apps], ['competitors', slots.competitors], ['market', slots.market],
    ['nameWatch', slots.nameWatch], ['keyword', slots.keyword], ['keywords', slots.keywords],
    ['overview', slots.overview],
  ];
}

/** The page drawn in the content box: the first entry of the fixed order that applies. */
export function choosePage(slots: Slots, startFailure: string): Chosen {
  if (startFailure) return 'failure';
  for (const [page, view] of pageOrder(slots)) if (view) return page;
  if (!slots.notices || !slots.sidebar) return 'nothing';
  // A page chosen waits for its view, or says why it has none (a problem, no app); with no page
  // chosen because there is no app at all, the no-app state is what is shown.
  if (slots.root?.drawn || slots.notices.noApp) return 'waiting';
  return 'notYet';
}

/** Whether the first-run flow is drawn alone, in place of the main layout. */
export function showsOnboarding(slots: Slots): boolean {
  return slots.root?.mode === 'onboarding' && !!slots.onboarding;
}

/** Whether the overview stays built under a page drawn over it. */
export function overviewUnder(slots: Slots): boolean {
  return !!(slots.keyword || slots.market || slots.nameWatch);
}

/** The pages drawn over the overview. */
export const drawnOver: Chosen[] = ['keyword', 'market', 'nameWatch'];

/**
 * Whether the overview layer is built once the page `to` is drawn: on the overview, and under a
 * page drawn over it only when it was built already. Built afresh while hidden, it would draw a
 * whole page nobody sees before the page over it is shown.
 */
export function overviewBuilt(to: Chosen, builtBefore: boolean): boolean {
  return to === 'overview' || (drawnOver.includes(to) && builtBefore);
}

/** The pages each chosen sidebar row stands for; a page under the toolbar's back button is one of `drawnOver`. */
const rowPages: Record<string, Chosen[]> = {
  overview: ['overview'], keywords: ['keywords'], competitors: ['competitors'], reviews: ['reviews'],
  traffic: ['storeHistory'], toDo: ['nextSteps'], listing: ['draft', 'proposer'], findKeywords: ['ideas'],
  niche: ['niche'], launchPlan: ['launchPlan'], apps: ['apps'], settings: ['settings'],
};

/**
 * The pages the server is on, from the views that name it: the toolbar's back button for a page
 * opened from a list, else the sidebar's chosen row. Null when they name none (or one not known
 * here): then the views alone choose.
 */
export function wantedPages(slots: Pick<Partial<Slots>, 'sidebar' | 'toolbar'>): Chosen[] | null {
  if (slots.toolbar?.back) return drawnOver;
  const sidebar = slots.sidebar;
  if (!sidebar) return null;
  for (const list of [sidebar.rows, sidebar.improveRows, sidebar.newAppRows, sidebar.bottomRows]) {
    const chosen = list?.find((row) => row.chosen);
    if (chosen) return rowPages[chosen.item] ?? null;
  }
  return null;
}

/** The slot that holds a page's view. */
export function slotOf(page: Chosen): keyof Slots | null {
  if (page === 'draft') return 'proposer';
  return isViewName(page) ? page : null;
}

/** What is drawn: a page, whether it waits for another page's view, and the view kept for it. */
export interface Settled {
  page: Chosen;
  busy: boolean;
  /** The view of a page kept on screen while the next page's view has not arrived. */
  held: View | null;
}

/** The page on screen before a patch, with the view it was drawn from. */
export interface Before {
  page: Chosen;
  view: View | null;
}

/** What was on screen: the page settled last, with its held view or else its slot's view. */
export function onScreen(settled: Settled | null, slots: Slots): Before | null {
  if (!settled) return null;
  const slot = slotOf(settled.page);
  return { page: settled.page, view: settled.held ?? (slot ? slots[slot] : null) };
}

/**
 * The page drawn once a patch is kept. A page is shown only with its own view: while the page the
 * server is on has no view yet, the page shown before stays (busy) with the view it was drawn
 * from. A failure met meanwhile is shown in its place, so nothing waits for ever; so is what the
 * server says stands in for the page's view (its problem, or that there is no app), as no view
 * will come.
 */
export function settle(slots: Slots, startFailure: string, before: Before | null, failure = ''): Settled {
  const chosen = choosePage(slots, startFailure);
  const wanted = wantedPages(slots);
  if (chosen === 'waiting' && failure) return { page: 'failure', busy: false, held: null };
  // With no page chosen in the server, no view is coming: whatever row the sidebar marks, the
  // not-yet text is what is drawn.
  if (chosen === 'failure' || chosen === 'notYet' || !wanted) return { page: chosen, busy: false, held: null };
  const ready = pageOrder(slots).find(([page, view]) => view && wanted.includes(page));
  if (ready) return { page: ready[0], busy: false, held: null };
  if (failure) return { page: 'failure', busy: false, held: null };
  if (slots.notices?.pageProblem || slots.notices?.noApp) return { page: 'waiting', busy: false, held: null };
  if (before?.view) return { page: before.page, busy: true, held: before.view };
  return { page: 'waiting', busy: true, held: null };
}
