// A stand-in for quorvel-server showing the first-run flow's app and countries steps: it answers
// "onboarding" with a made-up view and follows the steps' requests as the real server would, each
// change announced by a change event. $STANDIN_ONBOARDING names where it starts ("app",
// "countries-reading" or "countries"); $STANDIN_CALLS, when set, receives every request asked.
import { appendFileSync } from 'node:fs';
import { createInterface } from 'node:readline';

const G = {
  magnifyingGlass: 0xe30c, caretUpDown: 0xe140, wifiX: 0xe4f4, corrected: 0xe08c, check: 0xe182,
  plus: 0xe3d4, checkCircle: 0xe184, pauseCircle: 0xe3a0, info: 0xe2ce, x: 0xe4f6, globe: 0xe28c,
  back: 0xe038, clock: 0xe19a,
};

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
const heading = (n, title, lead) => ({ eyebrow: `Step ${n} of 6`, title, lead, leadWidth: 720 });

// --- The app step ---------------------------------------------------------------------------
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
const app = { query: '', country: 'us', search: 'idle', term: '', mine: {} };
let searchTimer = null;

function column(store, title) {
  const base = { store, title, detail: 'In the store’s order' };
  const storeName = store === 'ios' ? 'the App Store' : 'Google Play';
  const rows = () => (found[store] ?? []).map(([storeID, name, second]) => {
    const id = `${store}:${storeID}`;
    return { id, store, storeID, name, second, mine: app.mine[store] === id };
  });
  if (app.search === 'searching') return { ...base, state: 'searching', answering: 'Asking both stores…', rows: [] };
  if (app.search === 'idle') return { ...base, state: 'ghosts', rows: [] };
  if (store === 'android' && app.term.includes('offline')) {
    return { ...base, state: 'noAnswer', problemTitle: 'No answer from Google Play', problemDetail: 'Try again in a moment.', rows: [] };
  }
  if (app.term.includes('nothing')) {
    return { ...base, state: 'rows', rows: [], nothing: `No app under this name on ${storeName} (${names[app.country]}).` };
  }
  const extra = store === 'ios' && app.term.includes('ledgr')
    ? { corrected: 'The App Store searched “ledger” instead: paste your app’s link if it isn’t listed.' } : {};
  return { ...base, state: 'rows', rows: rows(), ...extra };
}

const appStep = () => ({
  heading: heading(2, 'Your App', 'Find your app in the stores, so that Keldra measures it and not a namesake.'),
  query: app.query, placeholder: 'Your app’s name, or its store link', country: app.country,
  countryLabel: `${flag(app.country)}  ${names[app.country]}`, countryHelp: 'Country', chooser: chooser(all),
  search: 'Search', busy: app.search === 'searching',
  columns: [column('ios', 'App Store'), column('android', 'Google Play')],
  ...(app.search === 'answered' ? { notListed: 'Not listed? Paste its store link in the search field.' } : {}),
  myApp: 'My app', myAppHelp: 'This is my app', glyphs: { magnifyingGlass: G.magnifyingGlass, caretUpDown: G.caretUpDown, wifiX: G.wifiX, corrected: G.corrected, check: G.check },
});

// --- The countries step ---------------------------------------------------------------------
const proposed = [
  ['us', 'Most of your reviews · English'], ['gb', '212 reviews · English'], ['ca', '96 reviews · English, French'],
  ['au', '71 reviews · English'], ['de', '40 reviews · German'], ['fr', '33 reviews · French'],
  ['nl', '12 reviews · Dutch'], ['ie', '9 reviews · English'],
];
const start = process.env.STANDIN_ONBOARDING ?? 'app';
const land = { step: start === 'app' ? 'app' : 'countries', reading: start === 'countries-reading', chosen: ['us', 'gb'] };

