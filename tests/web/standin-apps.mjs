// Stand-in of the apps page, shaped as the server's "apps" view: the add card with its name search
// per store, the developer catalogue, the keyword-export import, the not-out card, the followed
// apps and the track card. The page's requests change the state as the server would: each action
// shows its working state at once and its outcome when the test lets it come (`held`), both announced. The shared
// stand-in server (standin-server.mjs) answers with it when $STANDIN_APPS names a start:
// "apps" (the catalogue finds the developer's apps) or "apps-nothing" (it finds none).
import { onFixtures } from './fixture-views.mjs';
import { answering, held } from './standin-requests.mjs';

const G = {
  appStore: 0xe974, googlePlay: 0xe294, wifiX: 0xe4f4, magnifyingGlass: 0xe30c, caretDown: 0xe136,
  checkCircle: 0xe184, warningCircle: 0xe4e2, stack: 0xe466, check: 0xe182, info: 0xe2ce, square: 0xe45e,
  checkSquare: 0xe186, fileText: 0xe23a, downloadSimple: 0xe20c, deviceTablet: 0xe1e6, desktop: 0xe560,
};

const flag = (code) => [...code.toUpperCase()].map((c) => String.fromCodePoint(0x1f1e6 + c.charCodeAt(0) - 65)).join('');
const names = {
  us: 'United States', gb: 'United Kingdom', fr: 'France', de: 'Germany', ca: 'Canada', au: 'Australia',
  es: 'Spain', it: 'Italy', nl: 'Netherlands', be: 'Belgium', ch: 'Switzerland', at: 'Austria', se: 'Sweden',
  br: 'Brazil', mx: 'Mexico', jp: 'Japan', ae: 'United Arab Emirates', ie: 'Ireland', pt: 'Portugal', cn: 'China',
};
const country = (code) => ({ code, flag: flag(code), name: names[code] });
const chooser = () => ({
  countries: Object.keys(names).map(country).sort((a, b) => a.name.localeCompare(b.name)),
  finds: true, find: 'Find a country', none: 'No country matches “\u0001”.', magnifyingGlass: G.magnifyingGlass,
});

const storeTitle = { ios: 'App Store', ipad: 'iPad', mac: 'Mac', android: 'Google Play' };
const storeGlyph = { ios: G.appStore, ipad: G.deviceTablet, mac: G.desktop, android: G.googlePlay };
const storeSubject = { ios: 'The App Store', android: 'Google Play' };
const storeName = { ios: 'the App Store', android: 'Google Play' };
const device = { ios: 'iPhone', ipad: 'iPad', mac: 'Mac', android: 'Google Play' };

const found = {
  ios: [
    ['1500000001', 'Pocket Ledger', 'Budget & expense tracker'],
    ['1500000002', 'Pocket Ledger Pro — Family Budgets, Shared Bills and Savings Goals', 'Shared budgets for the whole household'],
    ['1500000003', 'Ledger Lite', '4.6 ★ · 2,140 ratings'],
    ['1500000004', 'Coin Jar', '1500000004'],
    ['1500000005', 'Spend Wise', 'Know where it goes'],
    ['1500000006', 'Bill Day', 'Never miss a bill'],
    ['1500000007', 'Tally Up', 'Seventh, never shown'],
    ['1500000008', 'Cent Sense', 'Eighth, never shown'],
  ],
  android: [
    ['com.pocketledger.app', 'Pocket Ledger', 'Budget & expense tracker'],
    ['com.ledgerlite', 'Ledger Lite: Money Manager', '4.4 ★ · 18,200 ratings'],
    ['com.coinjar.savings', 'Coin Jar Savings', 'com.coinjar.savings'],
  ],
};

// The picture of one catalogue app, as the server's icon cache answers it once it has been fetched.
const receiptIcon = 'data:image/svg+xml,' + encodeURIComponent(
  '<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28"><rect width="28" height="28" rx="6" fill="#2847f0"/>' +
  '<rect x="8" y="6" width="12" height="16" rx="1.5" fill="#fff"/></svg>');
