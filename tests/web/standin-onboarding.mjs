// Stand-in views of the first-run flow from the app step to the measure step, shaped as the
// server's "onboarding" view: the frame every step shares (the stop scale, the footer with its
// note and buttons) and the block of the shown step. The steps' requests move the flow as the
// server would: the main button and back walk the steps, and each step's controls change its
// block, every change announced. The shared stand-in server (standin-server.mjs) answers with it
// when $STANDIN_ONBOARDING is set. The welcome is drawn by the real server's test instead.
import { onFixtures } from './fixture-views.mjs';
import { answering, held } from './standin-requests.mjs';

const G = {
  magnifyingGlass: 0xe30c, caretUpDown: 0xe140, wifiX: 0xe4f4, corrected: 0xe08c, check: 0xe182,
  plus: 0xe3d4, checkCircle: 0xe184, pauseCircle: 0xe3a0, info: 0xe2ce, x: 0xe4f6, globe: 0xe28c,
  back: 0xe038, clock: 0xe19a, sparkle: 0xe6a2, question: 0xe3e8, listMagnifyingGlass: 0xebe0,
  warning: 0xe4e0, link: 0xe2e2, translate: 0xe4a2, appStoreLogo: 0xe974, googlePlayLogo: 0xe294,
};

const steps = ['welcome', 'app', 'countries', 'keywords', 'competitors', 'measure'];
const scaleTitles = ['Welcome', 'Your App', 'Countries', 'Keywords', 'Ahead of You', 'First Measurement'];
const titles = ['What Keldra Does', 'Your App', 'Your Countries', 'Your Keywords', 'Who’s Ahead of You', 'First Measurement'];
const heading = (step, lead) => ({ eyebrow: `Step ${steps.indexOf(step) + 1} of 6`, title: titles[steps.indexOf(step)], lead, leadWidth: 720 });

const flag = (code) => [...code.toUpperCase()].map((c) => String.fromCodePoint(0x1f1e6 + c.charCodeAt(0) - 65)).join('');
const names = {
  us: 'United States', gb: 'United Kingdom', fr: 'France', de: 'Germany', ca: 'Canada', au: 'Australia',
  es: 'Spain', it: 'Italy', nl: 'Netherlands', be: 'Belgium', ch: 'Switzerland', at: 'Austria', se: 'Sweden',
  br: 'Brazil', mx: 'Mexico', jp: 'Japan', ae: 'United Arab Emirates', ie: 'Ireland', pt: 'Portugal', cn: 'China',
};
const all = Object.keys(names);
const country = (code) => ({ code, flag: flag(code), name: names[code] });
const chooser = (codes) => {
  const list = codes.map(country);
  if (codes.length >= 13) list.sort((a, b) => a.name.localeCompare(b.name));
  return { countries: list, finds: codes.length >= 13, find: 'Find a country', none: 'No country matches “\u0001”.', magnifyingGlass: G.magnifyingGlass };
};

// ---------------------------------------------------------------- app
const found = {
  ios: [
    ['1500000001', 'Pocket Ledger', 'Budget & expense tracker'],
    ['1500000002', 'Pocket Ledger Pro — Family Budgets, Shared Bills and Savings Goals', 'Shared budgets for the whole household'],
    ['1500000003', 'Ledger Lite', '4.6 ★ · 2,140 ratings'],
    ['1500000004', 'Coin Jar', '1500000004'],
  ],
  android: [
    ['com.pocketledger.app', 'Pocket Ledger', 'Budget & expense tracker'],
    ['com.ledgerlite', 'Ledger Lite: Money Manager', '4.4 ★ · 18,200 ratings'],
    ['com.coinjar.savings', 'Coin Jar Savings', 'com.coinjar.savings'],
  ],
};
const storeTitles = { ios: 'App Store', android: 'Google Play' };

function appState() {
  return { query: '', country: 'us', search: 'idle', term: '', mine: {} };
}

