// The stand-in's competitors page and competitor keywords sheet, shaped as the server answers them,
// moved by the page's requests as the server would: follows that go adding → following, a follow
// run with its stop, a history sheet per followed app, and a keyword search that runs and stops.
import { onFixtures, replaced } from './fixture-views.mjs';
import { afterRead, answering } from './standin-requests.mjs';
const G = { check: 0xe182, plus: 0xe3d4, binoculars: 0xea64, caretRight: 0xe13a, checkCircle: 0xe184,
  listMagnifyingGlass: 0xebe0, magnifyingGlass: 0xe30c, warningCircle: 0xe4e2, caretUpDown: 0xe140, question: 0xe3e8,
  clock: 0xe1a0 };

const change = (id, storeID, name, field, before, after, countries, day, extra = {}) => ({
  id, storeID, store: 'ios', name, field, countries: countries.map((c) => c.toUpperCase()),
  countryNames: countries.map((c) => ({ us: 'United States', gb: 'United Kingdom', fr: 'France', de: 'Germany', it: 'Italy', es: 'Spain' })[c]),
  day, ...(before !== undefined ? { before, after } : { without: 'The description was rewritten.' }),
  help: `See every change of ${name}`, ...extra,
});

const changeRows = [
  change('1', '2000000001', 'Budget Bee', 'Subtitle', '“Simple budgets”', '“Budgets for couples”', ['us', 'gb', 'fr', 'de', 'it', 'es'], 'Dec 17',
    { countries: ['US', 'GB', 'FR', 'DE', 'IT'], countryNames: ['United States', 'United Kingdom', 'France', 'Germany', 'Italy'], more: '+1', moreHelp: 'United States, United Kingdom, France and 3 more' }),
  change('2', '2000000002', 'Coin Jar', 'Description', undefined, undefined, ['us'], 'Dec 15'),
  change('3', '2000000001', 'Budget Bee', 'Version', '4.1', '4.2', ['us'], 'Dec 12'),
];

const found = [
  ['2000000001', 'Budget Bee', '★ 4.7', '+0.1 in 28 days', 'gain'], ['2000000002', 'Coin Jar', '★ 4.4', 'Same as 4 weeks ago', 'graphite'],
  ['2000000003', 'Penny Wise', '★ 4.1'], ['2000000004', 'Spendly'], ['2000000005', 'Wallet Wise', '★ 3.9', '-0.2 in 28 days', 'loss'],
  ['2000000006', 'Ledgerly'], ['2000000007', 'Save Up'], ['2000000008', 'Money Tree'], ['2000000009', 'Tally'],
  ['2000000010', 'Budgeteer'], ['2000000011', 'Cents'],
];