const catalogueApps = [
  { store: 'ios', index: 0, source: { from: 'page', complete: true }, apps: [
    ['1500000001', 'Pocket Ledger', {}],
    ['1500000011', 'Ledger Kids', { icon: 'https://is1-ssl.mzstatic.com/image/thumb/Purple/aa/kids/100x100bb.jpg' }],
    ['1500000012', 'Ledger Watch', { notOut: true }],
    ['1500000013', 'Receipt Box', {
      icon: 'https://is1-ssl.mzstatic.com/image/thumb/Purple/aa/receipt/100x100bb.jpg', picture: receiptIcon }],
  ] },
  { store: 'android', index: 1, source: { from: 'page', complete: false }, apps: [
    ['com.pocketledger.app', 'Pocket Ledger', {}], ['com.pocketledger.kids', 'Ledger Kids', {}],
  ] },
];

function initialTracked() {
  return [
    { id: 1, store: 'ios', storeID: '1500000001', name: 'Pocket Ledger', mine: true, keywords: 12 },
    { id: 2, store: 'android', storeID: 'com.pocketledger.app', name: 'Pocket Ledger', mine: true, keywords: 9 },
    { id: 3, store: 'ios', storeID: '1400000009', name: 'Budget Bee', label: 'Bee', mine: false, keywords: 4 },
    { id: 4, store: 'ios', storeID: 'draft-night-owl', name: 'Night Owl', mine: true, keywords: 3, draft: true },
  ];
}

