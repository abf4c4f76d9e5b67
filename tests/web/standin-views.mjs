// The stand-in's screen views, each the server's own (fixture-views.mjs) with the stand-in's app laid
// over it: an app's overview, its keyword table and grid, one keyword, one country's market, a name
// watch and the to-do page.
import { existsSync, readFileSync, watch } from 'node:fs';
import { dirname } from 'node:path';
import { settings } from './standin-settings.mjs';
import { proposer } from './standin-proposer.mjs';
import { onFixture, replaced } from './fixture-views.mjs';
import { answering } from './standin-requests.mjs';
const G = {
  caretRight: 0xe13a, caretDown: 0xe136, caretUp: 0xe13c, arrowRight: 0xe06c, question: 0xe3e8, globe: 0xe288,
  search: 0xe30c, note: 0xe348, tag: 0xe478, check: 0xe182, rows: 0xe5a2, grid: 0xe296, chart: 0xe154,
  trendUp: 0xe4ae, trendDown: 0xe4ac, eye: 0xe220, circle: 0xe18a, checkCircle: 0xe184, warning: 0xe4e0, x: 0xe4f6,
  plus: 0xe3d4, translate: 0xe4a2, arrowLeft: 0xe058, external: 0xe5de, star: 0xe46a, target: 0xe47c, sparkle: 0xe6a2,
  binoculars: 0xea64, listChecks: 0xeadc, wand: 0xe6a2,
};

const days = 30;
const wave = (i, base, amp, period = 7) => Math.round(base + amp * Math.sin((i / period) * Math.PI * 2));
const line = (text, hue = 'graphite', extra = {}) => ({ text, hue, bold: false, medium: false, ...extra });
const change = (text, hue, glyph) => ({ text, hue, ...(glyph ? { glyph } : {}), figure: text !== '=' });
const trace = (ranks, hue = 'signal') => ({ ranks, gaps: ranks.map((r, i) => i === 3), hue });
const dates = ['Nov 19', 'Nov 26', 'Dec 3', 'Dec 10', 'Dec 18'];

const keywords = [
  ['budget planner', 3, 'signal', 'gain'], ['expense tracker', 5, 'signal'], ['money manager', 8, 'signal', 'loss'],
  ['spending log', 12, 'ink'], ['bill reminder', 17, 'ink'], ['savings goal', 24, 'ink'], ['finance app', 41, 'ink'],
  ['receipt scanner', 66, 'ink'], ['debt payoff', 92, 'ink'], ['net worth', 140, 'ink'], ['cash envelope', 2, 'signal'],
  ['family budget', 9, 'signal'], ['subscription tracker', 31, 'ink'],
];
const fraction = (rank) => Math.log(rank) / Math.log(250);
const pillFile = process.env.STANDIN_PILL_FILE;
const pillText = () => (pillFile && existsSync(pillFile) && readFileSync(pillFile, 'utf8').trim()) ||
  (process.env.STANDIN_PILL ?? 'Measured today at 06:10');

