// Stand-in of the niche finder page, shaped as the server's "niche" view: the pickers, the read
// button with a run's progress and ending, the map laid out in pixels for the width the page
// reports, the openings list and the app ideas. The page's requests change the state as the server
// would and each change is announced (a run's searches and the AI's answer a moment later). The
// shared stand-in server (standin-server.mjs) answers with it
// when $STANDIN_NICHE names a start: "read" (yesterday's finished reading of games in the United
// States, sixty searches on the map), "asking" (the same while the AI is asked for ideas) or "fresh"
// (no category picked, nothing shown until games are picked). The stand-in's label boxes are set beside their dots; the
// server's own placement is tested with the server.
import { onFixture } from './fixture-views.mjs';
import { answering, held } from './standin-requests.mjs';

const G = {
  info: 0xe2ce, caretDown: 0xe136, check: 0xe182, warningCircle: 0xe4e2, listMagnifyingGlass: 0xebe0,
  lightbulb: 0xe2dc, appStore: 0xe974, googlePlay: 0xe294,
};
const flag = (code) => [...code.toUpperCase()].map((c) => String.fromCodePoint(0x1f1e6 + c.charCodeAt(0) - 65)).join('');
const countries = { us: 'United States', gb: 'United Kingdom', fr: 'France', de: 'Germany', ca: 'Canada' };
const categories = [
  { id: '6000', text: 'Business', indented: false }, { id: '6014', text: 'Games', indented: false },
  { id: '7001', text: 'Action', indented: true }, { id: '7003', text: 'Arcade', indented: true },
  { id: '6013', text: 'Health & Fitness', indented: false },
];
const countryText = (code) => flag(code) + '  ' + countries[code];
// The reading's openings, best first, by ordinal.
const phrases = [
  { id: 1, term: 'habit tracker', popularity: '60', difficulty: '24', withinReach: '6 of 10' },
  { id: 2, term: 'mood diary', popularity: '55', difficulty: '12', withinReach: '8 of 10' },
  { id: 4, term: 'focus timer', popularity: '50', difficulty: '38', withinReach: '4 of 10' },
  { id: 0, term: 'daily planner', popularity: '40', difficulty: '31', withinReach: '5 of 10' },
];
// A one-pixel picture, for the tiles whose app has an icon.
const picture = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
const pictured = new Set(['1500000000', '1500000003']);
const tiles = Array.from({ length: 10 }, (_, id) => (id < 4
  ? { id, appID: String(1500000000 + id), name: 'App ' + (id + 1), withinReach: id === 3, empty: false, help: 'App ' + (id + 1) }
  : { id, name: '', withinReach: false, empty: true, help: 'No app holds this place' }));

// Every search of the map: the four openings, then fifty-six more spread over the plot.
const measured = [
  { id: 1, term: 'habit tracker', popularity: 60, difficulty: 24, score: 62, sharedBy: 4 },
  { id: 2, term: 'mood diary', popularity: 55, difficulty: 12, score: 58, sharedBy: 2 },
  { id: 4, term: 'focus timer', popularity: 50, difficulty: 38, score: 47, sharedBy: 6 },
  { id: 0, term: 'daily planner', popularity: 40, difficulty: 31, score: 40, sharedBy: 1 },
  ...Array.from({ length: 56 }, (_, i) => ({
    id: 5 + i, term: 'search ' + (5 + i), popularity: 5 + ((i * 37) % 90), difficulty: (i * 53) % 100,
    score: (i * 17) % 30, sharedBy: i % 9,
  })),
];
const ideaRows = [
  { title: 'A habit tracker with a mood diary', phrases: ['habit tracker', 'mood diary'], why: 'Both searches are popular and their top 10 holds small apps.' },
  { title: 'A focus timer for daily planning', phrases: ['focus timer', 'daily planner'], why: 'Popular enough, and the top 10 is within reach.' },
];