export function apps(start, announce = () => {}) {
  const s = {
    reference: false, adding: false, searching: false, answers: null, term: '', searchCountry: null, addingFound: null,
    message: null, removing: null, removingID: null, tracking: false, trackMessage: null, draftAdding: false,
    draftMessage: null, twinning: null, linking: null, rowMessageID: null, rowMessage: null,
    catalogue: null, astroBusy: false, astroPreview: null, astroOutcome: null,
    tracked: initialTracked(), nextID: 10, pictures: new Map(), iconsVersion: 0,
  };
  const later = held(announce);
  const ok = (text) => ({ text, succeeded: true });
  const refused = (text) => ({ text, succeeded: false });
  const follow = (app) => { s.tracked.push({ id: s.nextID++, keywords: 0, ...app }); };
  const here = () => new Set(s.tracked.map((a) => `${a.store}:${a.storeID}`));
  const searchCountry = () => s.searchCountry ?? 'us';

  // ---------------------------------------------------------------- view
  function column(store) {
    const base = { store, title: storeTitle[store] };
    if (s.searching) return { ...base, answering: 'The stores are answering…', rows: [] };
    const answer = s.answers?.[store];
    if (!answer) return { ...base, rows: [] };
    if (answer === 'noAnswer') return { ...base, note: `No answer from ${storeTitle[store]}`, noteGlyph: 'wifiX', rows: [] };
    const known = here();
    const rows = answer.apps.slice(0, 6).map(([storeID, name, detail]) => {
      const id = `${store}:${storeID}`;
      return { id, store, storeID, name, detail, here: known.has(id), adding: s.addingFound === id, enabled: !s.addingFound };
    });
    return {
      ...base,
      ...(rows.length ? {} : { note: `No app under this name on ${storeName[store]} (${names[searchCountry()]}).`, noteGlyph: 'magnifyingGlass' }),
      rows,
      ...(answer.corrected ? { corrected: `${storeSubject[store]} searched “${answer.corrected}” instead: paste your app’s link if it isn’t listed.` } : {}),
    };
  }

  const results = () => (s.searching || s.answers ? {
    results: {
      searchedIn: 'Store country', country: country(searchCountry()), chooser: chooser(),
      columns: [column('ios'), column('android')], add: 'Add', tracked: 'Already here', adding: 'Adding…',
    },
  } : {});

  const displayName = (a) => a.label ?? a.name;
  const row = (a) => {
    const siblings = s.tracked.filter((b) => b.storeID === a.storeID && b.store !== 'android');
    const holder = a.mine && a.store === 'ios' && !a.draft;
    const twins = holder ? ['ipad', 'mac'].filter((t) => !siblings.some((b) => b.store === t)).map((t) => ({
      store: t, title: t === 'ipad' ? 'Also on iPad' : 'Also on the Mac', busy: s.twinning === `${a.id}|${t}`, enabled: !s.twinning,
    })) : [];
    return {
      id: a.id, store: storeTitle[a.store], storeGlyph: storeGlyph[a.store], name: a.name,
      ...(a.draft ? { notOut: 'Not out yet' } : {}),
      detail: [a.draft ? 'Not out yet' : a.storeID, a.mine ? 'my app' : 'competitor', a.keywords === 1 ? '1 keyword tracked' : `${a.keywords} keywords tracked`].join(' · '),
      ...(s.rowMessageID === a.id && s.rowMessage ? { message: s.rowMessage } : {}),
      ...(a.draft ? { link: { placeholder: 'Its store link or id', title: 'Link', busy: s.linking === a.id, enabled: !s.linking, help: 'It\'s Out: Link It' } } : {}),
      twins, remove: 'Remove', ...(s.removingID === a.id ? { removing: 'Removing…' } : {}),
    };
  };

  function catalogueView() {
    const c = s.catalogue;
    const filter = c.filter.trim().toLowerCase();
    const lists = c.state !== 'read' ? [] : catalogueApps.map((l) => ({
      index: l.index, store: l.store, title: storeTitle[l.store], selectAll: 'Select All', selectNone: 'Select None',
      source: `From Pocket Labs's page on ${l.store === 'android' ? 'Google Play' : 'the App Store'}: ${l.apps.length} apps.`,
      ...(l.store === 'android' && l.source.complete ? {} : {
        partial: l.store === 'android'
          ? 'Google Play\'s page shows 20 apps at most, sometimes only a selection: connect the Play Console in Settings, with the Play Developer Reporting API turned on, to see them all.'
          : 'Apple\'s page lists 200 apps at most and no Mac app: connect App Store Connect in Settings to see them all.',
      }),
      partialAmber: !l.source.complete,
      apps: l.apps.filter(([, name]) => name.toLowerCase().includes(filter)).map(([storeID, name, extra]) => {
        const id = `${l.store}:${storeID}`;
        const isHere = c.here.has(id);
        return {
          id, store: l.store, storeID, name, ...(extra.icon ? { icon: extra.icon } : {}),
          ...(extra.notOut ? { notOut: 'Not out yet' } : {}),
          detail: `${device[l.store]} · ${storeID}`, here: isHere, ticked: isHere || c.chosen.has(id),
        };
      }),
    }));
    const n = [...c.chosen].filter((id) => !c.here.has(id)).length;
    return {
      title: 'All Your Apps',
      note: 'Every app of your developer account at once, from your store accounts or the stores\' developer pages.',
      filterPlaceholder: 'Filter your apps', filter: c.filter, state: c.state,
      reading: 'Reading your developer catalogue…',
      nothing: 'No catalogue found: add one of your apps first, or connect App Store Connect or the Play Console in Settings.',
      lists, ...(c.outcome ? { outcome: c.outcome } : {}), cancel: 'Cancel', add: n === 1 ? 'Add 1 App' : `Add ${n} Apps`,
      canAdd: n > 0 && !c.working, working: c.working, tracked: 'Already here', iconsVersion: s.iconsVersion,
      glyphs: { magnifyingGlass: G.magnifyingGlass, info: G.info, square: G.square, checkSquare: G.checkSquare, appStore: G.appStore, googlePlay: G.googlePlay },
    };
  }

  function astroView() {
    const p = s.astroPreview;
    return {
      title: 'Import from Astro',
      choose: 'Choose Astro’s CSV…', reading: 'Reading…', busy: s.astroBusy,
      ...(p ? { preview: p } : {}), ...(s.astroOutcome ? { outcome: s.astroOutcome } : {}),
    };
  }

  const view = () => ({
    title: 'Apps and Keywords', catalogueOpen: 'Add All Your Apps…',
    ...(s.catalogue ? { catalogue: catalogueView() } : {}),
    add: {
      title: 'Add an App', placeholder: 'An app\'s name, or its store link or ID', shortName: 'Short name (optional)',
      itsMine: 'It’s my app', button: s.reference ? 'Add' : 'Search',
      ...(s.searching ? { working: 'Searching…' } : s.adding ? { working: 'Adding…' } : {}),
      ...(s.message ? { message: s.message } : {}), ...results(),
    },
    astro: astroView(),
    notOut: {
      title: 'An App Not Out Yet',
      note: 'Its keywords are measured from today: who holds them, how hard they are, what the store suggests. Its own ranks start the day the store shows it.',
      name: 'Its name', storeLabel: 'Store',
      stores: ['ios', 'ipad', 'mac', 'android'].map((v) => ({ value: v, label: storeTitle[v], glyph: storeGlyph[v] })),
      storeID: 'Its id, if you have one',
      itsMine: 'It’s my app', add: 'Add', busy: s.draftAdding, ...(s.draftMessage ? { message: s.draftMessage } : {}),
    },
    tracked: {
      title: 'Tracked Apps', rows: s.tracked.map(row),
      ...(s.removing ? { removing: {
        question: `Remove ${s.removing.name}?`,
        message: 'Its measured ranks will be erased from the database (the daily backups keep them for 30 days).',
        confirm: 'Remove the App and Its History', cancel: 'Cancel',
      } } : {}),
    },
    track: {
      title: 'Track a Keyword', choose: 'Choose…',
      apps: s.tracked.map((a) => ({ value: String(a.id), label: `${displayName(a)} · ${storeTitle[a.store]}` })),
      meaning: 'Meaning (e.g. light meter)', country: 'Country', language: 'Language (Play)', word: 'Word typed in this country',
      button: 'Track', busy: s.tracking, ...(s.trackMessage ? { message: s.trackMessage } : {}),
      note: 'A meaning groups the same word in each country (light meter, belichtungsmesser, esposimetro…): one line of the grid.',
    },
    glyphs: {
      appStore: G.appStore, googlePlay: G.googlePlay, magnifyingGlass: G.magnifyingGlass,
    },
  });

  // ---------------------------------------------------------------- requests
  const isReference = (text) => /^(https?:\/\/|id\d+$|\d{6,}$|[a-z][\w]*(\.[a-z][\w]*)+$)/i.test(text.trim());
  function search(text) {
    const term = text.trim();
    if (!term || s.searching) return false;
    s.searching = true;
    s.message = null;
    s.term = term;
    later(() => {
      s.searching = false;
      const nothing = term.includes('nothing');
      s.answers = {
        ios: { apps: nothing ? [] : found.ios, ...(term.includes('ledgr') ? { corrected: 'ledger' } : {}) },
        android: term.includes('offline') ? 'noAnswer' : { apps: nothing ? [] : found.android },
      };
    });
    return true;
  }
  const findByID = (id) => s.tracked.find((a) => a.id === id);
  const which = (method, id) => (typeof id === 'number' && findByID(id) ? null : { error: `${method}: which app?` });

  const handlers = answering({
    appsText: ({ text = '' }) => {
      const reference = isReference(text);
      const changed = reference !== s.reference;
      s.reference = reference;
      return { changed };
    },
    appsAdd: ({ text = '', isMine = false, label = '' }) => {
      if (!isReference(text)) return { changed: search(text) };
      if (s.adding || !text.trim()) return { changed: false };
      s.adding = true;
      later(() => {
        s.adding = false;
        const storeID = text.trim().match(/(\d{6,})|([a-z]\w*(\.\w+)+)$/i)?.[0] ?? text.trim();
        const store = /^\d+$/.test(storeID) ? 'ios' : 'android';
        if (here().has(`${store}:${storeID}`)) { s.message = refused('This app is already tracked.'); return; }
        follow({ store, storeID, name: label || 'Tally Up', ...(label ? { label } : {}), mine: isMine });
        s.message = ok(`${label || 'Tally Up'} added: its keywords are set up from its own page.`);
      });
      return { changed: true };
    },
    appsSearchCountry: ({ country: code, text = '' }) => {
      if (!(code in names)) return { error: 'appsSearchCountry: which?' };
      s.searchCountry = code;
      search(text);
      return { changed: true };
    },
    appsAddFound: ({ id, isMine = false, label = '' }) => {
      const [store] = String(id).split(':');
      const hit = s.answers?.[store]?.apps?.find(([storeID]) => `${store}:${storeID}` === id);
      if (!hit) return { error: 'appsAddFound: which?' };
      if (s.addingFound) return { changed: false };
      s.addingFound = id;
      later(() => {
        s.addingFound = null;
        follow({ store, storeID: hit[0], name: hit[1], ...(label ? { label } : {}), mine: isMine });
        s.message = ok(`${label || hit[1]} added: its keywords are set up from its own page.`);
      });
      return { changed: true };
    },
    appsRemove: ({ id }) => which('appsRemove', id) ?? (s.removing = findByID(id), { changed: true }),
    appsRemoveCancel: () => { const changed = !!s.removing; s.removing = null; return { changed }; },
    appsRemoveConfirm: () => {
      const app = s.removing;
      if (!app) return { changed: false };
      s.removing = null;
      s.removingID = app.id;
      later(() => { s.tracked = s.tracked.filter((a) => a.id !== app.id); s.removingID = null; });
      return { changed: true };
    },
    appsTwin: ({ id, store }) => {
      const wrong = which('appsTwin', id);
      if (wrong) return wrong;
      if (!(store in storeTitle)) return { error: 'appsTwin: which store?' };
      if (s.twinning) return { changed: false };
      s.twinning = `${id}|${store}`;
      later(() => {
        const app = findByID(id);
        follow({ store, storeID: app.storeID, name: app.name, mine: true, keywords: app.keywords });
        s.twinning = null;
        s.rowMessageID = id;
        s.rowMessage = ok(`${app.name} is measured on the ${device[store]} too, its ${app.keywords} keywords from today.`);
      });
      return { changed: true };
    },
    appsLink: ({ id, text = '' }) => {
      const wrong = which('appsLink', id);
      if (wrong) return wrong;
      if (!text.trim() || s.linking) return { changed: false };
      s.linking = id;
      later(() => {
        const app = findByID(id);
        s.linking = null;
        s.rowMessageID = id;
        if (!isReference(text)) { s.rowMessage = refused('This isn’t a store link or id.'); return; }
        app.storeID = text.trim();
        app.draft = false;
        s.rowMessage = ok(`${app.name} is now ${app.storeID}: its keywords and history stay.`);
      });
      return { changed: true };
    },
    appsTrack: ({ appID, phrase = '', country: where = '' }) => {
      if (typeof appID !== 'number') return { error: 'appsTrack: which app?' };
      const app = findByID(appID);
      if (!app || s.tracking) return { changed: false };
      s.tracking = true;
      later(() => {
        s.tracking = false;
        if (!phrase.trim() || !where.trim()) { s.trackMessage = refused('Type the word and its country.'); return; }
        app.keywords++;
        s.trackMessage = ok(`“${phrase.trim()}” is tracked for ${displayName(app)} in ${where.trim().toUpperCase()}.`);
      });
      return { changed: true };
    },
    appsDraft: ({ name = '', store, storeID = '', isMine = true }) => {
      if (!(store in storeTitle)) return { error: 'appsDraft: which store?' };
      if (!name.trim() || s.draftAdding) return { changed: false };
      s.draftAdding = true;
      later(() => {
        s.draftAdding = false;
        follow({ store, storeID: storeID.trim() || `draft-${name.trim().toLowerCase().replace(/\s+/g, '-')}`, name: name.trim(), mine: isMine, draft: !storeID.trim() });
        s.draftMessage = ok(`${name.trim()} added, not out yet: track its keywords below.`);
      });
      return { changed: true };
    },
    catalogueOpen: () => {
      s.catalogue = { state: 'reading', filter: '', chosen: new Set(), here: new Set(s.tracked.filter((a) => a.mine).map((a) => `${a.store}:${a.storeID}`)), working: false, outcome: null };
      const opened = s.catalogue;
      later(() => {
        opened.state = start === 'apps-nothing' ? 'nothing' : 'read';
        // The lists' pictures reach the icon cache after the lists, when the test lets them.
        if (opened.state === 'read') later(() => {
          for (const l of catalogueApps) for (const [storeID, , extra] of l.apps) if (extra.picture) s.pictures.set(storeID, extra.picture);
          s.iconsVersion += 1;
        });
      });
      return { changed: true };
    },
    catalogueFilter: ({ text = '' }) => { if (s.catalogue) s.catalogue.filter = text; return { changed: !!s.catalogue }; },
    catalogueToggle: ({ id }) => {
      if (!s.catalogue) return { error: 'catalogueToggle: no catalogue' };
      const { chosen, here: mine } = s.catalogue;
      if (!mine.has(id)) { if (chosen.has(id)) chosen.delete(id); else chosen.add(id); }
      return { changed: true };
    },
    catalogueChoose: ({ index, all }) => {
      if (!s.catalogue) return { error: 'catalogueChoose: no catalogue' };
      const list = catalogueApps.find((l) => l.index === index);
      for (const [storeID] of list?.apps ?? []) {
        const id = `${list.store}:${storeID}`;
        if (all && !s.catalogue.here.has(id)) s.catalogue.chosen.add(id); else s.catalogue.chosen.delete(id);
      }
      return { changed: true };
    },
    catalogueCancel: () => { const changed = !!s.catalogue; s.catalogue = null; return { changed }; },
    catalogueAdd: () => {
      const c = s.catalogue;
      if (!c || c.working) return { changed: false };
      c.working = true;
      later(() => {
        c.working = false;
        const chosen = [...c.chosen].filter((id) => !c.here.has(id));
        // Ledger Watch is not out: the stand-in's store refuses it, as a failed add keeps the sheet open.
        if (chosen.includes('ios:1500000012')) { c.outcome = refused('Ledger Watch couldn’t be added: the App Store doesn’t show it yet.'); return; }
        for (const id of chosen) {
          const [store, storeID] = id.split(':');
          const name = catalogueApps.flatMap((l) => l.apps).find(([sid]) => sid === storeID)[1];
          follow({ store, storeID, name, mine: true });
        }
        s.message = ok(chosen.length === 1 ? '1 app added: its keywords are set up from its own page.' : `${chosen.length} apps added: each one's keywords are set up from its own page.`);
        if (s.catalogue === c) s.catalogue = null;
      });
      return { changed: true };
    },
    astroRead: ({ name = '', text }) => {
      if (typeof text !== 'string') return { error: 'astroRead: which file?' };
      if (s.astroBusy) return { changed: false };
      s.astroBusy = true;
      later(() => {
        s.astroBusy = false;
        const lines = text.split('\n').slice(1).filter((l) => l.trim());
        if (!/^App Name,App Id,Platform,Keyword/.test(text)) {
          s.astroPreview = null;
          s.astroOutcome = refused('This file isn’t an Astro export: its first line should start with App Name, App Id, Platform, Keyword.');
          return;
        }
        const good = lines.filter((l) => l.split(',').length >= 5);
        const skipped = lines.length - good.length;
        const countries = new Set(good.map((l) => l.split(',')[4]));
        s.astroOutcome = null;
        s.astroPreview = {
          file: name.split('/').pop() || 'astro.csv', apps: '1 app: Pocket Ledger',
          summary: good.length
            ? `${good.length === 1 ? '1 search' : `${good.length} searches`} to add: ${good.length === 1 ? '1 keyword' : `${good.length} keywords`} in ${countries.size === 1 ? '1 country' : `${countries.size} countries`}`
            : 'Nothing to add.',
          ...(good.length ? { more: `1 already tracked · Apple’s popularity for ${good.length} searches, as Astro read it` } : {}),
          notes: good.length ? ['Left out: Japan (not among the countries Keldra measures)'] : [],
          ...(skipped ? { skipped: skipped === 1 ? '1 line skipped: line 3 (without a keyword)' : `${skipped} lines skipped` } : {}),
          importTitle: good.length === 1 ? 'Import 1 Search' : `Import ${good.length} Searches`, importEnabled: good.length > 0, cancel: 'Cancel',
          searches: good.length,
        };
      });
      return { changed: true };
    },
    astroImport: () => {
      if (s.astroBusy || !s.astroPreview) return { changed: false };
      s.astroBusy = true;
      later(() => {
        const n = s.astroPreview.searches;
        s.astroBusy = false;
        s.astroPreview = null;
        s.astroOutcome = ok(`${n === 1 ? '1 search' : `${n} searches`} added for Pocket Ledger: measured from the next run.`);
      });
      return { changed: true };
    },
    astroCancel: () => { s.astroPreview = null; s.astroOutcome = null; return { changed: true }; },
    icon: ({ storeID }) => ({
      result: s.pictures.has(storeID) ? { url: s.pictures.get(storeID), version: s.iconsVersion } : { version: s.iconsVersion },
      changed: false,
    }),
  });

  return {
    views: () => {
      const v = view();
      if (v.astro.preview) { const { searches: _, ...preview } = v.astro.preview; v.astro.preview = preview; }
      return onFixtures({ apps: v });
    },
    handles: (method) => method in handlers,
    handle: (method, params) => handlers[method](params),
  };
}