export function overview() {
  const columns = Array.from({ length: days }, (_, i) => ({
    day: `2026-11-${String(19 + i).padStart(2, '0')}`, x0: i / days, x1: (i + 1) / days,
    ...(i === 11 ? {} : { top10: wave(i, 6, 1.6), top3: wave(i, 2, 1, 9) }), gap: i === 11,
  }));
  const needles = keywords.map(([keyword, rank, hue, mark], i) => ({
    id: 100 + i * 3, keyword, detail: `#${rank} · United States`, x: fraction(rank),
    level: keywords.slice(0, i).filter(([, r]) => Math.abs(fraction(r) - fraction(rank)) < 0.03).length,
    hue, ...(mark ? { mark } : {}), alongside: [],
  }));
  return onFixture('overview', {
    appID: 1,
    header: {
      store: 'ios', storeID: '1500000001', name: 'Pocket Ledger', subtitle: 'Budget & expense tracker',
      figure: { title: 'Page views, 7 days', help: 'From App Store Connect', value: '4,812', detail: '+12% on last week', hue: 'gain' },
      // With $STANDIN_PILL the pill says that instead: a long status, as after a measurement cut short;
      // with $STANDIN_PILL_FILE, what that file says as the overview is asked.
      pill: replaced({ glyph: G.checkCircle, hue: 'gain', text: pillText() }),
      stores: [{ store: 'ios', title: 'App Store', glyph: 0xe974, chosen: true, available: true, help: 'App Store' },
        { store: 'play', title: 'Google Play', glyph: 0xe294, chosen: false, available: true, help: 'Google Play' }],
      headline: 'You rose into the top three for « budget planner » in the United States.',
    },
    scale: {
      title: 'Where your keywords stand', scope: '13 keywords · 3 countries',
      menu: { label: 'All countries', help: 'Choose a country', all: 'All countries', choices: [{ code: 'us', title: '🇺🇸  United States' }, { code: 'gb', title: '🇬🇧  United Kingdom' }, { code: 'fr', title: '🇫🇷  France' }], glyph: G.globe },
      emptyGlyph: G.chart, logarithmic: 'LOGARITHMIC SCALE',
      layout: {
        needles, band: fraction(10.5),
        ticks: [1, 2, 3, 5, 10, 20, 50, 100, 200].map((r) => ({ x: fraction(r), ...([1, 3, 10, 50, 200].includes(r) ? { label: String(r) } : {}) })),
        unrankedCount: 4, unrankedTitle: '4 not ranked', unrankedLines: ['ledger pro', 'tax helper', 'coin jar', 'pay day'],
        unrankedAll: ['ledger pro · United States', 'tax helper · France', 'coin jar · United Kingdom', 'pay day · United States'],
        segments: [
          { segment: 'topThree', title: 'Top 3', count: 3, hue: 'signal', help: 'Keywords in the top three' },
          { segment: 'fourToTen', title: '4 to 10', count: 3, hue: 'ink', help: 'Keywords from 4th to 10th' },
          { segment: 'toFifty', title: '11 to 50', count: 4, hue: 'ink', help: 'Keywords from 11th to 50th' },
          { segment: 'beyond', title: 'Beyond 50', count: 3, hue: 'graphite', help: 'Keywords beyond 50th' },
          { segment: 'notRanked', title: 'Not ranked', count: 4, hue: 'graphite', help: 'Keywords not in the results' },
        ],
        summary: '13 keywords ranked, 6 in the top ten',
      },
    },
    daily: {
      title: 'Keywords in the top 10', topTenLine: 'Top 10',
      spans: [{ days: 30, title: '30 days', chosen: true }, { days: 90, title: '90 days', chosen: false }],
      spanHelp: 'Period shown', average: '6.1', averageLabel: 'a day on average', averageHelp: 'The mean number of keywords in the top ten each day.',
      change: line('+1.4 on the 30 days before', 'gain', { glyph: G.trendUp }),
      layout: {
        columns, top: 10, ticks: [0, 5, 10],
        dates: dates.map((text, i) => ({ x: i / 4, text, anchor: i === 0 ? 'leading' : i === 4 ? 'trailing' : 'center' })),
        events: [{ id: 'e1', day: '2026-11-25', x: 0.22, hue: 'signal', label: 'New subtitle' }, { id: 'e2', day: '2026-12-08', x: 0.66, hue: 'amber', label: 'Version 2.4' }],
        summary: 'Between 4 and 8 keywords in the top ten each day',
      },
      readings: columns.map((c, i) => [dates[Math.min(4, Math.floor(i / 7))], c.top10 == null ? 'Not measured' : `${c.top10} in the top 10`, c.top3 == null ? '' : `${c.top3} in the top 3`].filter(Boolean)),
      left: 'Measured daily', right: 'Day 12 not measured',
    },
    rating: {
      title: 'Rating', scope: 'United States', outOfFive: '/5', newRatings: 'NEW RATINGS', emptyGlyph: G.star, empty: undefined,
      points: Array.from({ length: days }, (_, i) => ({ x: i / (days - 1), day: `Day ${i + 1}`, value: (4.5 + 0.01 * i).toFixed(2) })),
      layout: {
        value: '4.79', move: { text: '+0.06 in 30 days', hue: 'gain' }, competitorLegend: 'Budget Bee', place: 'United States',
        low: 4, high: 5, lowLabel: '4', highLabel: '5',
        line: [Array.from({ length: days }, (_, i) => ({ x: i / (days - 1), y: 0.5 + 0.01 * i }))],
        competitor: [Array.from({ length: days }, (_, i) => ({ x: i / (days - 1), y: 0.62 - 0.004 * i }))],
        bars: Array.from({ length: days }, (_, i) => ({ x0: i / days + 0.004, x1: (i + 1) / days - 0.004, height: ((i * 7) % 10) / 10, help: `${(i * 7) % 10} new ratings` })),
        summary: 'Rating 4.79 out of 5',
      },
    },
    category: {
      title: 'Category rank', help: 'Your place among the top apps of your category.', scope: 'Finance · United States',
      showAll: 'By country', showLess: 'Hide countries', rank: '14', suffix: 'th', lastDays: 'The last 30 days',
      mainChart: 'Top free', grossingChart: 'Top grossing', quiet: undefined,
      layout: { title: 'Finance', scope: 'United States', rank: 14, move: { text: '3 places up', hue: 'gain' }, best: 9, worst: 31,
        line: [Array.from({ length: 11 }, (_, i) => ({ x: i / 29, y: 0.6 - 0.02 * i })), Array.from({ length: 16 }, (_, i) => ({ x: (i + 14) / 29, y: 0.35 - 0.01 * i }))],
        gaps: [[11 / 29, 14 / 29]], summary: '14th in Finance' },
      hatched: 'Hatched: days without a chart reading.',
      rows: [{ country: 'United States', main: { country: 'US', rank: '14', top: false, delta: 3, deltaHelp: '3 up on last week', trace: trace([18, 17, 17, 15, 14]) }, grossing: { country: 'US', top: false, note: 'Not charted', noteHelp: 'Not in the top 200' } }],
    },
    watch: {
      title: 'To watch', count: '4 things', showAll: 'Show all 4', showLess: 'Show fewer', new: 'New', opensItsPage: 'Opens its page',
      items: [
        { id: 'w1', glyph: G.trendUp, hue: 'gain', title: '', detail: 'United States · up 4 places', phraseID: 100, isNew: true, runs: [{ text: 'Into the top three for ', strong: false }, { text: '« budget planner »', strong: true }] },
        { id: 'w2', glyph: G.binoculars, hue: 'amber', title: 'Budget Bee shows up when people search your name', detail: 'United Kingdom', nameWatch: '1500000009', isNew: false, runs: [] },
        { id: 'w3', glyph: G.trendDown, hue: 'loss', title: 'Out of the top ten for « money manager »', detail: 'France', phraseID: 106, isNew: false, runs: [] },
        { id: 'w4', glyph: G.star, hue: 'ink', title: 'Twelve new ratings this week', detail: 'All countries', isNew: false, runs: [] },
      ],
    },
    steps: {
      title: 'Next steps', detail: '3 to do', seeAll: 'See all', emptyGlyph: G.listChecks,
      rows: [
        { id: 's1', glyph: G.sparkle, legend: 'Listing', title: 'Put “expense tracker” in your subtitle' },
        { id: 's2', glyph: G.target, legend: 'Keywords', title: 'Track “bill reminder” in France' },
        { id: 's3', glyph: G.eye, legend: 'Competitors', title: 'Follow Budget Bee' },
      ],
    },
    ups: { title: 'Biggest rises', detail: 'Last 7 days', emptyGlyph: G.trendUp, rows: [
      { phraseID: 100, flag: '🇺🇸', phrase: 'budget planner', country: 'United States', trace: trace([7, 6, 6, null, 4, 3]), move: '7 → 3', change: change('4', 'gain', G.caretUp) },
      { phraseID: 130, flag: '🇬🇧', phrase: 'cash envelope', country: 'United Kingdom', trace: trace([5, 4, 3, 3, 2, 2]), move: '5 → 2', change: change('3', 'gain', G.caretUp) },
    ] },
    downs: { title: 'Biggest falls', detail: 'Last 7 days', emptyGlyph: G.trendDown, rows: [
      { phraseID: 108, flag: '🇫🇷', phrase: 'money manager', country: 'France', trace: trace([4, 5, 6, 6, 8, 8], 'loss'), move: '4 → 8', change: change('4', 'loss', G.caretDown) },
    ] },
    rivals: {
      title: 'Ahead of you', detail: 'For your keywords', showAll: 'Show all', showLess: 'Show fewer', shown: 3,
      follow: 'Follow', following: 'Following', adding: 'Adding…', followingHelp: 'You follow this app',
      followHelps: replaced({ '1500000009': 'Follow Budget Bee', '1500000010': 'Follow Coin Keeper' }), plus: G.plus, check: G.check,
      cards: [
        { storeID: '1500000009', store: 'ios', name: 'Budget Bee', rating: '★ 4.7 · 12,034 ratings', stars: '★ 4.7', reviews: '12,034 ratings', ahead: '7', aheadLabel: 'keywords ahead', help: 'Open its store page', page: 'https://example.invalid/bee', following: false, adding: false, waiting: false },
        { storeID: '1500000010', store: 'ios', name: 'Coin Keeper: Spending & Savings', rating: '★ 4.5 · 3,310 ratings', stars: '★ 4.5', reviews: '3,310 ratings', ahead: '4', aheadLabel: 'keywords ahead', help: 'Open its store page', page: 'https://example.invalid/coin', following: true, adding: false, waiting: false },
        { storeID: '1500000011', store: 'ios', name: 'Ledgerly', rating: '★ 4.2 · 802 ratings', stars: '★ 4.2', reviews: '802 ratings', ahead: '2', aheadLabel: 'keywords ahead', help: 'Open its store page', page: 'https://example.invalid/ledgerly', following: false, adding: true, waiting: true },
      ],
    },
    countries: { title: 'Countries', detail: 'Keywords in the top ten', rows: [
      { country: 'us', flag: '🇺🇸', name: 'United States', bands: [3, 2, 2, 1, 1, 0], top10: 5, total: 9, help: 'Open United States' },
      { country: 'gb', flag: '🇬🇧', name: 'United Kingdom', bands: [1, 1, 1, 1, 0, 1], top10: 2, total: 5, help: 'Open United Kingdom' },
      { country: 'fr', flag: '🇫🇷', name: 'France', bands: [0, 0, 1, 2, 1, 1], top10: 0, total: 5, help: 'Open France' },
    ] },
    setup: {
      appKey: 'ios:1500000001', title: 'Set-up', progress: '3 of 5 done', fraction: 0.6, hide: 'Hide', hideHelp: 'Hide this list for this app',
      done: ['App chosen', 'Countries chosen', 'Keywords tracked'],
      left: [{ title: 'Connect App Store Connect', detail: 'For page views and downloads', action: 'Connect', way: 'settings' }, { title: 'Add a competitor', detail: 'To compare ranks', action: 'Find', way: 'competitors' }],
      check: G.checkCircle,
    },
    seeAll: 'See all keywords', caretRight: G.caretRight, caretDown: G.caretDown, caretUp: G.caretUp, question: G.question,
  });
}