function mapOf(s) {
  const w = Math.max(s.width, 1);
  const h = w / (64 / 45);
  const plot = { x: 52, y: 36, width: Math.max(w - 64, 1), height: Math.max(h - 80, 1) };
  const clamp = (v) => Math.min(100, Math.max(0, v));
  const x = (v) => clamp(v) * plot.width / 100 + plot.x;
  const y = (v) => (1 - clamp(v) / 100) * plot.height + plot.y;
  const rect = (x0, y0, x1, y1) => ({ x: x0, y: y0, width: x1 - x0, height: y1 - y0 });
  const zone = (p, d) => (p < 50 ? undefined : d <= 40 ? 'openGround' : d >= 60 ? 'crowded' : undefined);
  const dots = (s.measuring === null ? (s.read ? measured : []) : measured.slice(0, s.measuring)).map((m) => {
    const radius = 2.5 + 0.4 * Math.min(16, m.sharedBy);
    const dot = { id: m.id, term: m.term, x: x(m.difficulty), y: y(m.popularity), radius };
    const z = zone(m.popularity, m.difficulty);
    return {
      ...dot, ...(z ? { zone: z } : {}), hue: z === 'openGround' ? 'signal' : 'graphite',
      callout: { title: m.term, lines: [`Popularity ${m.popularity}, Apple’s figure`, `Difficulty ${m.difficulty}`, '6 of 10 places within reach', `Used in ${m.sharedBy} app names`], x: dot.x + radius + 8, y: Math.max(2, dot.y - radius - 8 - 100), width: 200, height: 100 },
    };
  });
  const labels = dots.filter((d) => d.id < 5).map((d, i) => {
    const width = d.term.length * 7 + 2;
    if (i < 3) return { id: d.id, text: d.term, frame: { x: d.x + d.radius + 6, y: d.y - 7.5, width, height: 15 } };
    const frame = { x: d.x + 30, y: d.y + 30, width, height: 15 };
    const n = Math.hypot(30, 30);
    return { id: d.id, text: d.term, frame, leader: { fromX: d.x + 30 / n * (d.radius + 1.5), fromY: d.y + 30 / n * (d.radius + 1.5), toX: frame.x, toY: frame.y } };
  });
  const open = dots.filter((d) => d.zone === 'openGround').length;
  return {
    title: 'Map of Searches', note: 'Popularity up, difficulty across', width: w, height: h, plot,
    gridX: [x(25), x(50), x(75)], gridY: [y(25), y(50), y(75)],
    xTicks: [0, 25, 50, 75, 100].map((value) => ({ value, position: x(value) })),
    yTicks: [0, 25, 50, 75, 100].map((value) => ({ value, position: y(value) })),
    openGround: rect(x(0), y(100), x(40), y(50)), crowded: rect(x(60), y(100), x(100), y(50)),
    legends: [
      { zone: 'openGround', title: 'Open ground', note: 'Popular, weak top 10', frame: { x: x(0), y: plot.y - 31, width: 120, height: 28 }, trailing: false, hue: 'signal' },
      { zone: 'crowded', title: 'Crowded', note: 'Popular, strong top 10', frame: { x: x(100) - 120, y: plot.y - 31, width: 120, height: 28 }, trailing: true, hue: 'graphite' },
    ],
    difficultyAxis: 'Difficulty', popularityAxis: 'Popularity', dots, labels,
    pending: s.running ? [x(20), x(45), x(70)] : [],
    ...(s.selected === null ? {} : { selected: s.selected }),
    empty: dots.length ? undefined : { text: s.running ? 'Dots appear as searches are measured.' : 'Read a category to see its searches here.', x: plot.x + plot.width / 2, y: plot.y + plot.height * 0.72, width: Math.min(plot.width - 40, 340) },
    summary: dots.length ? `${dots.length} searches by popularity and difficulty; ${open} in the open ground.` : 'The map of searches by popularity and difficulty: none measured yet.',
    summaryHint: 'Each search is a dot; its callout gives its figures.', running: s.running,
  };
}

