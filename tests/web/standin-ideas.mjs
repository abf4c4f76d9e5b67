// Stand-in of the keyword ideas page, the launch plan of an app not out yet and the plan sheet,
// shaped as the server's "ideas", "launchPlan" and "planSheet" views. The page's requests change the
// state as the server would: a search and each measure show their working state at once and their
// result later, both announced (a search's and a plan's when the test lets them come, a measure's
// once the page has read the row measuring); a measure-all can be stopped. The shared stand-in server
// (standin-server.mjs) answers with it when $STANDIN_IDEAS names a start: "ideas" or "launchPlan".
import { onFixtures } from './fixture-views.mjs';
import { afterRead, answering, held } from './standin-requests.mjs';

const G = {
  magnifyingGlass: 0xe30c, wifiX: 0xe4f4, listMagnifyingGlass: 0xebe0, check: 0xe182, plus: 0xe3d4,
  chart: 0xe150, caretUpDown: 0xe140, question: 0xe3e8, warningCircle: 0xe4e2, appStore: 0xe974, googlePlay: 0xe294,
  binoculars: 0xea64, caretDown: 0xe136,
};
const flag = (code) => [...code.toUpperCase()].map((c) => String.fromCodePoint(0x1f1e6 + c.charCodeAt(0) - 65)).join('');
const names = {
  us: 'United States', fr: 'France', de: 'Germany', gb: 'United Kingdom', sa: 'Saudi Arabia', jp: 'Japan', it: 'Italy',
  es: 'Spain', nl: 'Netherlands', se: 'Sweden', ca: 'Canada', au: 'Australia', br: 'Brazil',
};
// The countries a plan can be measured in: more than its add menu shows at once, as the store's are.
const planCountries = ['us', 'fr', 'de', 'gb', 'jp', 'it', 'es', 'nl', 'se', 'ca', 'au', 'br'];

