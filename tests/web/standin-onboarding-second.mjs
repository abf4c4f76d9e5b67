// Stand-in views of the first-run flow's keywords, competitors and measure steps, shaped as the
// server answers them, with the requests of those steps moving them as the server would. Run as a
// program, it is a stand-in server behind the relay: it shows the step named in the file
// $STANDIN_STEP_FILE (read when the page connects), notes every request in $STANDIN_CALLS and
// announces a change after each request that changes the view.
import { appendFileSync, readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const G = {
  sparkle: 0xe6a2, question: 0xe3e8, listMagnifyingGlass: 0xebe0, wifiX: 0xe4f4, clock: 0xe19a, check: 0xe182,
  corrected: 0xe08c, checkCircle: 0xe184, warning: 0xe4e0, magnifyingGlass: 0xe30c,
  pauseCircle: 0xe3a0, link: 0xe2e2, translate: 0xe4a2,
  appStoreLogo: 0xe974, googlePlayLogo: 0xe294, desktop: 0xe560, deviceTablet: 0xe1e6,
};
const heading = (n, title, lead) => ({ eyebrow: `Step ${n} of 6`, title, lead, leadWidth: 720 });
const countries = [['us', '🇺🇸', 'United States'], ['gb', '🇬🇧', 'United Kingdom'], ['de', '🇩🇪', 'Germany'], ['fr', '🇫🇷', 'France'], ['es', '🇪🇸', 'Spain']];
const stores = [['ios', 'App Store'], ['android', 'Google Play']];

// ---------------------------------------------------------------- keywords
const listing = [
  ['pocket ledger', 'in your app’s name', '1st', ''],
  ['budget', 'in your subtitle', '14th · 71/100', ' Today, your app is 14th in this search. Difficulty 71/100.'],
  ['expense tracker', 'in your subtitle', '6th · 58/100', ' Today, your app is 6th in this search. Difficulty 58/100.'],
  ['money manager', 'in your subtitle', '250+ · 64/100', ' Today, your app isn’t in the first 250 results of this search. Difficulty 64/100.'],
];
const suggested = [
  ['budg', 'budget planner', '9th'], ['budg', 'budget app', '22nd'], ['budg', 'budgeting for couples', ''],
  ['expense', 'expense report', '31st'], ['expense', 'expense tracker with receipts', ''],
  ['money', 'money saving challenge', ''], ['money', 'money tracker', '11th'], ['money', 'money manager & budget planner', ''],
];

export function keywordsState() {
  return { ticked: new Set(['budget', 'expense tracker', 'budget planner']), chosenForYou: false };
}

export function keywords(state) {
  const chip = (text, help, detail) => ({
    id: text.normalize('NFC').toLowerCase(), text, ticked: state.ticked.has(text), help,
    ...(detail ? { detail } : {}),
  });
  const groups = [];
  for (const [prefix, text, detail] of suggested) {
    const label = `“${prefix}”`;
    let group = groups.find((g) => g.prefix === label);
    if (!group) groups.push(group = { prefix: label, chips: [] });
    group.chips.push(chip(text, `Shown as people type “${prefix}”`, detail));
  }
  const n = state.ticked.size;
  const markets = stores.flatMap(([store, title]) => countries.map(([code, flag, name]) => ({ key: `${store}:${code}`, flag, store: title, help: `${title} (${name})` })));
  return {
    heading: heading(4, 'Your Keywords', 'The words people type to find an app like yours. Keldra proposes them from your listing and from what the store shows as people type: keep the ones that describe your app.'),
    keywords: 'Keywords',
    keywordHelp: 'A keyword is a word, or a few, that people type in the store’s search. Your rank on each one decides who finds your app.',
    ticked: `${n} of 10 ticked`,
    chooseForMe: 'Choose for Me',
    chooseForMeHelp: 'Ticks up to 10: your listing’s own phrases first, then what people type that stays close to them.',
    canChoose: true,
    ...(state.chosenForYou ? { chosenForYou: 'Chosen for you: untick any of them, or tick others.' } : {}),
    fromListing: 'From Your Listing',
    checksLegend: 'beside each: your place today · difficulty out of 100',
    listing: listing.map(([text, origin, detail, more]) => chip(text, origin + more, detail)),
    asPeopleType: 'What People See as They Type',
    suggestedBy: 'suggested by the App Store (United States)',
    groups,
    asking: 'The store is answering…',
    cap: '10 to start: add more any time in Keywords.',
    full: n >= 10,
    everyDay: 'Every Day',
    searches: String(n * markets.length * 3),
    perDay: 'searches a day',
    ...(n > 0 ? { searchingTime: 'About 2 minutes of searching, in the background' } : {}),
    eachSearched: `${n} keywords, each searched 3 times a day on:`,
    tags: markets,
    more: `+ ${markets.length - 8} more`,
    checks: 'Plus 15 checks a day that the stores answer right.',
    checksHelp: 'In each country, on each store, your app is searched on its own name: it must come up in the top 3.',
    glyphs: { sparkle: G.sparkle, question: G.question, listMagnifyingGlass: G.listMagnifyingGlass, wifiX: G.wifiX, clock: G.clock, check: G.check },
  };
}

function keywordRequests(state) {
  return {
    onboardingKeyword: ({ id }) => {
      const text = [...listing.map((l) => l[0]), ...suggested.map((s) => s[1])].find((t) => t.toLowerCase() === id);
      if (text === undefined) return { error: 'onboardingKeyword: which?' };
      if (state.ticked.has(text)) state.ticked.delete(text);
      else if (state.ticked.size < 10) state.ticked.add(text);
      return { changed: true };
    },
    onboardingChooseForMe: () => {
      for (const text of [...listing.map((l) => l[0]).slice(1), ...suggested.map((s) => s[1])]) {
        if (state.ticked.size < 10) state.ticked.add(text);
      }
      state.chosenForYou = true;
      return { changed: true };
    },
  };
}

// ---------------------------------------------------------------- competitors
const rivals = {
  ios: [
    ['ios:1001', '1001', 'Budget Bee', '★ 4.7 · 12,480 ratings', 'Ahead of you on all 6 of your keywords', '2nd on “budget” 🇺🇸, where you’re 14th'],
    ['ios:1002', '1002', 'Coinwise: Money Manager', '★ 4.5 · 3,210 ratings', 'Ahead of you on 5 of your 6 keywords', '1st on “money manager” 🇺🇸, where you’re not in the top 250'],
    ['ios:1003', '1003', 'Spendly', '★ 4.6 · 980 ratings', 'Ahead of you on 4 of your 6 keywords'],
    ['ios:1004', '1004', 'Ledgerly — Expense Tracker with a very long name indeed', '★ 4.2 · 410 ratings', 'Ahead of you on 3 of your 6 keywords', '3rd on “expense tracker” 🇬🇧, where you’re 6th'],
    ['ios:1005', '1005', 'Piggy Plan', '', 'Ahead of you on 2 of your 6 keywords'],
    ['ios:1006', '1006', 'Monthly Money', '★ 4.0 · 88 ratings', 'Ahead of you on 1 of your 6 keywords'],
  ],
  android: [
    ['android:com.bee.budget', 'com.bee.budget', 'Budget Bee', '★ 4.6 · 45,210 ratings', 'Ahead of you on 4 of the 5 keywords searched so far', '1st on “budget” 🇺🇸, where you’re 19th'],
    ['android:com.coinwise', 'com.coinwise', 'Coinwise', '★ 4.4 · 8,002 ratings', 'Ahead of you on 3 of the 5 keywords searched so far'],
  ],
};
const finds = {
  ios: [['ios:2001', '2001', 'Budget Bee Pro', 'Budgets for families'], ['ios:2002', '2002', 'Bee Money', '★ 4.1 · 120 ratings']],
  android: [['android:com.bee.pro', 'com.bee.pro', 'Budget Bee Pro', 'Budgets for families'], ['android:org.beemoney', 'org.beemoney', 'Bee Money', 'org.beemoney']],
};

export function competitorsState() {
  return { following: new Set(['ios:1001', 'android:com.bee.budget']), more: false, query: '', searching: false, answered: false, message: '' };
}

const full = (state, store) => [...state.following].filter((id) => id.startsWith(store + ':')).length >= 5;

export function competitors(state) {
  const places = (ranks) => ranks.map(([keyword, kind, text, top, flag]) => ({ keyword, kind, text, ...(kind === 'ranked' ? { flag } : {}), top }));
  const row = (store) => ([id, storeID, name, rating, why, lead]) => ({
    id, store, storeID, name, ...(rating ? { rating } : {}), following: state.following.has(id), enabled: !full(state, store), why, ...(lead ? { lead } : {}),
  });
  const iosRows = rivals.ios.slice(0, state.more ? 6 : 4).map(row('ios'));
  return {
    heading: heading(5, 'Who’s Ahead of You', 'Your keywords, searched just now as your customers search them: where your app stands, and the apps that show before it. Tick the ones to follow: they’re measured in your own searches, at no extra cost.'),
    place: {
      title: 'Your Place Today', detail: 'one search each, just now', showAll: 'Show All 6', showLess: 'Show Less', longest: 6,
      stores: [
        {
          store: 'ios', title: 'App Store', logo: G.appStoreLogo, searched: '6 keywords searched',
          name: { text: 'People typing “pocket ledger” find your app in position 1.', found: true },
          figures: [{ value: '2', label: 'in the top 10' }, { value: '2', label: 'further down' }, { value: '2', label: 'not found' }],
          places: places([
            ['expense tracker', 'ranked', '6th', true, '🇺🇸'], ['budget planner', 'ranked', '9th', true, '🇺🇸'],
            ['budget', 'ranked', '14th', false, '🇺🇸'], ['budget app', 'ranked', '22nd', false, '🇬🇧'],
            ['money manager', 'other', 'not in the top 250', false], ['expense report for freelancers', 'other', 'not in its 38 results', false],
          ]),
        },
        {
          store: 'android', title: 'Google Play', logo: G.googlePlayLogo, searched: '5 keywords searched',
          name: { text: 'People typing “pocket ledger” find your app only in position 5: someone looking for it can miss it.', found: false },
          figures: [{ value: '1', label: 'in the top 10' }, { value: '2', label: 'further down' }, { value: '2', label: 'not found' }],
          places: places([
            ['expense tracker', 'ranked', '8th', true, '🇺🇸'], ['budget', 'ranked', '19th', false, '🇺🇸'],
            ['budget planner', 'corrected', 'shows “budget planer”', false], ['money manager', 'ranked', '27th', false, '🇩🇪'],
            ['budget app', 'other', 'not in the top 30', false],
          ]),
        },
      ],
      corrected: 'People typing “budget planner” see the results for “budget planer”: your app may not show for it.',
      note: 'The daily measure searches 3 times and keeps the middle one: these places can still move a little. Searched in your first 3 countries; the first measurement covers all 5.',
    },
    columns: [
      {
        store: 'ios', title: 'App Store', detail: 'ahead of you in your searches',
        toggle: state.more ? { way: 'less', title: 'Show Less' } : { way: 'more', title: 'Show 2 More', help: '+ 2 more in your keywords’ top 10s' },
        state: 'rows', rows: iosRows, ...(full(state, 'ios') ? { cap: '5 apps followed a store: untick one to follow another.' } : {}),
      },
      {
        store: 'android', title: 'Google Play', detail: 'searching · 5 of 6',
        state: 'rows', rows: rivals.android.map(row('android')), stillSearching: 'Still searching: the list moves as the stores answer.',
      },
      {
        store: 'mac', title: 'Mac App Store', detail: 'searching · 0 of 6',
        state: 'searching', rows: [], message: 'Searching your keywords as your customers do…',
      },
    ],
    notListed: 'Not in the List?',
    rivalQuery: state.query,
    rivalPlaceholder: 'A competitor’s name, or its App Store or Google Play link',
    search: 'Search',
    busy: state.searching,
    ...(state.message ? { rivalMessage: state.message } : {}),
    ...(state.searching ? { rivalAnswering: 'The stores are answering…' } : {}),
    ...(state.answered ? {
      found: [
        ...stores.map(([store, title]) => ({
          store, title, apps: finds[store].map(([id, storeID, name, second]) => ({ id, store, storeID, name, second, following: state.following.has(id), enabled: !full(state, store) })),
        })),
        { store: 'mac', title: 'Mac App Store', message: 'Nothing found on the Mac App Store in the United States.', apps: [] },
      ],
    } : {}),
    follow: 'Follow', following: 'Following', followHelp: 'Measured in the same searches as your app: no extra search.',
    glyphs: { corrected: G.corrected, checkCircle: G.checkCircle, warning: G.warning, wifiX: G.wifiX, magnifyingGlass: G.magnifyingGlass, check: G.check },
  };
}

function competitorRequests(state, announce) {
  const ids = [...Object.values(rivals).flat(), ...Object.values(finds).flat()].map((r) => r[0]);
  return {
    onboardingFollow: ({ store, id }) => {
      if (!store || !ids.includes(id) || !id.startsWith(store + ':')) return { error: 'onboardingFollow: which?' };
      if (state.following.has(id)) state.following.delete(id);
      else if (!full(state, store)) state.following.add(id);
      return { changed: true };
    },
    onboardingShowMore: ({ store }) => { if (store === 'ios') state.more = true; return { changed: true }; },
    onboardingShowLess: ({ store }) => { if (store === 'ios') state.more = false; return { changed: true }; },
    onboardingRivalSearch: ({ query }) => {
      if (query == null) return { error: 'onboardingRivalSearch: what?' };
      Object.assign(state, { query, searching: true, answered: false, message: '' });
      setTimeout(() => { Object.assign(state, { searching: false, answered: true }); announce(); }, 500);
      return { changed: true };
    },
  };
}

// ---------------------------------------------------------------- measure
export function measureState() {
  return { stage: -1 };
}

const readings = [
  { phase: 'Reading your listing: 1 of 2', fraction: 0, results: 0 },
  { phase: 'Checking each store with your app’s name: 4 of 10', fraction: 0.16, results: 0 },
  { phase: 'Searching your keywords: 38 of 90', fraction: 0.49, results: 3 },
];
const results = [
  ['budget', 'us', '🇺🇸', 'ios', 'App Store', { kind: 'rank', text: '14', hue: 'ink' }],
  ['expense tracker', 'gb', '🇬🇧', 'android', 'Google Play', { kind: 'rank', text: '6', hue: 'signal' }],
  ['money manager', 'de', '🇩🇪', 'ios', 'App Store', { kind: 'notRanked', text: 'not in the top 250', hue: 'graphite' }],
];

export function measure(state) {
  const rows = [
    { label: 'App', kind: 'app', text: 'Pocket Ledger — Budget & Expenses', stores: 'App Store · Google Play',
      storeMarks: [{ title: 'App Store', glyph: G.appStoreLogo }, { title: 'Google Play', glyph: G.googlePlayLogo }],
      icon: { store: 'ios', storeID: '1500000001' } },
    { label: 'Keywords', kind: 'text', text: '3' },
    { label: 'Countries', kind: 'text', text: 'United States, United Kingdom, Germany, France and Spain' },
    { label: 'Searches a Day', kind: 'figure', text: '90' },
    { label: 'Time', kind: 'text', text: 'About 2 minutes a day' },
    { label: 'Every Day', kind: 'text', text: 'Every day at 06:10' },
  ];
  const base = {
    heading: heading(6, 'Start Measuring', 'Keldra searches each keyword as your customers do, then writes down what the store shows.'),
    summaryTitle: 'What Will Be Measured', rows,
  };
  const glyphs = { pauseCircle: G.pauseCircle, wifiX: G.wifiX, link: G.link };
  if (state.stage < 0) {
    return {
      ...base,
      whatHappens: {
        title: 'What Happens Now',
        lines: [
          'It reads your listing in each country, to know what people see.',
          'It checks that each store answers for the right country, with your app’s own name.',
          'It searches each keyword once, about one search a second: the first ranks show in Overview.',
          'Twice more, at least 20 minutes apart: the day’s rank is the middle of the three.',
          'Then every day at 06:10, with nothing for you to do.',
          'PC asleep or off at that time? It measures once your PC is back on, and a day it misses is filled from the Keldra network when possible.',
        ],
      },
      connect: { title: 'Connect Your Stores (Optional)', note: 'With an App Store Connect key, Store history adds how many people found your app by searching; with a Google Play service account, your listing’s visitors. Any time, in Settings.' },
      localWords: {
        title: 'Some Countries Search in Another Language',
        note: 'Your keywords are tracked as written in countries where people search in another language: Germany, France and Spain. Before the first measurement, the agent can propose the word people type there; the store’s own suggestions check it, and you choose.',
        cost: '42 AI requests left today', find: 'Find the Local Words', translate: G.translate,
      },
      glyphs,
    };
  }
  const reading = readings[Math.min(state.stage, readings.length - 1)];
  return {
    ...base,
    measuring: {
      title: 'Measuring', phase: reading.phase, fraction: reading.fraction,
      ...(reading.results ? { firstSearches: 'First Searches' } : {}),
      results: results.slice(0, reading.results).map(([phrase, country, flag, store, title, cell], i) => ({
        id: `${1766000000 + i}.0|${store}:${country}|${phrase}`, phrase: `“${phrase}”`, flag, store: title,
        place: `${title} (${countries.find((c) => c[0] === country)[2]})`,
        cell: { phraseID: 0, ...cell, pale: false, help: 'Your app’s rank in this search' },
      })),
    },
    glyphs,
  };
}

function measureRequests(state, announce) {
  return {
    // The main button starts the first measurement; each reading arrives a moment later.
    onboardingPrimary: () => {
      if (state.stage >= 0) return { changed: false };
      state.stage = 0;
      const next = () => {
        if (state.stage >= readings.length - 1) return;
        state.stage++;
        announce();
        setTimeout(next, 350);
      };
      setTimeout(next, 350);
      return { changed: true };
    },
    localWordsOpen: () => ({ changed: false }),
  };
}

// ---------------------------------------------------------------- the flow's frame
/** The first-run flow shown on one of these three steps, moved by the page's requests. */
export function laterSteps(step, announce = () => {}) {
  const states = { keywords: keywordsState(), competitors: competitorsState(), measure: measureState() };
  const blocks = { keywords: () => keywords(states.keywords), competitors: () => competitors(states.competitors), measure: () => measure(states.measure) };
  const handlers = {
    ...keywordRequests(states.keywords),
    ...competitorRequests(states.competitors, announce),
    ...(step === 'measure' ? measureRequests(states.measure, announce) : { onboardingPrimary: () => ({ changed: false }) }),
    icon: () => ({ result: null }),
  };
  const number = { keywords: 4, competitors: 5, measure: 6 }[step];
  const titles = ['Welcome', 'Your App', 'Countries', 'Keywords', 'Competitors', 'Measure'];
  return {
    handles: (method) => method === 'onboarding' || method in handlers,
    handle: (method, params) => {
      if (method === 'onboarding') {
        return {
          result: {
            step, forward: true,
            scale: titles.map((title, i) => ({ number: i + 1, title, passed: i + 1 < number, current: i + 1 === number })),
            scaleLabel: 'Set-up steps', check: G.check,
            footer: { setUpLater: 'Set Up Later', setUpLaterHelp: 'Finish the set-up another time', back: 'Back', primary: 'Continue', busy: false, enabled: true, returnMovesOn: true, checkCircle: G.checkCircle },
            [step]: blocks[step](),
          },
        };
      }
      return handlers[method](params);
    },
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const step = readFileSync(process.env.STANDIN_STEP_FILE, 'utf8').trim();
  const announce = () => process.stdout.write('{"event":"changed"}\n');
  const flow = laterSteps(step, announce);
  createInterface({ input: process.stdin, crlfDelay: Infinity }).on('line', (line) => {
    const request = JSON.parse(line);
    if (process.env.STANDIN_CALLS) appendFileSync(process.env.STANDIN_CALLS, JSON.stringify({ method: request.method, params: request.params ?? null }) + '\n');
    if (!flow.handles(request.method)) {
      process.stdout.write(JSON.stringify({ id: request.id, result: null }) + '\n');
      return;
    }
    const { result = null, error, changed } = flow.handle(request.method, request.params ?? {});
    process.stdout.write(JSON.stringify(error ? { id: request.id, error } : { id: request.id, result }) + '\n');
    if (changed) announce();
  });
}