/** The pages of one app, starting on `first`, moved by the page's requests as the server would. */
export function screens(first, holdFile) {
  let shown = first;
  // The keyword's view as the server has it while its reads run: "hold" (not ready) or "fail".
  const holding = () => {
    if (!holdFile || !existsSync(holdFile)) return '';
    const state = readFileSync(holdFile, 'utf8').trim();
    return state === 'hold' || state === 'fail' ? state : '';
  };
  if (holdFile) {
    let was = holding();
    // Unreferenced: the stand-in still ends with its input.
    watch(dirname(holdFile), () => {
      const now = holding();
      if (now !== was) process.stdout.write('{"event":"changed"}\n');
      was = now;
    }).unref();
  }
  if (pillFile) {
    // The status changes while the page is open, as when a measurement ends: the page asks again.
    let was = pillText();
    watch(dirname(pillFile), () => {
      const now = pillText();
      if (now !== was) process.stdout.write('{"event":"changed"}\n');
      was = now;
    }).unref();
  }
  let history = [];
  let keywordsState = { filter: 'all', country: '', tag: '', query: '', sort: 'position', ascending: true };
  let keywordDays = 30;
  let note = 'Seasonal: peaks in January.';
  let tags = ['core'];
  let following = false;
  const go = (page) => { history.push(shown); shown = page; return { result: null, changed: true }; };
  const over = ['keyword', 'market', 'nameWatch'];
  const handlers = answering({
    openKeyword: (p) => { current.phraseID = p.id; return go('keyword'); },
    openCountry: (p) => { current.country = p.country; return go('market'); },
    openNameWatch: () => go('nameWatch'),
    openKeywords: () => go('keywords'),
    openSegment: () => go('keywords'),
    back: () => { shown = history.pop() ?? 'overview'; return { result: null, changed: true }; },
    overviewChoose: () => ({ result: overview(), changed: false }),
    keywordsChoose: (p) => {
      for (const k of ['filter', 'country', 'tag', 'query']) if (p[k] != null) keywordsState[k] = p[k];
      if (p.sort) keywordsState = { ...keywordsState, ascending: keywordsState.sort === p.sort ? !keywordsState.ascending : true, sort: p.sort };
      return { result: spannedTable(keywordTable(keywordsState), p), changed: false };
    },
    keywordDays: (p) => { keywordDays = p.days; return { result: null, changed: true }; },
    noteSave: (p) => { note = p.text; return { result: { saved: true }, changed: true }; },
    tagAdd: (p) => { tags = [...tags, p.tag.trim()]; return { result: { saved: true }, changed: true }; },
    tagRemove: (p) => { tags = tags.filter((t) => t !== p.tag); return { result: null, changed: true }; },
    followNameWatch: () => { following = true; return { result: null, changed: true }; },
    dismissNameWatch: () => go('overview'),
    icon: () => ({ result: null, changed: false }),
    openFigure: (p) => (p.target === 'settings' ? go('settings') : { result: null, changed: false }),
    openLink: () => ({ result: null, changed: false }),
    followRival: () => ({ result: null, changed: false }),
    openSteps: () => go('nextSteps'),
    open: (p) => (p.item === 'nextSteps' || p.item === 'toDo' ? go('nextSteps') : { result: null, changed: false }),
    // "prepare" hands the row's change to the proposer and the window goes to Write Your Listing.
    stepAct: (p) => {
      toDo.acted.push(p);
      if (p.action === 'prepare') return { ...go('proposer'), result: { done: true } };
      return { result: { done: true }, changed: toDo.act(p) };
    },
    stepsStore: () => ({ result: { done: true }, changed: false }),
    setStore: () => ({ result: null, changed: false }),
    localWordsOpen: () => ({ result: null, changed: false }),
  });
  const current = { phraseID: 100, country: 'us' };
  const toDo = toDoState();
  // The settings page, with the alert settings block, as its own stand-in draws it.
  const settingsPage = settings('settings', () => process.stdout.write('{"event":"changed"}\n'));
  // While it is shown, its requests are its own; its view is asked with the others.
  const onSettings = (method) => shown === 'settings' && method !== 'settings' && settingsPage.handles(method);
  const listing = proposer('prepared');
  return {
    shown: () => shown,
    held: (method) => (method === 'keyword' && shown === 'keyword' && holding()
      ? (holding() === 'hold' ? true : 'keyword: the keyword could not be read') : null),
    handles: (method) => onSettings(method) || method in handlers,
    handle: (method, params) => (onSettings(method) ? settingsPage.handle(method, params) : handlers[method](params)),
    views: () => ({
      overview: shown === 'overview' || over.includes(shown) ? overview() : null,
      keywords: shown === 'keywords' ? keywordTable(keywordsState) : null,
      keyword: shown === 'keyword' ? keyword(current.phraseID, keywordDays, note, tags) : null,
      market: shown === 'market' ? market(current.country) : null,
      nameWatch: shown === 'nameWatch' ? nameWatch(following) : null,
      nextSteps: shown === 'nextSteps' ? toDo.view() : null,
      settings: shown === 'settings' ? settingsPage.views().settings : null,
      proposer: shown === 'proposer' ? listing.views().proposer : null,
    }),
  };
}