export function ideasPlan(start, announce = () => {}) {
  const s = {
    page: start, seed: '', country: 'us', state: 'idle', ideas: [], checks: {}, checking: new Set(), tracking: new Set(),
    measuringAll: null, hangs: true, brief: '', linked: false, sheet: null, sheetID: 0, nothing: false, noAnswer: false,
  };
  const later = held(announce);
  const soon = afterRead(announce);
  const key = (text) => text.normalize('NFC').toLowerCase();

  // ---------------------------------------------------------------- ideas
  function row(text) {
    const id = key(text);
    const check = s.checking.has(id) ? 'measuring' : s.checks[id] ? s.checks[id].kind : 'open';
    const tracked = s.ideas.find((i) => key(i.text) === id)?.tracked;
    const measured = s.checks[id];
    return {
      id, text, ...(tracked ? { tracked: 'Already tracked' } : {}),
      popularity: id.length % 2 ? { value: '54', meter: 0.54, help: 'Apple’s popularity' } : { value: '~30', word: 'estimate', help: 'Estimated' },
      check, ...(check === 'measuring' ? { measuring: 'Measuring…' } : {}),
      ...(measured?.kind === 'checked' ? { rank: { phraseID: 0, kind: 'rank', text: String(measured.rank), hue: 'ink', pale: false, help: 'Ranked ' + measured.rank } } : {}),
      ...(measured?.kind === 'checked' && measured.rank < 20 ? { difficulty: { value: '53', label: 'Medium', hue: 'ink', help: 'Median of 500 reviews' } } : {}),
      ...(measured?.kind === 'checked' && measured.rank >= 20 ? { noDifficulty: 'Not enough reviews to say' } : {}),
      ...(measured?.kind === 'unavailable' ? { words: 'No answer' } : {}),
      measure: 'Measure', measureEnabled: !s.measuringAll, measureHelp: 'Measure it now',
      ...(tracked ? { trackedTitle: 'Tracked' } : {}), track: 'Track', adding: s.tracking.has(id),
      help: tracked ? 'Already in the daily measure' : `Adds “${text}” to the daily measure`,
    };
  }
  function ideas() {
    soon.read();
    const found = s.state === 'found' ? {
      title: `Ideas for “${s.seed.trim()}”`, positionsFor: 'Positions of Pocket Ledger on the App Store',
      count: `${s.ideas.length} ideas · ${names[s.country]}`,
      ...((s.ideas.some((i) => !s.checks[key(i.text)]) || s.measuringAll) ? { measureAll: {
        title: 'Measure all', enabled: !!s.measuringAll || s.checking.size === 0, help: 'Measures every idea one after another',
        ...(s.measuringAll ? { working: `Measuring ${Math.min(s.measuringAll.done + 1, s.measuringAll.total)} of ${s.measuringAll.total}…`, stop: 'Stop' } : {}),
      } } : {}),
      keyword: 'Keyword', popularity: 'Popularity', popularityHelp: 'Apple’s search popularity, 5 to 100',
      position: 'Your position and difficulty', positionHelp: 'Where the app ranks, and how hard the top 10 is',
      ...(s.ideas.length === 0 ? { nothing: 'The store suggested nothing for this word.' } : {}),
      rows: s.ideas.map((i) => row(i.text)),
    } : null;
    return {
      eyebrow: 'App Store · Pocket Ledger', title: 'Find Keywords', intro: 'Type a word your users would search for: the store’s suggestions around it are measured for your app.',
      seed: s.seed, placeholder: 'A word, like budget', country: s.country,
      countries: ['us', 'fr', 'de'].map((code) => ({ code, flag: flag(code), name: names[code] })),
      countryHelp: 'Country', search: 'Search', searching: 'Searching…', adding: 'Adding…', state: s.state,
      ...(s.state === 'found' && s.ideas.length ? { hint: { text: 'Connect Apple Search Ads for Apple’s own figures.', connect: 'Connect' } } : {}),
      ...(s.state === 'searching' ? { answering: 'The store is answering…' } : {}),
      ...(s.state === 'unavailable' ? { noAnswer: 'The store did not answer.', tryAgain: 'Try again in a moment.' } : {}),
      ...(found ? { found } : {}),
      theirKeywords: {
        title: 'Their Keywords', help: 'The searches where a competitor you follow shows up and you don’t track yet.',
        items: [{ storeID: '2000000004', name: 'Penny Budget' }, { storeID: '2000000007', name: 'Spendwise' }],
      },
      glyphs: { magnifyingGlass: G.magnifyingGlass, check: G.check, plus: G.plus },
    };
  }
  function checkOne(id, then = () => {}) {
    s.checking.add(id);
    const run = s.run;
    // The page's first measure-all hangs on its last idea until it is stopped, as a store that
    // does not answer would: the stop control is there to be pressed, however slow the browser.
    if (s.hangs && s.measuringAll && s.measuringAll.done === s.measuringAll.total - 1) return;
    soon.queue(() => {
      if (run !== s.run || !s.checking.has(id)) return;
      s.checking.delete(id);
      const index = s.ideas.findIndex((i) => key(i.text) === id);
      s.checks[id] = id.includes('offline') ? { kind: 'unavailable' } : { kind: 'checked', rank: 4 + index * 9 };
      then();
    });
  }
  function measureAll() {
    const pending = s.ideas.map((i) => key(i.text)).filter((id) => !s.checks[id]);
    if (s.measuringAll || pending.length === 0) return;
    s.measuringAll = { done: 0, total: pending.length };
    const next = () => {
      if (!s.measuringAll) return;
      const id = pending[s.measuringAll.done];
      if (id === undefined) { s.measuringAll = null; return; }
      checkOne(id, () => { if (s.measuringAll) { s.measuringAll.done += 1; next(); } });
    };
    next();
  }
  s.run = 0;

  // ---------------------------------------------------------------- launch plan
  function launchPlan() {
    const briefDone = s.brief.trim() !== '';
    const states = [briefDone ? 'done' : 'toDo', 'done', 'partly', s.linked ? 'done' : 'toDo'];
    const first = states.findIndex((x) => x !== 'done');
    const titles = ['Say what it does', 'Choose its keywords', 'Write its listing', 'Launch it'];
    const details = [briefDone ? s.brief.trim() : 'Not said yet.', '8 keywords measured in 2 countries.', 'Written in English; not yet in French.', s.linked ? 'Linked to its store entry.' : 'Once it is out, link it to its store entry.'];
    const actions = ['edit', 'findMore', 'writeListing', 'linkIt'];
    const actionTitles = ['Edit', 'Find more', 'Write your listing', 'Link it'];
    const words = { done: 'Done', partly: 'Partly done', toDo: 'To do' };
    const meter = (v, word) => ({ value: v, fraction: v / 100, figure: String(v), ...(word ? { word } : {}), help: `${v} of 100`, hue: 'signal' });
    const rows = ['habit tracker', 'daily habits', 'streaks', 'routine', 'goals', 'habit', 'tracker', 'habitica'].map((keyword, i) => ({
      id: 500 + i, keyword, country: i % 2 ? 'France' : 'United States',
      ...(i === 3 ? {} : { popularity: meter(80 - i * 9) }), ...(i === 5 ? {} : { difficulty: meter(20 + i * 8, i < 3 ? 'Low' : 'High') }),
      small: i === 4 ? 'No ratings yet' : `${i % 3} small apps`, ...(i === 4 ? {} : { smallHelp: `${i % 3} of 9 apps under 100 ratings` }),
      smallIDs: i === 0 ? ['1', '2'] : [], smallKnown: i !== 4,
    }));
    return { plan: {
      appName: 'Habit Loop', iconStore: 'ios', iconStoreID: s.linked ? '1600000001' : 'draft-1a2b3c4d', chip: 'Not out yet',
      header: 'App Store, 8 keywords measured before launch: United States and France', eyebrow: 'Launch plan',
      done: `${states.filter((x) => x === 'done').length} of 4 done`, doneCount: states.filter((x) => x === 'done').length,
      steps: states.map((state, i) => ({ kind: i, number: i + 1, title: titles[i], detail: details[i], state, stateWord: words[state], action: actions[i], actionTitle: actionTitles[i], primary: i === first })),
      brief: s.brief, briefCount: count(s.brief, s.brief), linked: s.linked,
      keywordsTitle: 'Keywords before launch', keywordsNote: 'Measured every day from now.',
      columns: { keyword: 'Keyword', country: 'Country', popularity: 'Popularity', difficulty: 'Difficulty', itsTopTen: 'Its top 10' },
      rows, showAll: `Show all ${rows.length}`, showLess: 'Show less', empty: 'No keyword yet.', notMeasuredYet: 'Not measured yet',
      editor: { title: 'What the App Does', cancel: 'Cancel', save: 'Save' },
      link: { note: 'Once it is out, link it to its store entry.', placeholder: 'Its store link or id', button: 'Link' },
      glyphs: { magnifyingGlass: G.magnifyingGlass },
    } };
  }
  function count(text, saved) {
    const length = [...new Intl.Segmenter().segment(text.trim())].length;
    return { length, count: `${length}/500`, over: length > 500, changed: text.trim() !== saved.trim() };
  }

  // ---------------------------------------------------------------- plan sheet
  function planSheet() {
    const sh = s.sheet;
    if (!sh) return null;
    const length = [...new Intl.Segmenter().segment(sh.brief.trim())].length;
    const refusal = !sh.name.trim() ? 'Give the app a name, even a working one.' : !sh.brief.trim() ? 'Say what the app does: the agent writes the listing from it.'
      : length > 500 ? `What the app does is ${length} characters long: 500 at most.` : !sh.countries.length ? 'Choose at least one country.' : null;
    const country = (code, chosen) => ({ code, title: flag(code) + ' ' + names[code], ...(chosen ? { help: 'Remove ' + names[code] } : {}) });
    return {
      id: `SHEET-${s.sheetID}`, title: 'Plan an App', lead: 'An app not out yet: its keywords are measured every day from now, so you know where it can rank before it is out.',
      name: { label: 'Name', placeholder: 'A working name is fine', text: sh.name },
      brief: { label: 'What the App Does', placeholder: 'In a few sentences: who it is for, what it does, what makes it different.', note: 'Required. The agent writes the listing from it.', text: sh.brief, count: `${length}/500`, over: length > 500 },
      store: { label: 'Store', choices: [['ios', 'App Store', G.appStore], ['android', 'Google Play', G.googlePlay]].map(([value, title, glyph]) => ({ value, title, glyph, chosen: sh.store === value })) },
      countries: { label: 'Countries', note: 'Its keywords are measured every day in each.', chosen: sh.countries.map((c) => country(c, true)), add: 'Add a Country', addable: planCountries.filter((c) => !sh.countries.includes(c)).map((c) => country(c, false)) },
      keywords: { label: 'Keywords', placeholder: 'habit tracker, daily habits', note: 'Optional, separated by commas. Once the app is planned, “Find Keywords” proposes more.', text: sh.keywords },
      cancel: 'Cancel', create: 'Create', creating: 'Creating', canCreate: !refusal && !sh.busy, ...(refusal ? { refusal } : {}), busy: sh.busy,
      ...(sh.refused ? { refused: sh.refused } : {}), check: G.check, plus: G.plus, warningCircle: G.warningCircle,
    };
  }

  const done = (changed = true) => ({ result: { done: true }, changed });
  const handlers = answering({
    open: (p) => { if (p.item === 'findKeywords' || p.item === 'ideas') s.page = 'ideas'; return done(); },
    ideasSearch: (p) => {
      s.seed = p.seed;
      if (p.country) s.country = p.country;
      if (!p.seed.trim()) return done();
      s.state = 'searching'; s.run += 1; s.checks = {}; s.checking.clear(); s.measuringAll = null;
      const run = s.run;
      later(() => {
        if (run !== s.run) return;
        const seed = p.seed.trim();
        if (seed === 'offline') { s.state = 'unavailable'; s.ideas = []; return; }
        s.state = 'found';
        s.ideas = seed === 'zzz' ? [] : [seed, `${seed} tracker`, `${seed} offline`, `best ${seed}`].map((text, i) => ({ text, tracked: i === 3 }));
        measureAll();
      });
      return done();
    },
    ideasCountry: (p) => { s.country = p.country; return done(); },
    ideaMeasure: (p) => { checkOne(p.id); return done(); },
    ideaTrack: (p) => {
      s.tracking.add(p.id);
      soon.queue(() => { s.tracking.delete(p.id); const idea = s.ideas.find((i) => key(i.text) === p.id); if (idea) idea.tracked = true; });
      return done();
    },
    ideasMeasureAll: () => { measureAll(); return done(); },
    ideasStop: () => { s.run += 1; s.measuringAll = null; s.checking.clear(); s.hangs = false; return done(); },
    openFigure: () => done(false),
    launchPlanStep: (p) => { if (p.action === 'findMore') s.page = 'ideas'; return done(); },
    briefCount: (p) => ({ result: count(p.text ?? '', s.brief), changed: false }),
    saveBrief: (p) => { s.brief = p.text.trim(); return { result: { text: 'Saved.', succeeded: true }, changed: true }; },
    linkDraft: (p) => {
      if (!/^\d+$/.test(p.text.trim())) return { result: { text: 'Paste the app’s store link or id.', succeeded: false }, changed: false };
      s.linked = true;
      return { result: { text: 'Habit Loop linked to 1600000001.', succeeded: true }, changed: true };
    },
    planApp: () => { s.sheetID += 1; s.sheet = { name: '', brief: '', store: 'ios', countries: ['us'], keywords: '', busy: false, refused: null }; return done(); },
    planEdit: (p) => {
      const sh = s.sheet;
      if (!sh) return { error: 'planEdit: what?' };
      if (typeof p.name === 'string') sh.name = p.name;
      else if (typeof p.brief === 'string') sh.brief = p.brief;
      else if (typeof p.keywords === 'string') sh.keywords = p.keywords;
      else if (p.store === 'ios' || p.store === 'android') sh.store = p.store;
      else if (typeof p.toggle === 'string') sh.countries = sh.countries.includes(p.toggle) ? sh.countries.filter((c) => c !== p.toggle) : [...sh.countries, p.toggle];
      return done();
    },
    planCreate: () => {
      const sh = s.sheet;
      if (!sh) return { error: 'planCreate: no sheet' };
      sh.busy = true;
      later(() => {
        sh.busy = false;
        if (sh.name.trim() === 'Taken') { sh.refused = 'Couldn’t add it: the database is busy'; return; }
        s.sheet = null; s.page = 'launchPlan'; s.brief = sh.brief.trim();
      });
      return done();
    },
    planCancel: () => { s.sheet = null; return done(); },
    theirKeywordsOpen: () => done(false),
  });
  return {
    views: () => onFixtures({ ideas: s.page === 'ideas' ? ideas() : null, launchPlan: s.page === 'launchPlan' ? launchPlan() : null, planSheet: planSheet() }),
    handles: (method) => method in handlers,
    handle: (method, params) => handlers[method](params),
  };
}
