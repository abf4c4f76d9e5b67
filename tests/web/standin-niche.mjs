// Stand-in of the niche finder page, shaped as the server's "niche" view: the pickers, the read
// button with a run's progress and ending, and the openings list. The page's requests change the
// state as the server would and each change is announced. The shared stand-in server
// (standin-server.mjs) answers with it when $STANDIN_NICHE names a start: "read" (yesterday's
// finished reading of games in the United States) or "fresh" (no category picked, nothing read).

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
const tiles = Array.from({ length: 10 }, (_, id) => (id < 4
  ? { id, appID: String(1500000000 + id), name: 'App ' + (id + 1), withinReach: id === 3, empty: false, help: 'App ' + (id + 1) }
  : { id, name: '', withinReach: false, empty: true, help: 'No app holds this place' }));

export function niche(start, announce) {
  const s = {
    country: 'us', genre: start === 'read' ? 6014 : null, read: start === 'read', running: false, step: 0,
    ending: null, selected: start === 'read' ? 1 : null, chosen: new Set(start === 'read' ? [1, 2, 4] : []), frozen: null,
  };
  const listed = () => {
    const ids = phrases.map((p) => p.id);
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
    return {
      title: 'Find a Niche', lead: 'Read a category’s charts in one country, and see which searches are popular and still easy to rank for.',
      controls: {
        label: 'Category to read', store: 'Store', appStore: 'App Store', googlePlay: 'Google Play',
        googlePlayReason: 'A niche is read from the App Store’s charts. For Google Play, find keywords instead.',
        googlePlayUnavailable: 'Not available', findKeywords: 'Find Keywords', countryTitle: 'Country',
        country: { code: s.country, text: countryText(s.country) }, countryHelp: s.running ? 'Not while a reading runs' : 'Country',
        searchCountry: 'Search a country', noCountry: 'No country matches.', categoryTitle: 'Category', category,
        ...(s.genre === null ? {} : { genre: s.genre }), categoryHelp: s.running ? 'Not while a reading runs' : 'Category',
        noCategory: 'Nothing found', picking: !s.running,
        read: { title: 'Read', enabled: !s.running && s.genre !== null, help: s.genre === null ? 'Pick a category first.' : 'Read the charts and search their phrases.' },
        ...(!s.running && s.read ? { lastReading: 'Read yesterday at 07:00' } : {}),
        ...(s.running ? { progress: { phase: 'Searching phrases', count: `${s.step} of 40`, fraction: s.step / 40, stop: 'Stop' } } : {}),
        ...(!s.running && s.ending ? { ending: s.ending } : {}),
      },
      openings: {
        title: 'Best Openings', note: 'Popular searches whose top 10 a new app can reach.', rows: listed().map(row),
        ...(s.read ? {} : { empty: 'The openings appear once a reading has searched its phrases.' }),
        chosen: n === 0 ? 'None chosen' : `${n} chosen`, chosenCount: n,
        plan: { title: 'Plan an App with These', enabled: n > 0, help: n > 0 ? 'Start a launch plan with the chosen phrases.' : 'Choose some openings first.' },
        ...(terms.length ? { prefill: { name: '', phrases: terms, store: 'ios', country: s.country } } : {}),
      },
      glyphs: G,
    };
  };
  const changed = (result = null) => ({ result, changed: true });
  const handlers = {
    nicheList: (p) => {
      const query = (p.query ?? '').toLowerCase();
      const items = p.which === 'country'
        ? Object.keys(countries).filter((c) => c.startsWith(query) || countries[c].toLowerCase().includes(query)).map((c) => ({ id: c, text: countryText(c), indented: false }))
        : categories.filter((c) => c.text.toLowerCase().includes(query));
      return { result: items, changed: false };
    },
    nicheChoose: (p) => {
      if (p.country) s.country = p.country; else s.genre = p.genre;
      return changed();
    },
    nicheStart: () => { s.running = true; s.step = 12; s.ending = null; return changed(); },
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
    openFigure: () => ({ result: null, changed: false }),
    planApp: () => ({ result: null, changed: false }),
  };
  return {
    handles: (method) => method in handlers,
    handle: (method, params) => handlers[method](params),
    views: () => ({ niche: view() }),
    announce,
  };
}