// countries are lower-case codes, as the keywords store them; the grid's column heads upper-case
const countriesOf = [['us', '🇺🇸', 'United States'], ['gb', '🇬🇧', 'United Kingdom'], ['fr', '🇫🇷', 'France']];
const rowsAll = keywords.flatMap(([keyword, rank], i) => countriesOf.map(([code, flag, name], c) => {
  const r = rank + c * 3;
  const ranked = !(i % 5 === 4 && c === 2);
  return {
    phraseID: 100 + i * 3 + c, keyword, ...(i === 1 && c === 0 ? { note: 'Seasonal: peaks in January.' } : {}), flag, country: name, code,
    position: ranked ? { text: String(r), hue: r <= 3 ? 'signal' : 'ink', numeral: true }
      : { text: 'Not in the first 250', hue: 'graphite', numeral: false, glyph: G.x, help: 'Not found in the first 250 results' },
    change: i % 3 === 0 ? change('2', 'gain', G.caretUp) : i % 3 === 1 ? change('=', 'graphite') : change('1', 'loss', G.caretDown),
    best: ranked ? String(Math.max(1, r - 2)) : '—',
    ...(i % 4 === 3 ? {} : { difficulty: { value: String(30 + i * 4), label: i < 4 ? 'Easy' : i < 9 ? 'Fair' : 'Hard', hue: i < 4 ? 'gain' : i < 9 ? 'amber' : 'loss', help: 'How hard it is to rank' } }),
    popularity: i % 6 === 5 ? { value: '' } : i % 6 === 4 ? { value: '12', word: 'estimate', help: 'Estimated' } : { value: String(20 + i * 5), meter: (20 + i * 5) / 100, help: 'Search popularity' },
  };
}));

// With $STANDIN_KEYWORDS the table holds that many rows and the grid a third as many, the first ones
// those above and the others numbered copies of them.
const many = Number(process.env.STANDIN_KEYWORDS ?? 0);
for (let k = rowsAll.length; k < many; k++) {
  const like = rowsAll[k % 39];
  rowsAll.push({ ...like, phraseID: 100 + k, keyword: `${like.keyword} ${Math.floor(k / 39) + 1}` });
}
const gridCopies = Math.ceil(Math.max(0, many - 39) / 3);

