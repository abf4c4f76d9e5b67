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
import { fixtureView } from './fixture-views.mjs';
import { entry, notices, sidebar, toolbar } from './standin-frame.mjs';
import { during, method } from './standin-requests.mjs';

const log = process.env.STANDIN_LOG;
// The methods answered here rather than by a page's stand-in.
const [switcherSearch, retryProblems, keywords] = ['switcherSearch', 'retryProblems', 'keywords'].map(method);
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
  : process.env.STANDIN_COMPETITORS ? competitors(announce, readFileSync(process.env.STANDIN_COMPETITORS, 'utf8').trim())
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
  return {
    root: fixtureView('root'),
    notices: notices(problem),
    sidebar: sidebar(item, !!process.env.STANDIN_REVIEWS),
    toolbar: toolbar(back),
    ...screens,
    ...(sheet ? { localWords: sheet.view() } : {}),
  };
};

let heldSearch = null;
// With $STANDIN_EVENT_AT_START a change event comes before the answer to the first "root", so that
// it reaches the page during its start's refresh.
let startEvent = !!process.env.STANDIN_EVENT_AT_START;
createInterface({ input: process.stdin, crlfDelay: Infinity }).on('line', (line) => {
  const request = JSON.parse(line);
  during(request, () => handle(request));
});

function handle(request) {
  if (log) appendFileSync(log, request.method + '\n');
  if (process.env.STANDIN_CALLS) appendFileSync(process.env.STANDIN_CALLS, JSON.stringify({ method: request.method, params: request.params ?? null }) + '\n');
  const answer = (result) => process.stdout.write(JSON.stringify({ id: request.id, result }) + '\n');
  if (startEvent && request.method === 'root') {
    startEvent = false;
    announce();
  }
  if (request.method === switcherSearch) {
    const query = request.params.query;
    const reply = () => answer({ query, choices: [entry('9', 'Found ' + query, 'App Store')] });
    // A one-letter query is answered late: after the answer to the query that follows it.
    if (query.length === 1) heldSearch = reply;
    else {
      reply();
      heldSearch?.();
      heldSearch = null;
    }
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
    const { result = null, error, changed, answered } = flow.handle(request.method, request.params ?? {});
    if (answered === 'later') return;
    process.stdout.write(JSON.stringify(error ? { id: request.id, error } : { id: request.id, result }) + '\n');
    if (changed) announce();
    return;
  }
  if (request.method === retryProblems) {
    problem = '';
    answer(null);
    process.stdout.write('{"event":"changed"}\n');
    return;
  }
  answer(request.method === keywords ? spannedTable(views().keywords ?? null, request.params) : views()[request.method] ?? null);
}