function ideasOf(s) {
  const rows = s.ideas.map((idea, id) => ({
    id, title: idea.title, chips: idea.phrases.map((term) => {
      const m = measured.find((p) => p.term === term);
      return { term, popularity: String(m.popularity), difficulty: String(m.difficulty), label: `${term}, popularity ${m.popularity}` };
    }), why: idea.why, phrases: idea.phrases, label: idea.title, planHelp: `Plans “${idea.title}”`,
    prefill: { name: idea.title, phrases: idea.phrases, store: 'ios', country: s.country },
  }));
  return {
    title: 'App Ideas', asking: s.asking, skeletons: 3, rows, arrival: s.arrival, planThisApp: 'Plan This App',
    ...(s.asking ? { waiting: 'Thinking: this can take a while.' } : {
      ...(rows.length ? { byline: 'Written just now · 11 left this month' } : { lead: 'Ask for app ideas built on the best openings.' }),
      ask: { title: rows.length ? 'Suggest Others' : 'Suggest Apps', primary: !rows.length, enabled: true, note: 'Uses 1 of your 12 requests this month.' },
    }),
  };
}

export function niche(start, announce) {
  const read = start === 'read' || start === 'asking';
  const s = {
    country: 'us', genre: read ? 6014 : null, read, running: false, step: 0,
    ending: null, selected: read ? 1 : null, chosen: new Set(read ? [1, 2, 4] : []), frozen: null,
    width: 640, planning: 0, asking: start === 'asking', ideas: [], arrival: 0,
    // The searches a run of today has measured so far; null while the map shows yesterday's reading.
    measuring: null,
  };
  // What the server reports after a request, once the test lets it (`held`), announced.
  const later = held(announce);
  const listed = () => {
    // Today's run, once it has measured searches, ranks focus timer first.
    const ids = s.measuring ? [4, 1, 2, 0] : phrases.map((p) => p.id);
    const order = s.frozen ? [...s.frozen, ...ids.filter((id) => !s.frozen.includes(id))] : ids;
    return s.read ? order.map((id) => phrases.find((p) => p.id === id)) : [];
  };
  const row = (p) => ({
    ...p, estimated: false, openGround: Number(p.popularity) >= 50, chosen: s.chosen.has(p.id), selected: s.selected === p.id,
    label: `${p.term}, popularity ${p.popularity}, difficulty ${p.difficulty}`,
    ...(s.selected === p.id ? { detail: { tiles, lines: ['Used in 2 app names of 10.', 'Median top 10: 45 ratings.'] } } : {}),
    choose: 'Choose ' + p.term,
  });
  const view = () => {
    const n = s.chosen.size;
    const terms = listed().filter((p) => s.chosen.has(p.id)).map((p) => p.term);
    const category = s.genre === null ? 'Choose a category' : categories.find((c) => c.id === String(s.genre)).text;
    return onFixture('niche', {
      title: 'Find a Niche', lead: 'Read a category’s charts in one country, and see which searches are popular and still easy to rank for.',
      controls: {
        label: 'Category to read', store: 'Store', appStore: 'App Store', googlePlay: 'Google Play',
        googlePlayReason: 'A niche is read from the App Store’s charts. For Google Play, find keywords instead.',
        findKeywords: 'Find Keywords', countryTitle: 'Country',
        country: { code: s.country, text: countryText(s.country) }, countryHelp: s.running ? 'Not while a reading runs' : 'Country',
        searchCountry: 'Search a country', noCountry: 'No country matches.', categoryTitle: 'Category', category,
        ...(s.genre === null ? {} : { genre: s.genre }), categoryHelp: s.running ? 'Not while a reading runs' : 'Category',
        noCategory: 'Nothing found', picking: !s.running,
        read: { title: 'Read', enabled: !s.running && s.genre !== null, help: s.genre === null ? 'Pick a category first.' : 'Read the charts and search their phrases.' },
        ...(!s.running && s.read ? { lastReading: 'Read yesterday at 07:00' } : {}),
        ...(s.running ? { progress: { phase: 'Searching phrases', count: `${s.step} of 40`, fraction: s.step / 40, stop: 'Stop' } } : {}),
        ...(!s.running && s.ending ? { ending: s.ending } : {}),
      },
      map: mapOf(s),
      openings: {
        title: 'Best Openings', note: 'Popular searches whose top 10 a new app can reach.', rows: listed().map(row),
        empty: s.read ? undefined : 'The openings appear once a reading has searched its phrases.',
        chosen: n === 0 ? 'None chosen' : `${n} chosen`, chosenCount: n,
        plan: { title: 'Plan an App with These', enabled: n > 0, help: n > 0 ? 'Start a launch plan with the chosen phrases.' : 'Choose some openings first.' },
        ...(terms.length ? { prefill: { name: '', phrases: terms, store: 'ios', country: s.country } } : {}),
      },
      ...(s.read ? { ideas: ideasOf(s) } : {}),
      glyphs: G,
    });
  };
  const changed = (result = null) => ({ result, changed: true });
  const handlers = answering({
    nicheList: (p) => {
      const query = (p.query ?? '').toLowerCase();
      const items = p.which === 'country'
        ? Object.keys(countries).filter((c) => c.startsWith(query) || countries[c].toLowerCase().includes(query)).map((c) => ({ id: c, text: countryText(c), indented: false }))
        : categories.filter((c) => c.text.toLowerCase().includes(query));
      return { result: items, changed: false };
    },
    nicheChoose: (p) => {
      if (p.country) s.country = p.country; else s.genre = p.genre;
      // Games were read yesterday: picking them shows that reading.
      if (s.genre === 6014) s.read = true;
      return changed();
    },
    // Yesterday's map gives way to today's run, whose searches come in as they are measured.
    nicheStart: () => {
      s.running = true; s.step = 0; s.measuring = 0; s.ending = null;
      later(() => { if (s.running) s.step = s.measuring = 12; });
      return changed();
    },
    nicheStop: () => {
      s.running = false;
      s.ending = { text: 'Stopped after 12 searches. Go on to search the rest today.', hue: 'graphite', blocking: false };
      return changed();
    },
    nicheSelect: (p) => { s.selected = p.ordinal ?? null; return changed(); },
    nicheToggle: (p) => { if (s.chosen.has(p.ordinal)) s.chosen.delete(p.ordinal); else s.chosen.add(p.ordinal); return changed(); },
    nicheMove: (p) => {
      const ids = listed().map((r) => r.id);
      const at = ids.indexOf(s.selected);
      s.selected = at < 0 ? ids[0] : ids[Math.min(ids.length - 1, Math.max(0, at + p.step))];
      return changed();
    },
    nicheHover: (p) => {
      s.frozen = p.inside === true && typeof p.order === 'string' ? p.order.split(',').filter(Boolean).map(Number) : null;
      return { result: view(), changed: false };
    },
    nicheMap: (p) => { s.width = p.width; return { result: view(), changed: false }; },
    nicheSuggest: () => {
      s.asking = true;
      later(() => { s.asking = false; s.ideas = ideaRows; s.arrival += 1; });
      return changed();
    },
    openFigure: () => ({ result: null, changed: false }),
    // The first app of the top 10 and the one within reach have a picture; the two others none.
    icon: ({ storeID }) => ({ result: pictured.has(storeID) ? { url: picture, version: 1 } : { version: 1 }, changed: false }),
    // A plan asked for opens the server's plan sheet; cancelling closes it.
    planApp: () => { s.planning += 1; return changed(); },
    planCancel: () => { s.planning = 0; return changed(); },
  });
  return {
    handles: (method) => method in handlers,
    handle: (method, params) => handlers[method](params),
    views: () => ({ niche: view(), planSheet: s.planning ? onFixture('planSheet', { id: `PLAN-${s.planning}` }) : null }),
    announce,
  };
}