export function keywordTable(state = { filter: 'all', country: '', tag: '', query: '', sort: 'position', ascending: true }) {
  const rows = rowsAll.filter((r) => (!state.country || r.code === state.country) && r.keyword.includes(state.query))
    .filter((r) => state.filter !== 'topTen' || (r.position.numeral && Number(r.position.text) <= 10));
  const heading = (column, title, extra = {}) => ({ column, title, sorted: state.sort === column, ascending: state.ascending, sortHelp: 'Sort by ' + title.toLowerCase(), ...extra });
  const tagItems = ['core', 'seasonal', 'brand', 'long tail', 'french', 'competitor', 'new'];
  return onFixture('keywords', {
    eyebrow: 'Pocket Ledger', title: 'Keywords', lead: '13 keywords measured daily in 3 countries.', findAndAdd: 'Find and add',
    tabs: [['all', 'All'], ['topTen', 'Top 10'], ['ranked', 'Ranked'], ['notRanked', 'Not ranked']].map(([filter, title]) => ({ filter, title, chosen: state.filter === filter })),
    countries: { label: state.country ? countriesOf.find((c) => c[0] === state.country)[2] : 'All countries', all: 'All countries', items: countriesOf.map(([code, flag, name]) => ({ code, label: flag + '  ' + name })), ...(state.country ? { chosen: state.country } : {}) },
    query: state.query, searchPrompt: 'Search keywords', asList: 'As a list', byCountry: 'By country',
    tags: { all: 'All tags', allHelp: 'Show every keyword', filterHelp: 'Show the keywords with this tag', items: tagItems, ...(state.tag ? { chosen: state.tag } : {}), folded: 5, showAll: 'Show all tags', showLess: 'Show fewer' },
    headings: [heading('keyword', 'Keyword'), heading('country', 'Country'), heading('position', 'Position', { help: 'Your place in the search results today.' }), heading('change', 'Change'), heading('best', 'Best'), heading('popularity', 'Popularity'), heading('difficulty', 'Difficulty')],
    rows: rows.map(({ code, ...r }) => r),
    grid: {
      title: 'By country', detail: 'Your position for each keyword idea', keyword: 'Keyword',
      columns: countriesOf.map(([code, , name]) => ({ code: code.toUpperCase(), name })),
      rows: keywords.map(([concept], i) => ({ conceptID: 500 + i, concept, ...(i === 2 ? { locals: 'gestionnaire d’argent' } : {}),
        cells: countriesOf.map((_, c) => {
          const row = rowsAll[i * 3 + c];
          if (i === 6 && c === 1) return null;
          if (i === 4 && c === 2) return { phraseID: row.phraseID, kind: 'corrected', text: 'facture', hue: 'amberInk', pale: false, help: 'Corrected by the store' };
          if (i === 7 && c === 2) return { phraseID: row.phraseID, kind: 'hatch', text: '', hue: 'graphite', pale: false, help: 'Not measured' };
          if (!row.position.numeral) return { phraseID: row.phraseID, kind: 'notRanked', text: '250+', hue: 'graphite', pale: false, help: 'Not in the first 250' };
          return { phraseID: row.phraseID, kind: 'rank', text: row.position.text, hue: row.position.hue, pale: i === 9, help: 'Position ' + row.position.text };
        }) })).concat(Array.from({ length: gridCopies }, (_, k) => ({ conceptID: 600 + k, concept: `${keywords[k % 13][0]} ${Math.floor(k / 13) + 1}`,
        cells: countriesOf.map((_, c) => ({ phraseID: 139 + 3 * k + c, kind: 'rank', text: String(1 + ((k + c) % 90)), hue: 'ink', pale: false, help: 'Position' })) }))),
      legend: { notTracked: 'Not tracked', cap: '250+', corrects: 'Corrected by the store', provisional: 'Provisional', noMeasure: 'No measure', notTrackedHelp: 'Not tracked in this country' },
    },
    ...(rows.length ? {} : { noneInFilter: 'No keyword matches these filters.' }),
    // The stand-in's app has Apple's popularity: no hint to connect it.
    hint: undefined,
    measuredHow: 'Positions are measured once a day on the store’s own search.', difficultyUnknown: 'Not known yet',
    glyphs: { find: G.plus, empty: G.binoculars, globe: G.globe, caretDown: G.caretDown, caretUp: G.caretUp, caretRight: G.caretRight, question: G.question, note: G.note, tag: G.tag, check: G.check, rows: G.rows, grid: G.grid, chart: G.chart, corrected: G.wand },
  });
}

// The table as the server answers a span of its rows or its grid's, asked as rowsFrom–rowsTo and
// gridFrom–gridTo: those rows, where they start and how many there are.
export function spannedTable(view, params) {
  if (!view) return view;
  const span = (rows, from, to) => {
    const start = Math.min(Math.max(0, from ?? 0), rows.length);
    return { rows: rows.slice(start, Math.max(start, Math.min(to, rows.length))), rowsFrom: start, rowCount: rows.length };
  };
  const spanned = params?.rowsTo != null ? { ...view, ...span(view.rows, params.rowsFrom, params.rowsTo) } : { ...view };
  if (view.grid && params?.gridTo != null) spanned.grid = { ...view.grid, ...span(view.grid.rows, params.gridFrom, params.gridTo) };
  return spanned;
}

// The server's labels of a long series ending 17 December 2026: the first day of each quarter.
const quarters = (n) => Array.from({ length: n }, (_, d) => new Date(Date.UTC(2026, 11, 17 - (n - 1) + d)))
  .flatMap((day, d) => (day.getUTCDate() === 1 && day.getUTCMonth() % 3 === 0
    ? [{ day: d, text: day.toLocaleDateString('en-US', { month: 'short', year: 'numeric', timeZone: 'UTC' }) }] : []));

