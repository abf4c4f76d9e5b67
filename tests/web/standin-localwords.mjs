// The stand-in's local-words sheet, shaped as the server answers "localWords" and moved by the
// sheet's requests as the server would: an ask that proposes words, store checks that come back
// once the page has read the words checking, selection, own words, use, keep and use-all, and groups that fold.
import { onFixture } from './fixture-views.mjs';
import { afterRead, answering } from './standin-requests.mjs';
const G = { translate: 0xe4a2, checkCircle: 0xe184, minusCircle: 0xe32c, warningCircle: 0xe4e2 };
const dot = ' · ';

// [country code, flag and name, search languages, the AI's words with their store answer]
const places = {
  fr: ['🇫🇷  France', 'Search in French', [['planificateur budget', true], ['budget planning', false]]],
  de: ['🇩🇪  Germany', 'Search in German', [['haushaltsbuch', true], ['budgetplaner', false]]],
  es: ['🇪🇸  Spain', 'Search in Spanish', [['presupuesto', true]]],
  it: ['🇮🇹  Italy', 'Search in Italian', [['bilancio familiare', false]]],
  at: ['🇦🇹  Austria', 'Search in German', [['haushaltsbuch', true]]],
};

/** The sheet; `announce` sends the change event of a change that comes after its request. */
export function localWordsSheet(announce) {
  let open = false;
  let focus;
  let asking = false;
  let usingAll = false;
  let used = 0;
  const expanded = new Set();
  const groups = [
    { id: 'Budget planning|budget', word: 'budget', detail: `Copied from English${dot}1 country`, countries: ['fr'] },
    { id: 'Budget planning|budget planner', word: 'budget planner', detail: `Copied from English${dot}4 countries`, countries: ['de', 'es', 'it', 'at'] },
  ];
  const rows = new Map();
  const reset = () => {
    rows.clear();
    for (const group of groups)
      for (const code of group.countries)
        rows.set(`${group.id}|${code}`, { code, word: group.word, state: 'notAsked', candidates: [], selected: null, draft: '' });
  };
  reset();

  const mark = (c) => (c.checking ? 'checking' : c.suggested === true ? 'suggested' : c.suggested === false ? 'refused' : undefined);
  const choice = (row) => row.candidates.find((c) => c.id === row.selected) ?? row.candidates[0];
  const rowView = (id, row) => {
    const [place, languages] = places[row.code];
    const chosen = choice(row);
    const settled = row.state === 'kept' ? 'Kept as written.' : row.state === 'used' ? `Tracked as “${row.usedWord}” since Dec 27` : undefined;
    const openRow = !settled;
    return {
      id, place, stores: 'App Store', languages,
      ...(settled ? { settled } : {}),
      ...(openRow && !row.candidates.length ? { empty: 'Not asked yet: use “Find Local Words”.' } : {}),
      candidates: row.candidates.map((c) => ({
        id: c.id, text: c.text, chosen: c.id === chosen?.id, ...(mark(c) ? { mark: mark(c) } : {}),
        ...(c.byYou ? { byYou: 'yours' } : {}),
        help: c.suggested === true ? 'The store suggests it' : c.suggested === false ? 'The store doesn’t suggest it' : 'Not checked yet',
      })),
      ...(openRow && chosen ? { checks: { text: chosen.checking ? '' : chosen.suggested === undefined ? 'Not checked yet'
        : `${chosen.suggested ? 'Suggested' : 'Not suggested'} by the App Store in ${place.split('  ')[1]}${dot}Dec 27`, suggested: !!chosen.suggested } } : {}),
      own: { placeholder: 'Your word', draft: row.draft, check: 'Check', checkHelp: 'Checks your word in the store’s suggestions' },
      ...(openRow ? { actions: {
        use: 'Use', ...(row.working ? { working: 'Switching…' } : {}), useEnabled: !!chosen && !usingAll && !row.working,
        useHelp: chosen ? `Tracks “${chosen.text}” instead of “${row.word}”` : 'Not asked yet: use “Find Local Words”.',
        keep: 'Keep as Written', keepEnabled: !row.working && !usingAll, keepHelp: 'People there type it this way',
      } } : {}),
    };
  };
  const toAsk = () => [...rows.values()].filter((r) => r.state === 'notAsked').length;
  const suggested = () => [...rows.values()].filter((r) => r.state === 'proposed' && r.candidates.some((c) => c.suggested)).length;
  const view = () => {
    soon.read();
    if (!open) return null;
    const n = toAsk();
    const ordered = [...groups.filter((g) => g.word === focus), ...groups.filter((g) => g.word !== focus)];
    return onFixture('localWords', {
      title: 'Local Words', lead: 'Some keywords are tracked as written where people search in another language.', done: 'Done',
      find: { title: 'Find Local Words', ...(asking ? { working: 'Asking…' } : {}), enabled: n > 0 && !usingAll },
      useAll: { title: 'Use All Suggested', ...(usingAll ? { working: 'Switching…' } : {}), enabled: suggested() > 0 && !asking, help: 'Uses every word a store suggests' },
      cost: n > 0 ? `One AI proposal for ${n} keywords${dot}9 proposals left this month` : `Every keyword was asked${dot}9 proposals left this month`,
      ...(asking ? { status: { text: 'Asking the AI agent…', failed: false } } : {}),
      groups: ordered.map((g) => ({
        id: g.id, word: `“${g.word}”`, detail: g.detail, ...(g.countries.length >= 4 ? { showAll: `Show All ${g.countries.length}` } : {}),
        expanded: expanded.has(g.id), rows: g.countries.map((code) => rowView(`${g.id}|${code}`, rows.get(`${g.id}|${code}`))),
      })),
      showLess: 'Show Less', glyphs: G,
    });
  };
  const changed = (result = null) => ({ result, changed: true });
  const soon = afterRead(announce);
  const check = (row) => {
    for (const c of row.candidates) if (c.suggested === undefined) c.checking = true;
    soon.queue(() => { for (const c of row.candidates) if (c.checking) { c.checking = false; c.suggested = c.answer; } });
  };
  const use = (row) => {
    const chosen = choice(row);
    if (!chosen || row.state === 'used' || row.state === 'kept') return;
    row.state = 'used';
    row.usedWord = chosen.text;
    used++;
  };
  const handlers = answering({
    localWordsOpen: (p) => { open = true; focus = typeof p.focus === 'string' ? p.focus : undefined; return changed(); },
    localWordsClose: () => { open = false; return changed(); },
    localWordsAsk: () => {
      asking = true;
      soon.queue(() => {
        asking = false;
        for (const row of rows.values()) {
          if (row.state !== 'notAsked') continue;
          row.state = 'proposed';
          row.candidates = places[row.code][2].map(([text, answer]) => ({ id: text, text, answer }));
          row.selected = row.candidates[0].id;
          check(row);
        }
      });
      return changed();
    },
    localWordsUseAll: () => {
      for (const row of rows.values()) if (row.state === 'proposed' && row.candidates.some((c) => c.suggested)) {
        row.selected = (choice(row).suggested ? choice(row) : row.candidates.find((c) => c.suggested)).id;
        use(row);
      }
      return changed();
    },
    localWordsExpand: (p) => { if (!expanded.delete(p.group)) expanded.add(p.group); return changed(); },
    localWordsSelect: (p) => { rows.get(p.row).selected = p.word ?? ''; return changed(); },
    localWordsDraft: (p) => { rows.get(p.row).draft = p.text ?? ''; return changed(); },
    localWordsAddOwn: (p) => {
      const row = rows.get(p.row);
      const word = row.draft.trim().toLowerCase();
      if (!word) return changed();
      row.draft = '';
      if (!row.candidates.some((c) => c.id === word)) row.candidates.push({ id: word, text: word, byYou: true, answer: true });
      row.state = 'proposed';
      row.selected = word;
      check(row);
      return changed();
    },
    localWordsUse: (p) => { use(rows.get(p.row)); return changed(); },
    localWordsKeep: (p) => { rows.get(p.row).state = 'kept'; return changed(); },
  });
  return {
    handles: (method) => method in handlers,
    handle: (method, params) => handlers[method](params ?? {}),
    view,
    used: () => used,
  };
}
