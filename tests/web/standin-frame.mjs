// The stand-in's frame: the server's notices, sidebar and toolbar under the stand-in's apps, rows
// and store segments.
import { fixtureView, onFixture } from './fixture-views.mjs';

// As the server's rows: a count or a badge only when there is one, the title as the help.
const row = (item, title, glyph, extra = {}) => ({ item, title, glyph, chosen: false, help: title, ...extra });
export const entry = (id, name, detail, extra = {}) => ({ id, name, detail, notOut: false, current: false, ...extra });

/** The notices, with `problem` shown when there is one. */
export const notices = (problem) =>
  onFixture('notices', { ...(problem ? { problem } : {}), canRetry: !!problem, tryAgain: 'Try again' });

/** The sidebar with the row of `item` chosen; the reviews and traffic rows only `withReviews`. */
export function sidebar(item, withReviews) {
  const choose = (rows) => rows.map((r) => ({ ...r, chosen: r.item === item }));
  return onFixture('sidebar', {
    // No icon: the stand-in's pages ask for none.
    switcher: { name: 'Pocket Ledger', addApp: 'Add an app', iconStore: undefined, iconStoreID: undefined, stage: 'Measured daily · 12 keywords', help: 'Switch app' },
    popover: {
      mine: [entry('1', 'Pocket Ledger', 'App Store · 12 keywords', { current: true, topTen: 4, topTenHelp: 'In the top 10 for 4 keywords' }), entry('2', 'Ledger Lite', 'Google Play', { notOut: true })],
      recentTitle: 'Recently viewed', recent: [entry('3', 'Budget Bee', 'Competitor · App Store')], seeAll: 'See all', seeAllHelp: 'See all apps',
      searchPrompt: 'Find an app', notOutChip: 'Not out',
    },
    rows: choose([row('overview', 'Overview', 0xe2c2), row('keywords', 'Keywords', 0xe2f2, { count: 12 }), row('competitors', 'Competitors', 0xe4d6, { badge: 2 }),
      ...(withReviews ? [row('reviews', 'Reviews', 0xe16e), row('traffic', 'Traffic', 0xe154)] : [])]),
    improveRows: [row('ideas', 'Keyword ideas', 0xe2dc), row('nextSteps', 'To do', 0xe182, { count: 3 })],
    newAppRows: [row('planApp', 'Plan an app', 0xe3fe)],
    bottomRows: choose([row('settings', 'Settings', 0xe270)]),
  });
}

/** The toolbar, with its back button while a page shown over the overview is open. */
export const toolbar = (back) => onFixture('toolbar', {
  stores: [{ store: 'ios', title: 'App Store', glyph: 0xe974, chosen: true, available: true, help: 'App Store' },
    { store: 'play', title: 'Google Play', glyph: 0xe294, chosen: false, available: true, help: 'Google Play' }],
  ...(back ? { back: { title: 'Back', glyph: 0xe138 } } : {}),
});

/** The frame's views in the states the stand-in answers, for the contract test. */
export const frameViews = () => [
  ['root', 'root', fixtureView('root')],
  ['with a problem', 'notices', notices('Two countries could not be read today.')],
  ['without a problem', 'notices', notices('')],
  ['on the overview', 'sidebar', sidebar('overview', false)],
  ['on the reviews', 'sidebar', sidebar('reviews', true)],
  ['with no row chosen', 'sidebar', sidebar(null, false)],
  ['without back', 'toolbar', toolbar(false)],
  ['with back', 'toolbar', toolbar(true)],
];