export function keyword(phraseID, span, note, tags) {
  const i = Math.floor((phraseID - 100) / 3) % keywords.length;
  const [word, rank] = keywords[i] ?? keywords[0];
  const n = span === 90 || span === 3650 ? span : 30;
  const ranks = Array.from({ length: n }, (_, d) => (d === 9 || d === 17 ? null : Math.max(1, wave(d, rank + 3, 2.5, 11) - Math.floor(d / 10))));
  const part = (text, style, size, hue = 'ink', extra = {}) => ({ text, hue, style, size, weight: 500, ...extra });
  return onFixture('keyword', {
    phraseID, eyebrow: 'Keyword · United States', title: word, meaning: 'A planner for a household budget',
    periods: [{ days: 30, title: '30 days', chosen: n === 30 }, { days: 90, title: '90 days', chosen: n === 90 }, { days: 3650, title: 'All', chosen: n === 3650 }],
    localWord: { text: 'Tracked as « planificateur de budget » in France', find: 'Find local words', focus: word, translate: G.translate },
    reading: { text: String(ranks.at(-1)), suffix: 'th', size: 64, hue: 'signal', state: false, help: 'Your position today' },
    dials: [
      { label: 'Best', parts: [part(String(rank), 'numeral', 22), part('nd', 'ordinal', 12)], help: 'Best position in the period' },
      { label: 'Change, 7 days', parts: [part('3', 'delta', 15, 'gain', { weight: 600 })], help: 'Places gained' },
      { label: 'Popularity', parts: [part('62', 'numeral', 22), part('of 100', 'raised', 11.5, 'graphite')] },
      { label: 'Difficulty', parts: [part('48', 'numeral', 22, 'amber'), part('Fair', 'plain', 12.5, 'amber', { weight: 600 })] },
      { label: 'Results', parts: [part('—', 'placeholder', 22)] },
    ],
    chartTitle: 'Rank history', chartDetail: `Last ${n} days`,
    chart: { days: n, ranks, gaps: ranks.map((r, d) => (d === 17 ? 'The store did not answer' : null)), changes: [{ day: 12, field: 'Subtitle changed' }],
      ticks: [1, 5, 10, 15], best: 1, worst: 16, labels: n === 3650 ? quarters(n) : [0, 7, 14, 21, 28].filter((d) => d < n).map((d) => ({ day: d, text: new Date(Date.UTC(2026, 10, 19 + d)).toLocaleDateString('en-US', { month: 'short', day: 'numeric', timeZone: 'UTC' }) })),
      provisional: ranks.at(-1), provisionalText: 'Today, provisional' },
    topTitle: 'Top results today', topDetail: 'United States',
    top: [
      { rank: 1, storeID: '1500000009', store: 'ios', name: 'Budget Bee', detail: 'Finance', mine: false, delta: 1, deltaHelp: 'Up one' },
      { rank: 2, storeID: '1500000010', store: 'ios', name: 'Coin Keeper: Spending & Savings', mine: false, delta: -1, deltaHelp: 'Down one' },
      { rank: 3, storeID: '1500000001', store: 'ios', name: 'Pocket Ledger', detail: 'You', mine: true, delta: 2, deltaHelp: 'Up two' },
      { rank: 4, storeID: '1500000012', store: 'ios', name: 'Penny Wise', mine: false, new: 'New' },
      { rank: 5, storeID: '1500000011', store: 'ios', name: 'Ledgerly', mine: false, delta: 0 },
    ],
    experiment: { title: 'Subtitle experiment', replaces: 'Replaces “Simple money tracker”', tiles: [{ value: '+4', label: 'places', hue: 'gain' }, { value: '12', label: 'days', hue: 'ink' }], note: 'Measured against the 12 days before.' },
    provenanceTitle: [part('Where This ', 'text', 13, 'ink', { weight: 600 }), part(String(ranks.at(-1)), 'text', 13, 'ink', { weight: 600 }), part('th', 'raised', 8.5, 'ink', { weight: 600 }), part(' Comes From', 'text', 13, 'ink', { weight: 600 })],
    provenance: ['Positions: the store’s own search, once a day.', 'Popularity: Apple Search Ads.'],
    notes: {
      concept: 500 + i, title: 'Notes', help: 'Your notes for this keyword idea, in every country.', shared: 'Shared by every country of this keyword.',
      placeholder: 'Write a note…', note, save: 'Save', cancel: 'Cancel', saved: 'Saved',
      tags, removeHelps: tags.map((t) => `Remove ${t}`), addTag: 'New tag', add: 'Add', adding: 'Adding…',
      others: ['seasonal', 'brand', 'core', 'long tail'], addThis: ['Add seasonal', 'Add brand', 'Add core', 'Add long tail'],
      glyphs: { tag: G.tag, x: G.x, plus: G.plus, check: G.checkCircle, warning: G.warning, question: G.question },
    },
    footnote: 'Ranks are read from the first 250 results.', caretUp: G.caretUp, caretDown: G.caretDown,
  });
}

export function market(code) {
  const [, flag, name] = countriesOf.find((c) => c[0] === code) ?? countriesOf[0];
  const rows = rowsAll.filter((r) => r.code === code);
  const top10 = rows.filter((r) => r.position.numeral && Number(r.position.text) <= 10).length;
  return onFixture('market', {
    key: `1|${code}`, eyebrow: 'Market · Pocket Ledger', flag, country: name, top10: String(top10), total: ` / ${rows.length}`, inTop10: 'keywords in the top 10',
    gauges: [
      { value: 3, label: 'In the top 3', hue: 'signal', faded: false, help: 'Keywords in the top three' },
      { value: top10, label: 'In the top 10', hue: 'ink', faded: false, help: 'Keywords in the top ten' },
      { value: 4, label: 'From 11 to 50', hue: 'graphite', faded: false, help: 'Keywords from 11th to 50th' },
      { value: 2, label: 'Beyond 50', hue: 'graphite', faded: true, help: 'Keywords beyond 50th' },
      { value: 1, label: 'Not ranked', hue: 'graphite', faded: true, help: 'Keywords not in the results' },
    ],
    bands: [3, 3, 4, 0, 2, 1],
    fiche: {
      title: 'Your listing here', readOn: 'Read today',
      lines: [
        { label: 'Name', runs: [{ text: 'Pocket Ledger: ', lit: false }, { text: 'Budget Planner', lit: true }], count: '29/30', over: false, help: '29 of 30 characters' },
        { label: 'Subtitle', runs: [{ text: 'Simple ', lit: false }, { text: 'expense tracker', lit: true }, { text: ' & bills', lit: false }], count: '31/30', over: true, help: 'One character too many' },
        { label: 'Keyword field', runs: [{ text: 'money,', lit: false }, { text: 'savings', lit: true }, { text: ',debt,receipt,scanner', lit: false }], count: '98/100', over: false, help: '98 of 100 characters' },
      ],
      missing: 'Not in the listing', missingHelp: 'Tracked words that appear nowhere in the listing', absent: 'net worth, cash envelope',
    },
    tableTitle: 'Keywords here', tableDetail: `${rows.length} keywords`, headings: ['Keyword', 'Rank', 'Move', 'Difficulty', 'Top apps'], store: 'ios',
    rows: rows.map((r, i) => ({
      phraseID: r.phraseID, phrase: r.keyword, ...(i % 3 === 0 ? { meaning: 'Budget planning' } : {}), ...(i % 2 === 0 ? { place: 'In the name', placeHue: 'signal' } : {}),
      rank: r.position.numeral ? { phraseID: r.phraseID, kind: 'rank', text: r.position.text, hue: r.position.hue, pale: false, help: 'Position ' + r.position.text }
        : { phraseID: r.phraseID, kind: 'notRanked', text: '250+', hue: 'graphite', pale: false, help: 'Not in the first 250' },
      ...(i % 4 === 1 ? {} : { delta: i % 4 === 2 ? 0 : i % 4 === 3 ? -2 : 3, deltaHelp: 'Change in 7 days' }),
      ...(r.difficulty ? { difficulty: r.difficulty } : {}), difficultyMissing: 'Not known yet',
      top: [{ storeID: '1500000009', name: 'Budget Bee', mine: false }, { storeID: '1500000001', name: 'Pocket Ledger', mine: i % 2 === 0 }, { storeID: '1500000010', name: 'Coin Keeper', mine: false }],
    })),
    caretRight: G.caretRight, caretUp: G.caretUp, caretDown: G.caretDown,
  });
}