function column(state, store) {
  const base = { store, title: storeTitles[store], detail: 'in the store’s own order' };
  const storeName = store === 'ios' ? 'the App Store' : 'Google Play';
  const rows = () => (found[store] ?? []).map(([storeID, name, second]) => {
    const id = `${store}:${storeID}`;
    return { id, store, storeID, name, second, mine: state.mine[store] === id };
  });
  if (state.search === 'searching') return { ...base, state: 'searching', answering: 'The stores are answering…', rows: [] };
  if (state.search === 'idle') return { ...base, state: 'ghosts', rows: [] };
  if (store === 'android' && state.term.includes('offline')) {
    return { ...base, state: 'noAnswer', problemTitle: 'No answer from Google Play', problemDetail: 'Try again in a moment.', rows: [] };
  }
  if (state.term.includes('nothing')) {
    return { ...base, state: 'rows', rows: [], nothing: `No app under this name on ${storeName} (${names[state.country]}).` };
  }
  const extra = store === 'ios' && state.term.includes('ledgr')
    ? { corrected: 'The App Store searched “ledger” instead: paste your app’s link if it isn’t listed.' } : {};
  return { ...base, state: 'rows', rows: rows(), ...extra };
}

const appStep = (state) => ({
  heading: heading('app', 'Search the App Store and Google Play by its name, or paste its store link. Then pick yours.'),
  query: state.query, placeholder: 'Your app’s name, or its App Store or Google Play link', country: state.country,
  countryLabel: `${flag(state.country)}  ${names[state.country]}`, countryHelp: 'Country', chooser: chooser(all),
  search: 'Search', busy: state.search === 'searching',
  columns: [column(state, 'ios'), column(state, 'android')],
  ...(state.search === 'answered' ? { notListed: 'Not in the list? Paste its App Store or Google Play link in the field.' } : {}),
  myApp: 'My App', myAppHelp: 'Yours: its ranks are measured on your keywords.', glyphs: { magnifyingGlass: G.magnifyingGlass, caretUpDown: G.caretUpDown, wifiX: G.wifiX, corrected: G.corrected, check: G.check },
});

/** The footer's note of the app step: the pick, or what is still to do. */
function appNote(state) {
  const picked = Object.entries(state.mine).filter(([, id]) => id);
  if (!picked.length) return { kind: 'waiting', text: 'Pick your app in the results, or set it up later.' };
  const name = found[picked[0][0]].find(([storeID]) => picked[0][1] === `${picked[0][0]}:${storeID}`)[1];
  return { kind: 'picked', text: `Your app: ${name} · ${picked.map(([store]) => storeTitles[store]).join(' and ')}` };
}

function appRequests(state, announce) {
  const answered = held(announce);
  return {
    onboardingSearch: ({ query }) => {
      if (state.search === 'searching' || !String(query ?? '').trim()) return { changed: false };
      Object.assign(state, { query, term: query.trim().toLowerCase(), search: 'searching' });
      answered(() => { state.search = 'answered'; });
      return { changed: true };
    },
    onboardingSearchCountry: ({ country: code }) => { state.country = code; return { changed: true }; },
    onboardingMine: ({ store, id }) => {
      state.mine[store] = state.mine[store] === id ? undefined : id;
      return { changed: true };
    },
  };
}

// ---------------------------------------------------------------- countries
const proposed = [
  ['us', 'Most of your reviews · English'], ['gb', '212 reviews · English'], ['ca', '96 reviews · English, French'],
  ['au', '71 reviews · English'], ['de', '40 reviews · German'], ['fr', '33 reviews · French'],
  ['nl', '12 reviews · Dutch'], ['ie', '9 reviews · English'],
];

function countriesState(reading) {
  return { reading, chosen: ['us', 'gb'] };
}