function countriesStep() {
  const props = land.reading ? [] : proposed;
  const pending = props.filter(([code]) => !land.chosen.includes(code)).length;
  const others = all.filter((code) => !land.chosen.includes(code));
  const n = land.chosen.length;
  const propSet = new Set(props.map(([c]) => c));
  const same = propSet.size === n && land.chosen.every((c) => propSet.has(c));
  const markets = n * 2;
  return {
    heading: heading(3, 'Countries', 'Keldra measures your keywords in every country you choose, in both stores.'),
    suggested: 'Suggested', languages: 'Your app speaks English, French, German and Dutch',
    showAllProposals: `Show all ${props.length}`, showLess: 'Show less',
    ...(pending ? { addSuggested: `Add ${pending} suggested` } : {}),
    proposals: props.map(([code, reasons]) => ({
      country: code, flag: flag(code), name: names[code], reasons,
      added: land.chosen.includes(code), enabled: !land.chosen.includes(code) || n >= 2,
    })),
    add: 'Add', added: 'Added', ghosts: land.reading && props.length === 0,
    ...(land.reading ? { reading: `Reading your reviews: 3 of ${all.length} countries…` } : {}),
    ...(!pending && props.length && !land.reading ? { nothingToPropose: 'Every suggested country is in your list.' } : {}),
    measuredIn: 'Measured in', countriesCount: n === 1 ? '1 country' : `${n} countries`, showAllCountries: `Show all ${n}`,
    chips: land.chosen.map((code) => ({ country: code, flag: flag(code), name: names[code], removable: n > 1, removeHelp: `Remove ${names[code]}` })),
    more: `+ ${Math.max(0, n - 8)} more`,
    ...(land.chosen.includes('cn') ? { china: 'Google Play is not available in China: only the App Store is measured there.' } : {}),
    addCountry: 'Add a country', others: chooser(others),
    ...(others.length === 0 && props.length && !same ? { keepSuggested: 'Keep only the suggested' } : {}),
    addAll: `Add all ${all.length}`,
    searches: String(3 * markets), perKeyword: 'searches a day for each keyword',
    withKeywords: `With 10 keywords: ${30 * markets} searches a day, about ${Math.ceil(((10 * n * 3 + 2) * 2 * 1.2) / 60)} minutes of searching, in the background.`,
    glyphs: { plus: G.plus, check: G.check, checkCircle: G.checkCircle, pauseCircle: G.pauseCircle, info: G.info, x: G.x, globe: G.globe, back: G.back, clock: G.clock },
  };
}

// --- The view and the requests --------------------------------------------------------------
const view = () => ({
  step: land.step, forward: true,
  ...(land.step === 'app' ? { app: appStep() } : { countries: countriesStep() }),
});

function handle(method, params) {
  switch (method) {
    case 'onboardingSearch':
      if (app.search === 'searching' || !String(params.query ?? '').trim()) return false;
      app.query = params.query;
      app.term = params.query.trim().toLowerCase();
      app.search = 'searching';
      clearTimeout(searchTimer);
      searchTimer = setTimeout(() => { app.search = 'answered'; changed(); }, 1500);
      return true;
    case 'onboardingSearchCountry': app.country = params.country; return true;
    case 'onboardingMine': {
      const { store, id } = params;
      app.mine[store] = app.mine[store] === id ? undefined : id;
      return true;
    }
    case 'onboardingPrimary': land.step = 'countries'; return true;
    case 'onboardingBack': land.step = 'app'; return true;
    case 'onboardingCountry':
      if (params.way === 'remove') {
        if (land.chosen.length > 1) land.chosen = land.chosen.filter((c) => c !== params.country);
      } else if (!land.chosen.includes(params.country)) land.chosen = [...land.chosen, params.country];
      return true;
    case 'onboardingAddSuggested':
      land.chosen = [...land.chosen, ...proposed.map(([c]) => c).filter((c) => !land.chosen.includes(c))];
      return true;
    case 'onboardingKeepSuggested': land.chosen = proposed.map(([c]) => c); return true;
    case 'onboardingAddAllCountries': land.chosen = [...land.chosen, ...all.filter((c) => !land.chosen.includes(c))]; return true;
    default: return false;
  }
}

const write = (message) => process.stdout.write(JSON.stringify(message) + '\n');
const changed = () => write({ event: 'changed' });

createInterface({ input: process.stdin, crlfDelay: Infinity }).on('line', (line) => {
  const request = JSON.parse(line);
  if (process.env.STANDIN_CALLS) appendFileSync(process.env.STANDIN_CALLS, JSON.stringify({ method: request.method, params: request.params ?? null }) + '\n');
  if (request.method === 'root') return write({ id: request.id, result: { mode: 'onboarding', drawn: true } });
  if (request.method === 'onboarding') return write({ id: request.id, result: view() });
  const change = handle(request.method, request.params ?? {});
  write({ id: request.id, result: null });
  if (change) changed();
});