export function nameWatch(followed) {
  const n = 30;
  // a rank a day, 0 on the days out of the top five (the lanes' runs)
  const mine = Array.from({ length: n }, (_, i) => (i < 4 ? 1 : i === 13 ? 0 : i < 20 ? 2 : 3));
  const theirs = Array.from({ length: n }, (_, i) => (i < 6 ? 0 : i < 20 ? 3 : i === 24 ? 0 : 1 + (i % 2)));
  const card = (rank, storeID, name, extra = {}) => ({ rank, storeID, name, ratings: '★ 4.6 · 2,210', isYou: false, isNewcomer: false, beyond: false, ...extra });
  return onFixture('nameWatch', {
    back: 'Overview', backGlyph: G.arrowLeft,
    page: {
      appID: 1, store: 'ios', storeID: '1500000009', title: 'Budget Bee shows up when people search « Pocket Ledger »',
      lead: 'Since Dec 1 it stands among the first results for your name in the United Kingdom and the United States.',
      follow: { title: 'Follow Budget Bee', help: 'Measure it as a competitor', following: 'Following', followingHelp: 'You follow this app', followed, adding: false, waiting: false, plus: G.plus, check: G.check },
      listing: { url: 'https://example.invalid/bee', title: 'Store page', help: 'Open its store page', glyph: G.external },
      dismiss: { title: 'Dismiss', help: 'Stop watching this app' },
      strips: [
        { id: 'ios:gb|pocket ledger', countryName: 'United Kingdom', note: 'Searched today', term: 'pocket ledger', cards: [
          card(1, '1500000001', 'Pocket Ledger', { isYou: true, tag: 'You' }), card(2, '1500000009', 'Budget Bee', { isNewcomer: true, tag: 'Since Dec 1' }),
          card(3, '1500000010', 'Coin Keeper: Spending & Savings'), card(4, '1500000011', 'Ledgerly'), card(5, '1500000012', 'Penny Wise'),
          card(9, '1500000013', 'Ledger Lite', { beyond: true }),
        ] },
        { id: 'ios:us|pocket ledger', countryName: 'United States', note: 'Searched today', term: 'pocket ledger', cards: [
          card(1, '1500000009', 'Budget Bee', { isNewcomer: true, tag: 'Since Dec 3' }), card(2, '1500000001', 'Pocket Ledger', { isYou: true, tag: 'You' }),
          card(3, '1500000011', 'Ledgerly'), card(4, '1500000010', 'Coin Keeper'), card(5, '1500000012', 'Penny Wise'),
        ] },
      ],
      chart: {
        title: 'The last 30 days', yourName: 'Pocket Ledger', theirName: 'Budget Bee', notInTopFive: 'Not in the top five', notSearched: 'Not searched some days',
        charts: ['ios:gb|pocket ledger', 'ios:us|pocket ledger'].map((id, k) => ({
          id, countryName: k ? 'United States' : 'United Kingdom', start: 'Nov 19', end: 'Dec 18',
          yours: mine, theirs: k ? theirs.map((r) => (r === 0 ? 0 : Math.max(1, r - 1))) : theirs,
          yourRuns: [[0, 13], [14, 30]], theirRuns: [[6, 24], [25, 30]],
          firstSeen: { index: 6, rank: 3, label: 'First seen Nov 25' },
          lanes: [{ name: 'Pocket Ledger', isYou: true, out: [[13, 14]] }, { name: 'Budget Bee', isYou: false, out: [[0, 6], [24, 25]] }],
          unsearched: k === 1, summary: 'Budget Bee entered the top five on Nov 25',
        })),
      },
      told: { text: 'You will be told when another app starts showing up for your name.', settings: 'Alert settings', glyph: G.eye },
      emptyGlyph: G.binoculars, new: 'New',
    },
  });
}