function countriesStep(state) {
  const props = state.reading ? [] : proposed;
  const pending = props.filter(([code]) => !state.chosen.includes(code)).length;
  const others = all.filter((code) => !state.chosen.includes(code));
  const n = state.chosen.length;
  const propSet = new Set(props.map(([c]) => c));
  const same = propSet.size === n && state.chosen.every((c) => propSet.has(c));
  const markets = n * 2;
  return {
    heading: heading('countries', 'The App Store and Google Play rank your app country by country. Pick where your customers search: each of your keywords is measured in each country.'),
    suggested: 'Suggested', languages: 'Your app speaks English, French, German and Dutch',
    showAllProposals: `Show all ${props.length}`, showLess: 'Show less',
    ...(pending ? { addSuggested: `Add ${pending} suggested` } : {}),
    proposals: props.map(([code, reasons]) => ({
      country: code, flag: flag(code), name: names[code], reasons,
      added: state.chosen.includes(code), enabled: !state.chosen.includes(code) || n >= 2,
    })),
    add: 'Add', added: 'Added', ghosts: state.reading && props.length === 0,
    ...(state.reading ? { reading: `Reading your reviews: 3 of ${all.length} countries…` } : {}),
    ...(!pending && props.length && !state.reading ? { nothingToPropose: 'Every suggested country is in your list.' } : {}),
    measuredIn: 'Measured in', countriesCount: n === 1 ? '1 country' : `${n} countries`, showAllCountries: `Show all ${n}`,
    chips: state.chosen.map((code) => ({ country: code, flag: flag(code), name: names[code], removable: n > 1, removeHelp: `Remove ${names[code]}` })),
    more: `+ ${Math.max(0, n - 8)} more`,
    ...(state.chosen.includes('cn') ? { china: 'Google Play is not available in China: only the App Store is measured there.' } : {}),
    addCountry: 'Add a country', others: chooser(others),
    ...(others.length === 0 && props.length && !same ? { keepSuggested: 'Keep only the suggested' } : {}),
    addAll: `Add all ${all.length}`,
    searches: String(3 * markets), perKeyword: 'searches a day for each keyword',
    withKeywords: `With 10 keywords: ${30 * markets} searches a day, about ${Math.ceil(((10 * n * 3 + 2) * 2 * 1.2) / 60)} minutes of searching, in the background.`,
    glyphs: { plus: G.plus, check: G.check, checkCircle: G.checkCircle, pauseCircle: G.pauseCircle, info: G.info, x: G.x, globe: G.globe, back: G.back, clock: G.clock },
  };
}

function countryRequests(state) {
  return {
    onboardingCountry: ({ country: code, way }) => {
      if (way === 'remove') {
        if (state.chosen.length > 1) state.chosen = state.chosen.filter((c) => c !== code);
      } else if (!state.chosen.includes(code)) state.chosen = [...state.chosen, code];
      return { changed: true };
    },
    onboardingAddSuggested: () => {
      state.chosen = [...state.chosen, ...proposed.map(([c]) => c).filter((c) => !state.chosen.includes(c))];
      return { changed: true };
    },
    onboardingKeepSuggested: () => { state.chosen = proposed.map(([c]) => c); return { changed: true }; },
    onboardingAddAllCountries: () => { state.chosen = [...state.chosen, ...all.filter((c) => !state.chosen.includes(c))]; return { changed: true }; },
  };
}

// ---------------------------------------------------------------- keywords
// The plan the later steps show: five countries in both stores.
const countries = [['us', '🇺🇸', 'United States'], ['gb', '🇬🇧', 'United Kingdom'], ['de', '🇩🇪', 'Germany'], ['fr', '🇫🇷', 'France'], ['es', '🇪🇸', 'Spain']];
const stores = [['ios', 'App Store'], ['android', 'Google Play']];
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

function keywordsState() {
  return { ticked: new Set(['budget', 'expense tracker', 'budget planner']), chosenForYou: false };
}

function keywords(state) {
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
    heading: heading('keywords', 'The words people type to find an app like yours. Keldra proposes them from your listing and from what the store shows as people type: keep the ones that describe your app.'),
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

function competitorsState() {
  return { following: new Set(['ios:1001', 'android:com.bee.budget']), more: false, query: '', searching: false, answered: false, message: '' };
}

const full = (state, store) => [...state.following].filter((id) => id.startsWith(store + ':')).length >= 5;

function competitors(state) {
  const places = (ranks) => ranks.map(([keyword, kind, text, top, flag]) => ({ keyword, kind, text, ...(kind === 'ranked' ? { flag } : {}), top }));
  const row = (store) => ([id, storeID, name, rating, why, lead]) => ({
    id, store, storeID, name, ...(rating ? { rating } : {}), following: state.following.has(id), enabled: !full(state, store), why, ...(lead ? { lead } : {}),
  });
  const iosRows = rivals.ios.slice(0, state.more ? 6 : 4).map(row('ios'));
  return {
    heading: heading('competitors', 'Your keywords, searched just now as your customers search them: where your app stands, and the apps that show before it. Tick the ones to follow: they’re measured in your own searches, at no extra cost.'),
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
  const answered = held(announce);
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
      answered(() => { Object.assign(state, { searching: false, answered: true }); });
      return { changed: true };
    },
  };
}

