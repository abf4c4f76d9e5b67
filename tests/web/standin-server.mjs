// A stand-in for quorvel-server behind the relay: answers the root page's views from a small
// script, notes every method asked in $STANDIN_LOG, and after "retryProblems" clears its problem
// and announces the change, as the real server does.
import { appendFileSync, readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { onboarding } from './standin-onboarding.mjs';
import { apps } from './standin-apps.mjs';
import { settings } from './standin-settings.mjs';
import { proposer } from './standin-proposer.mjs';
import { screens, spannedTable } from './standin-views.mjs';
import { ideasPlan } from './standin-ideas.mjs';
import { reviewsPages } from './standin-reviews.mjs';
import { competitors } from './standin-competitors.mjs';
import { niche } from './standin-niche.mjs';
import { localWordsSheet } from './standin-localwords.mjs';
import { fixtureView, onFixture } from './fixture-views.mjs';

const log = process.env.STANDIN_LOG;
let problem = 'Two countries could not be read today.';
// With $STANDIN_PAGE the stand-in shows an app's pages and follows the page's navigation.
// With $STANDIN_HOLD too (a file), a keyword's view is not ready while that file reads "hold", and
// fails while it reads "fail"; writing anything else makes it ready and announces the change.
const pages = process.env.STANDIN_PAGE ? screens(process.env.STANDIN_PAGE, process.env.STANDIN_HOLD) : null;
if (pages) problem = '';
// With $STANDIN_ONBOARDING (a file naming the step it starts on, read as each page connects) the
// stand-in shows the first-run flow instead of the main window.
const announce = () => process.stdout.write('{"event":"changed"}\n');
const flow = process.env.STANDIN_ONBOARDING
  ? onboarding(readFileSync(process.env.STANDIN_ONBOARDING, 'utf8').trim(), announce)
  // With $STANDIN_APPS (a file naming the start, as above) it shows the apps page.
  : process.env.STANDIN_APPS ? apps(readFileSync(process.env.STANDIN_APPS, 'utf8').trim(), announce)
  // With $STANDIN_IDEAS (a file naming the start, as above) the ideas page and the launch plan.
  : process.env.STANDIN_IDEAS ? ideasPlan(readFileSync(process.env.STANDIN_IDEAS, 'utf8').trim(), announce)
  // With $STANDIN_SETTINGS (a file naming the start, as above) it shows the settings page.
  : process.env.STANDIN_SETTINGS ? settings(readFileSync(process.env.STANDIN_SETTINGS, 'utf8').trim(), announce)
  // With $STANDIN_REVIEWS (a file naming the page it starts on) it shows the reviews and traffic pages.
  : process.env.STANDIN_REVIEWS ? reviewsPages(readFileSync(process.env.STANDIN_REVIEWS, 'utf8').trim(), announce)
  // With $STANDIN_COMPETITORS it shows the competitors page.
  : process.env.STANDIN_COMPETITORS ? competitors(announce)
  // With $STANDIN_NICHE (likewise) the niche finder page.
  : process.env.STANDIN_NICHE ? niche(readFileSync(process.env.STANDIN_NICHE, 'utf8').trim(), announce)
  // With $STANDIN_PROPOSER (the same) the listing proposer.
  : process.env.STANDIN_PROPOSER ? proposer(readFileSync(process.env.STANDIN_PROPOSER, 'utf8').trim(), announce) : null;
if (process.env.STANDIN_APPS || process.env.STANDIN_IDEAS || process.env.STANDIN_SETTINGS || process.env.STANDIN_REVIEWS ||
    process.env.STANDIN_COMPETITORS || process.env.STANDIN_NICHE || process.env.STANDIN_PROPOSER)
  problem = '';

// With $STANDIN_LOCALWORDS the local-word links open the stand-in's local-words sheet.
const sheet = process.env.STANDIN_LOCALWORDS ? localWordsSheet(announce) : null;

// The sidebar's chosen row and the toolbar's back button name the page shown, as the server's do:
// the page waits for that page's view.
const rowOf = { keywords: 'keywords', competitors: 'competitors', reviews: 'reviews', storeHistory: 'traffic', settings: 'settings', overview: 'overview' };
const views = () => {
  const screens = { ...(pages?.views() ?? {}), ...(flow?.views() ?? {}) };
  const over = ['keyword', 'market', 'nameWatch'];
  const back = pages ? over.includes(pages.shown()) : over.some((v) => screens[v]);
  const shown = back ? 'overview' : pages ? pages.shown() : Object.keys(rowOf).find((v) => screens[v]);
  const others = Object.keys(screens).some((v) => screens[v] && !(v in rowOf));
  const item = pages ? (rowOf[shown] ?? null) : shown ? rowOf[shown] : others ? null : 'overview';
  const choose = (rows) => rows.map((r) => ({ ...r, chosen: r.item === item }));
  return {
    root: fixtureView('root'),
    notices: onFixture('notices', { ...(problem ? { problem } : {}), canRetry: !!problem, tryAgain: 'Try again', notYet: 'Nothing measured yet.' }),
    sidebar: { ...sidebar, rows: choose(sidebar.rows), bottomRows: choose(sidebar.bottomRows) },
    toolbar: back ? { ...toolbar, back: { title: 'Back', glyph: 0xe138 } } : toolbar,
    ...screens,
    ...(sheet ? { localWords: sheet.view() } : {}),
  };
};

const row = (item, title, glyph, extra = {}) => ({ item, title, glyph, chosen: false, count: 0, badge: 0, ...extra });
const entry = (id, name, detail, extra = {}) => ({ id, name, detail, notOut: false, current: false, ...extra });
// The server's sidebar and toolbar under the stand-in's apps, rows and store segments.
const sidebar = onFixture('sidebar', {
  // No icon: the stand-in's pages ask for none.
  switcher: { name: 'Pocket Ledger', addApp: 'Add an app', iconStore: undefined, iconStoreID: undefined, stage: 'Measured daily · 12 keywords', help: 'Switch app', caret: 0xe140 },
  popover: {
    mine: [entry('1', 'Pocket Ledger', 'App Store · 12 keywords', { current: true, topTen: 4, topTenHelp: 'In the top 10 for 4 keywords' }), entry('2', 'Ledger Lite', 'Google Play', { notOut: true })],
    recentTitle: 'Recently viewed', recent: [entry('3', 'Budget Bee', 'Competitor · App Store')], seeAll: 'See all', seeAllHelp: 'See all apps',
    searchPrompt: 'Find an app', notOutChip: 'Not out',
  },
  rows: [row('overview', 'Overview', 0xe2c2, { chosen: true }), row('keywords', 'Keywords', 0xe2f2, { count: 12 }), row('competitors', 'Competitors', 0xe4d6, { badge: 2 }),
    ...(process.env.STANDIN_REVIEWS ? [row('reviews', 'Reviews', 0xe16e), row('traffic', 'Traffic', 0xe154)] : [])],
  improveRows: [row('ideas', 'Keyword ideas', 0xe2dc), row('nextSteps', 'To do', 0xe182, { count: 3 })],
  newAppRows: [row('planApp', 'Plan an app', 0xe3fe)],
  bottomRows: [row('settings', 'Settings', 0xe270)],
});
const toolbar = onFixture('toolbar', {
  stores: [{ store: 'ios', title: 'App Store', glyph: 0xe974, chosen: true, available: true, help: 'App Store' },
    { store: 'play', title: 'Google Play', glyph: 0xe294, chosen: false, available: true, help: 'Google Play' }],
});

createInterface({ input: process.stdin, crlfDelay: Infinity }).on('line', (line) => {
  const request = JSON.parse(line);
  if (log) appendFileSync(log, request.method + '\n');
  if (process.env.STANDIN_CALLS) appendFileSync(process.env.STANDIN_CALLS, JSON.stringify({ method: request.method, params: request.params ?? null }) + '\n');
  const answer = (result) => process.stdout.write(JSON.stringify({ id: request.id, result }) + '\n');
  if (request.method === 'switcherSearch') {
    const query = request.params.query;
    const reply = () => answer({ query, choices: [entry('9', 'Found ' + query, 'App Store')] });
    if (query.length === 1) setTimeout(reply, 400); else reply();
    return;
  }
  if (sheet?.handles(request.method)) {
    const { result, changed } = sheet.handle(request.method, request.params);
    answer(result);
    if (changed) announce();
    return;
  }
  if (pages?.held(request.method)) {
    const error = pages.held(request.method);
    process.stdout.write(JSON.stringify(error === true ? { id: request.id, result: null } : { id: request.id, error }) + '\n');
    return;
  }
  if (pages?.handles(request.method)) {
    const { result, changed } = pages.handle(request.method, request.params ?? {});
    answer(result);
    if (changed) process.stdout.write('{"event":"changed"}\n');
    return;
  }
  if (flow?.handles(request.method)) {
    const { result = null, error, changed } = flow.handle(request.method, request.params ?? {});
    process.stdout.write(JSON.stringify(error ? { id: request.id, error } : { id: request.id, result }) + '\n');
    if (changed) announce();
    return;
  }
  if (request.method === 'retryProblems') {
    problem = '';
    answer(null);
    process.stdout.write('{"event":"changed"}\n');
    return;
  }
  answer(request.method === 'keywords' ? spannedTable(views().keywords ?? null, request.params) : views()[request.method] ?? null);
});