/** The to-do page's stand-in state: a card, three rows, a hidden note; the page's actions move it. */
export function toDoState() {
  const state = { expanded: new Set(), gone: new Set(), showsAll: false, tracked: new Set(), chosen: 'us', notice: null, serial: 0, hiddenBack: false };
  const action = (title, help) => ({ title, help, enabled: true });
  const line = (countries, text, week) => ({ countries: countries.map((c) => c.toUpperCase()), names: countries.map((c) => ({ us: 'United States', fr: 'France', gb: 'United Kingdom' })[c]), countryNames: countries.length ? 'United States' : '', text, ...(week ? { week } : {}) });
  const week = [{ text: '12', hue: 'signal', gap: false, help: 'Mar 4' }, { text: '–', hue: 'graphite', gap: true, help: 'Mar 5' }, { text: '12?', hue: 'graphite', gap: false, help: 'Mar 6' }];
  const row = (id, title, extra = {}) => ({
    id, glyph: G.caretRight, hue: 'graphite', legendHue: 'graphite', legend: 'Near the top 10', chips: [{ code: 'US', name: 'United States' }], title, summary: 'Mean rank 12 this week',
    expanded: state.expanded.has(id), evidenceLegend: 'What Was Measured', evidence: [line(['us'], 'Mean rank 12 this week', week), line([], 'Popularity 42'), line(['us'], 'Third line'), line(['us'], 'Fourth line'), line(['us'], 'Fifth line')],
    showAll: 'Show All 5', showLess: 'Show Less', editLegend: 'The Edit', edit: [line(['us'], 'Put “budget” in the subtitle')],
    notNow: action('Not Now', 'Hides this step for 14 days.'), toggle: state.expanded.has(id) ? 'Hide the Details' : 'Show the Details', ...extra,
  });
  const rows = () => [
    row('near:budget', 'Put “budget” in the subtitle', {
      prepare: action('Prepare', 'Opens Propose a Listing with this change filled in. Nothing goes to the store.'),
      track: state.tracked.has('near:budget') ? { kind: 'done', title: 'Tracked' } : { kind: 'available', action: action('Track', 'Tracks “budget” in US.') },
      keyword: action('Keyword Page', 'Opens “budget” (United States): its ranks, its top 10, its changes.'), keywordPhrase: 101,
    }),
    row('local:fr', 'Find the words people in France use', { glyph: G.caretDown, localWords: action('Find the Local Words', 'Looks up local words') }),
    row('word:ledger', 'Track the store’s word “ledger”', { hue: 'amber', legendHue: 'amberInk', track: { kind: 'working', title: 'Track' } }),
  ].filter((r) => !state.gone.has(r.id)).slice(0, state.showsAll ? 3 : 2);
  const card = () => ({
    id: 'better:money', phrase: '“money”', tracked: state.tracked.has('better:money'),
    countries: [{ code: 'us', name: 'United States', chosen: state.chosen === 'us', help: 'Shows its figures in United States.' }, { code: 'fr', name: 'France', chosen: state.chosen === 'fr', help: 'Shows its figures in France.' }],
    shown: {
      country: state.chosen,
      popularity: state.chosen === 'us'
        ? { legend: 'Popularity', qualifier: 'estimated', qualifierHelp: 'From the App Store’s suggestions', value: 42, valueText: '42', reference: 35.4, referenceText: 'yours: 35', accessibility: 'Popularity: 42, estimated. Your keywords’ middle: 35.' }
        : { legend: 'Popularity', value: 12, valueText: '12', reference: 2.6, referenceText: 'yours: 3', accessibility: 'Popularity: 12. Your keywords’ middle: 3.' },
      difficulty: { legend: 'Difficulty', absent: 'too few review counts in its top 10', accessibility: 'Difficulty: too few review counts in its top 10.' },
      rank: { legend: 'Your Rank Today', rank: 3, text: '3rd', note: 'without tracking it' },
      why: state.chosen === 'us' ? 'Searched more than your keywords in United States.' : 'Searched more than your keywords in France.',
    },
    track: action('Track', 'Tracks “money” in US, FR.'), trackedTitle: 'Tracked', notNow: action('Not Now', 'Hides this step for 14 days.'),
  });
  const say = (id, text) => { state.serial += 1; state.notice = { id, appID: 1, text, undo: 'Undo', serial: state.serial }; };
  return {
    acted: [],
    act(p) {
      if (p.action === 'toggle') { if (!state.expanded.delete(p.id)) state.expanded.add(p.id); }
      else if (p.action === 'notNow') { state.gone.add(p.id); say(p.id, 'Hidden for 14 days.'); }
      else if (p.action === 'undo') { if (state.notice) { state.gone.delete(state.notice.id); state.tracked.delete(state.notice.id); } state.notice = null; }
      else if (p.action === 'showMore') state.showsAll = true;
      else if (p.action === 'showHidden') state.hiddenBack = true;
      else if (p.action === 'choose') state.chosen = p.country;
      else if (p.action === 'track') state.tracked.add(p.id);
      else if (p.action === 'trackCard') { state.tracked.add(p.id); say(p.id, 'Tracked: “money” (US, FR). First measurement at the next run.'); }
      return true;
    },
    view() {
      const shownRows = rows();
      const cards = state.gone.has('better:money') ? [] : [card()];
      const count = shownRows.length + cards.length;
      return onFixture('nextSteps', {
        page: {
          appID: 1, headline: `${count} things to do for Pocket Ledger`, count, intro: 'What your measurements suggest, most useful first.',
          order: 'Most useful first.', waiting: 'Ground lost starts on Mar 20, with 14 days measured; a change’s verdict comes on day 28.',
          elsewhere: [{ store: 'android', count: 2, title: '2 more on Google Play', help: 'Shows this app’s To Do on Google Play.', glyph: 0xe294 }],
          better: { title: 'Better Keywords, Found This Week', detail: 'Searched on Mar 9', cards, empty: { title: 'No better keyword this week', lines: ['None beats yours.'] } },
          changes: { title: 'Changes to Your Listing', detail: 'Most useful first, from your measurements.', rows: shownRows, ...(state.showsAll ? {} : { showMore: 'Show 1 More' }) },
          ...(state.hiddenBack ? {} : { hidden: { text: '1 step hidden until Mar 21', showAgain: 'Show Them Again' } }),
          ...(state.notice ? { notice: state.notice } : {}),
        },
        glyphs: { check: G.check ?? 0xe182, caretRight: G.caretRight, question: G.question },
      });
    },
  };
}