// ---------------------------------------------------------------- measure
function measureState() {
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

function measure(state) {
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
    heading: heading('measure', 'Keldra searches each keyword as your customers do, then writes down what the store shows.'),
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
  const read = held(announce);
  return {
    // The main button starts the first measurement; each reading arrives when the test lets it.
    onboardingPrimary: () => {
      if (state.stage >= 0) return { changed: false };
      state.stage = 0;
      const next = () => {
        state.stage++;
        if (state.stage < readings.length - 1) read(next);
      };
      read(next);
      return { changed: true };
    },
    localWordsOpen: () => ({ changed: false }),
  };
}

// ---------------------------------------------------------------- the flow's frame
/**
 * The flow shown from `start` ("app", "countries-reading" for the countries step while the reviews
 * are still read, "countries", "keywords", "competitors" or "measure"). `announce` sends the
 * change event of a change that comes later than its request (a store's answer, a measurement's
 * next reading). Answers the views it adds to the stand-in's and its requests, as `screens` does.
 */
export function onboarding(start, announce = () => {}) {
  const flow = { step: start === 'countries-reading' ? 'countries' : start, forward: true };
  const states = {
    app: appState(), countries: countriesState(start === 'countries-reading'),
    keywords: keywordsState(), competitors: competitorsState(), measure: measureState(),
  };
  const blocks = {
    app: () => appStep(states.app), countries: () => countriesStep(states.countries),
    keywords: () => keywords(states.keywords), competitors: () => competitors(states.competitors),
    measure: () => measure(states.measure),
  };
  const measuring = () => flow.step === 'measure' && states.measure.stage >= 0;
  const enabled = () => ({
    app: Object.values(states.app.mine).some(Boolean), keywords: states.keywords.ticked.size > 0,
  })[flow.step] ?? true;
  const note = () => {
    switch (flow.step) {
      case 'app': return appNote(states.app);
      case 'countries': return { kind: 'picked', text: `Measured in ${states.countries.chosen.length} countries` };
      case 'keywords': return states.keywords.ticked.size ? undefined : { kind: 'waiting', text: 'Tick at least one keyword.' };
      case 'competitors': {
        const following = [...new Set([...Object.values(rivals), ...Object.values(finds)].flat()
          .filter(([id]) => states.competitors.following.has(id)).map(([, , name]) => name))];
        return following.length
          ? { kind: 'picked', text: `Competitors: ${following.join(', ')}` }
          : { kind: 'waiting', text: 'Tick the ones to follow, or continue without.' };
      }
      default: return undefined;
    }
  };
  const footer = () => {
    const shownNote = note();
    return {
      setUpLater: measuring() ? undefined : 'Set Up Later',
      ...(shownNote ? { note: shownNote } : {}),
      ...(measuring() ? {} : { back: 'Back' }),
      primary: flow.step !== 'measure' ? 'Continue' : measuring() ? 'Open Overview' : 'Start Measuring',
      busy: false, enabled: enabled(), returnMovesOn: flow.step !== 'app', checkCircle: G.checkCircle,
    };
  };
  const view = () => {
    const number = steps.indexOf(flow.step) + 1;
    return {
      step: flow.step, forward: flow.forward,
      scale: scaleTitles.map((title, i) => ({ number: i + 1, title, passed: i + 1 < number, current: i + 1 === number })),
      scaleLabel: `Step ${number} of 6: ${titles[number - 1]}`, check: G.check,
      footer: footer(),
      // The server's view is of the welcome, which the stand-in's flow never shows.
      welcome: undefined,
      [flow.step]: blocks[flow.step](),
    };
  };
  const move = (by) => {
    const next = steps[steps.indexOf(flow.step) + by];
    // No welcome block here: back stays on the app step.
    if (!next || next === 'welcome') return { changed: false };
    Object.assign(flow, { step: next, forward: by > 0 });
    return { changed: true };
  };
  const measureMoves = measureRequests(states.measure, announce);
  const handlers = answering({
    ...appRequests(states.app, announce),
    ...countryRequests(states.countries),
    ...keywordRequests(states.keywords),
    ...competitorRequests(states.competitors, announce),
    localWordsOpen: measureMoves.localWordsOpen,
    onboardingPrimary: () => {
      if (!enabled()) return { changed: false };
      return flow.step === 'measure' ? measureMoves.onboardingPrimary() : move(1);
    },
    onboardingBack: () => (measuring() ? { changed: false } : move(-1)),
    onboardingLater: () => ({ changed: false }),
    icon: () => ({ changed: false }),
  });
  return {
    shown: () => flow.step,
    views: () => onFixtures({ root: { mode: 'onboarding', drawn: true }, onboarding: view() }),
    handles: (method) => method in handlers,
    handle: (method, params) => handlers[method](params),
  };
}