// Started on "firstRun", the folder loses its last app once a keyword sheet's search is started, and
// the first-run flow comes back in place of the window, the sheet still open on the server.
export function competitors(announce, start = 'competitors') {
  const work = afterRead(announce);
  let firstRun = false;
  let following = new Set(['2000000001', '2000000002']);
  let adding = new Set();
  let run = null; // { done, total }
  let sheet = null; // the open keyword sheet's competitor
  let keywordRun = null; // { phase, done, total }
  let country = 'us';
  let searched = 0;
  let ending;
  let tracked = new Set();

  const view = () => ({
    eyebrow: 'App Store · Pocket Ledger · Measured on Dec 18', title: 'Competitors',
    lead: 'The apps that show before yours on your keywords, found in the top 10s you measure.',
    actions: run
      ? replaced({ working: `Adding ${Math.min(run.done + 1, run.total)} of ${run.total}…`, stop: 'Stop' })
      : { top: { title: 'Follow the Top 5', help: 'Budget Bee, Coin Jar, Penny Wise, Spendly and Wallet Wise' },
        all: { title: 'Follow All 9', help: 'Follows the 9 close competitors not followed yet' } },
    changes: {
      title: 'Recent Changes', detail: 'Last 30 days · 2 apps followed', showAll: 'Show All 3', showLess: 'Show Less', shown: 2,
      rows: changeRows, byApp: 'By app',
      histories: [
        { storeID: '2000000001', store: 'ios', name: 'Budget Bee', count: '2 changes in 30 days', help: 'See every change of Budget Bee' },
        { storeID: '2000000002', store: 'ios', name: 'Coin Jar', count: '1 change in 30 days', help: 'See every change of Coin Jar' },
      ],
    },
    listTitle: `${found.length} apps found`, showAll: `Show All ${found.length}`, showLess: 'Show Less', shown: 10,
    showMore: `Show ${found.length - 10} More`,
    found: found.map(([storeID, name, rating, ratingChange, ratingHue], i) => ({
      storeID, store: 'ios', name, ...(rating ? { rating, ratingHelp: 'United States: 4.7 from 12,400 ratings' } : {}),
      ...(ratingChange ? { ratingChange, ratingHue } : {}),
      why: `In the top 10 on ${9 - (i % 5)} of your 12 keywords · ahead of you on ${4 - (i % 4)}`,
      best: `Best rank: ${['1st', '2nd', '3rd'][i % 3]} for “budget planner” (United States)`,
      following: following.has(storeID), adding: adding.has(storeID), waiting: !!run,
      followHelp: `Follow ${name}`, theirKeywordsHelp: `Find the keywords ${name} shows for`,
    })),
    notInTheList: 'Not in the list?', addByLink: 'Add by Link', follow: 'Follow', following: 'Following', adding: 'Adding…',
    followingHelp: 'Measured in your searches every day', theirKeywords: 'Their Keywords', glyphs: { check: G.check, plus: G.plus },
  });

  const history = (storeID) => {
    const rows = changeRows.filter((c) => c.storeID === storeID);
    if (!rows.length && !following.has(storeID)) return null;
    const name = found.find(([id]) => id === storeID)?.[1] ?? storeID;
    return {
      storeID, store: 'ios', name, eyebrow: 'Listing history · App Store', done: 'Done',
      reading: 'Read daily since Nov 2 · United States, United Kingdom and France',
      ...(rows.length ? {} : { empty: 'No change seen since Nov 2.' }), emptyGlyph: G.clock,
      days: [...new Set(rows.map((r) => r.day))].map((day) => ({ label: `Tuesday ${day}`, changes: rows.filter((r) => r.day === day) })),
    };
  };

  const rows = () => [['budget planner', 3, 5], ['couples budget', 1, null], ['expense split', 7, 40], ['bill tracker', 12, null]]
    .slice(0, Math.min(4, searched)).map(([term, their, yours]) => ({
      id: term, term, source: 'From its subtitle',
      their: { text: `#${their}`, hue: their <= 10 ? 'signal' : 'ink', numeral: true },
      yours: yours ? { text: `#${yours}`, hue: yours <= 10 ? 'signal' : 'ink', numeral: true } : { text: 'Not in top 250', hue: 'graphite', numeral: false },
      popularity: { value: '~62', word: 'estimate', help: 'Estimated from store suggestions' },
      ...(their === 7 ? {} : { difficulty: { value: '48', label: 'medium', hue: 'ink', help: 'Median of 640 ratings' } }),
      difficultyUnknown: 'Not enough ratings to say', ...(tracked.has(term) ? { tracked: 'Tracked' } : {}), track: 'Track',
      adding: false, addingWord: 'Adding…', help: tracked.has(term) ? 'Already in the daily measurement.' : `Adds “${term}” to the daily measurement.`,
    }));

  const keywordsView = () => sheet && ({
    eyebrow: 'Their Keywords · App Store', store: 'ios', storeID: sheet, name: found.find(([id]) => id === sheet)[1], done: 'Done',
    lead: 'The searches where it shows in the United States App Store, found by searching its words one by one.',
    country, countries: [{ code: 'us', flag: '🇺🇸', name: 'United States' }, { code: 'gb', flag: '🇬🇧', name: 'United Kingdom' }],
    countryEnabled: !keywordRun, countryHelp: 'Country',
    ...(keywordRun ? { working: `Searching ${keywordRun.done + 1} of ${keywordRun.total}…`, stop: 'Stop', start: undefined }
      : { start: { title: searched ? 'Continue' : 'Find Their Keywords', help: 'Searches the store term by term' } }),
    ...(ending ? { ending } : {}),
    ...(searched ? { list: { title: 'Where They Show', detail: `in ${rows().length} of ${searched} searches · Dec 18`, showAll: 'Show All', showLess: 'Show Less',
      columns: [{ title: 'Keyword' }, { title: 'Their Position', help: 'Where it ranks' }, { title: 'Your Position', help: 'Where you rank' },
        { title: 'Popularity', help: 'How often people search it' }, { title: 'Difficulty', help: 'How crowded the search is' }], rows: rows() }, nothingYet: undefined }
      : { nothingYet: 'Nothing searched yet for this competitor in this country.' }),
    glyphs: { check: G.check,
      plus: G.plus },
  });

  const changed = (result = null) => ({ result, changed: true });
  const handlers = answering({
    rivalHistory: (p) => ({ result: history(p.storeID), changed: false }),
    followFound: (p) => {
      adding.add(p.storeID);
      work.queue(() => { adding.delete(p.storeID); following.add(p.storeID); });
      return changed();
    },
    followAll: () => { run = { done: 0, total: 3 }; return changed(); },
    stopFollow: () => { run = null; return changed(); },
    addByLink: () => ({ result: null, changed: false }),
    theirKeywordsOpen: (p) => {
      sheet = p.storeID;
      return changed();
    },
    theirKeywordsClose: () => { sheet = null; return changed(); },
    theirKeywordsCountry: (p) => { country = p.country; return changed(); },
    theirKeywordsStart: () => {
      // Started from a first-run window: the flow comes back while the sheet is still open here.
      if (start === 'firstRun') firstRun = true;
      keywordRun = { done: 1, total: 8 };
      ending = undefined;
      searched = 2;
      return changed();
    },
    theirKeywordsStop: () => { keywordRun = null; ending = `Stopped after ${searched} searches: “Continue” goes on from there today.`; return changed(); },
    theirKeywordsTrack: (p) => { tracked.add(p.id); return changed(); },
    icon: () => ({ result: null, changed: false }),
  });
  return {
    handles: (method) => method in handlers,
    handle: (method, params) => handlers[method](params),
    views: () => {
      if (firstRun) return onFixtures({ root: { mode: 'onboarding', drawn: false }, onboarding: {} });
      work.read();
      return onFixtures({ competitors: view(), theirKeywords: keywordsView() });
    },
  };
}
