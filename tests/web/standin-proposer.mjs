// The stand-in's listing proposer, shaped as ProposerPresenter answers: "listing" starts on an app's
// live listing with no proposal yet, "draft" on the draft editor of an app not out yet. The page's
// requests move it as the server's proposer model would: an ask, a freeze, a plan shown in the write
// sheet, a confirmation or a cancel, a language tab, the brief counter.
import { onFixtures } from './fixture-views.mjs';
import { answering, held } from './standin-requests.mjs';

const glyphs = { arrowsClockwise: 0xe094 };
const limits = { name: 30, subtitle: 30, keywords: 100 };
const labels = { name: 'Name', subtitle: 'Subtitle', keywords: 'Keywords' };
const live = { name: 'Pocket Ledger', subtitle: 'Budget & expense tracker', keywords: 'budget,money,expense,bills' };
const proposed = { name: 'Pocket Ledger: Budget Planner', subtitle: 'Expense tracker & bill reminder', keywords: 'money,bills,savings,finance,spending,receipt,family,debt,goal' };
const pieces = (text, lit = []) => {
  if (!lit.length) return [{ text, added: false }];
  const out = [];
  for (const part of text.split(/(\p{L}+)/u).filter(Boolean)) {
    const added = lit.includes(part.toLowerCase());
    if (!added && out.length && !out[out.length - 1].added) out[out.length - 1].text += part;
    else out.push({ text: part, added });
  }
  return out;
};
// A long description: the draft editor opens it folded.
const description = Array.from({ length: 8 }, (_, i) => `Week ${i + 1}: plan the family budget together, split the shared bills and see what is left for savings.`).join(' ');
const shown = (slot, text) => (slot === 'keywords' ? text.split(',').map((i) => i.replaceAll(' ', '\u00a0')).join(',\u200b') : text);
const field = (slot, text, lit = [], extra = {}) => ({
  slot, label: labels[slot], ...extra, count: `${[...text].length}/${limits[slot]}`, over: [...text].length > limits[slot],
  countHelp: `${[...text].length} characters of ${limits[slot]}`, text: pieces(shown(slot, text), lit),
  fill: Math.min(1, [...text].length / limits[slot]), moves: [],
});

// "ranks" opens on a live listing with a chip for each of 300 words, as a large app's facts give it.
const ranks = ['free', 'simple', 'best', 'family', 'daily', 'smart'].flatMap((lead) => ['budget app', 'expense tracker', 'money manager',
  'bill reminder', 'savings goals', 'personal finance', 'debt payoff', 'receipt scanner', 'wallet', 'income tracker'].map((word) => `${lead} ${word}`))
  .flatMap((word) => ['', ' plus', ' pro', ' for couples', ' 2027'].map((end) => word + end))
  .map((word, i) => ({ word, place: String(1 + ((i * 37) % 240)), placeIsWord: false, ranked: i % 3 > 0, struck: false, help: `${word}: ${1 + ((i * 37) % 240)}` }));

export function proposer(start, announce = () => {}) {
  // "prepared" opens on a proposal a to-do step filled in.
  const s = { tab: 0, frozen: new Set(), asking: false, proposal: start === 'prepared', preparing: 'idle', outcome: null, brief: 'A budget planner for families who share their bills.' };
  const later = held(announce);
  const tabs = [['fr', '🇫🇷', 'France', 'fr-FR'], ['us', '🇺🇸', 'United States', 'en-US']];

  const liveColumn = () => ({
    title: 'Live today', detail: 'Read on 18 Dec', chipsTitle: 'Your ranks',
    fields: Object.keys(live).map((slot) => field(slot, live[slot], [], {
      freeze: { title: s.frozen.has(slot) ? 'Frozen' : 'Freeze', frozen: s.frozen.has(slot), help: s.frozen.has(slot) ? 'The next proposal keeps this field' : 'Keep this field as it is' },
    })),
    chips: start === 'ranks' ? ranks : [{ word: 'budget', place: '3', placeIsWord: false, ranked: true, struck: false, help: 'budget: 3rd' },
      { word: 'expense', place: '>250', placeIsWord: false, ranked: false, struck: false, help: 'expense: not in the first 250' }],
  });
  const proposalColumn = () => ({
    title: 'The agent’s proposal', detail: 'Checked by Keldra', chipsTitle: 'Aimed at, and your rank',
    fields: [field('name', proposed.name, ['planner']), field('subtitle', proposed.subtitle, ['reminder']),
      { ...field('keywords', proposed.keywords, ['savings', 'finance']), removedLabel: 'Removed:', removed: 'budget, expense' }],
    chips: [{ word: 'budget planner', place: 'New', placeIsWord: true, ranked: false, detail: 'popularity 42 · suggested', struck: false, help: 'Not measured yet' },
      { word: 'expense', place: '>250', placeIsWord: false, ranked: false, struck: true, help: 'Dropped' }],
  });
  const sheet = () => ({
    question: 'Prepare version 2.4 in App Store Connect?', detail: 'Pocket Ledger · Prepare for Submission · French',
    nowColumn: 'Now in App Store Connect', proposedColumn: 'Proposed',
    changes: [{ label: 'Name', before: live.name, beforeEmpty: false, after: proposed.name },
      { label: 'Subtitle', before: 'Empty', beforeEmpty: true, after: proposed.subtitle },
      { label: 'Keywords', before: live.keywords.replaceAll(',', ',\u200b'), beforeEmpty: false, after: proposed.keywords.replaceAll(',', ',\u200b') }],
    note: 'Only the text is written into the version being prepared. Nothing is submitted.', cancel: 'Cancel', prepare: 'Prepare',
  });
  const listing = () => {
    const view = {
      eyebrow: 'App Store · Pocket Ledger', title: 'Write Your Listing', intro: 'The agent proposes a listing for each language your app is shown in.',
      tabs: tabs.map(([country, flag, name, locale], index) => ({ index, flag, countries: name, locale, selected: index === s.tab })),
      loading: false, live: liveColumn(), glyphs,
    };
    if (!s.proposal) {
      view.ask = { title: `No proposal yet in ${s.tab === 0 ? 'French' : 'English'}`, intro: 'The agent reads your ranks and the store rules, then writes.', quota: '14 proposals left this month',
        ...(s.asking ? { waiting: 'The agent is thinking; it can take a while…' } : {}), propose: 'Propose a listing', enabled: !s.asking, help: '' };
      return view;
    }
    view.ask = undefined;
    view.proposal = proposalColumn();
    view.why = { title: start === 'prepared' ? 'Prepared from To Do' : 'Why', detail: 'The agent’s opinion', lines: ['The name now carries “budget planner”.'], findings: [{ message: 'The keyword field could hold 11 more characters.', severity: 'advice' }], customPages: 'No custom product page uses a keyword.', footnote: 'Every rank shown was measured.' };
    view.footer = { another: 'Another proposal', anotherEnabled: !s.asking, help: '', ...(s.asking ? { waiting: 'Thinking…' } : {}), cost: { text: '13 proposals left this month', help: 'This proposal used 1,240 tokens.' },
      note: 'Writes the text into the version being prepared; nothing is submitted.', prepare: 'Prepare in App Store Connect',
      ...(s.preparing === 'reading' ? { working: 'Reading App Store Connect…' } : s.preparing === 'writing' ? { working: 'Writing into App Store Connect…' } : {}),
      prepareEnabled: !s.asking, prepareHelp: 'Writes the text into the version being prepared; nothing is submitted.' };
    if (s.preparing === 'confirming') view.sheet = sheet();
    if (s.outcome) view.outcome = s.outcome;
    return view;
  };
  const draft = () => ({
    eyebrow: 'App Store · Ledger Lite', title: 'Write Your Listing', intro: '', tabs: [], loading: false, glyphs,
    // An app not out yet has no live listing to read.
    alsoShown: undefined, live: undefined, ask: undefined,
    draft: {
      title: 'Write Your Listing', chip: 'Ledger Lite', intro: 'Write the listing before the app is out.',
      tabs: tabs.map(([, , name, locale], index) => ({ index, country: name, code: locale.toUpperCase(), written: index === 0 && s.proposal, selected: index === s.tab })),
      writtenHelp: 'Written', notWritten: 'Not written', briefTitle: 'What your app does', brief: s.brief,
      briefCount: { length: [...s.brief].length, count: `${[...s.brief].length}/500`, over: false, changed: false },
      save: 'Save', aimsAt: 'Aims at', targets: [{ id: 1, keyword: 'family budget', popularity: '42', difficulty: '35' }, { id: 2, keyword: 'shared bills', popularity: '~18' }], aimsAtNote: '', proposalTitle: 'The agent’s proposal', checkedByCode: 'Checked by Keldra',
      ...(s.proposal ? {
        fields: [{ id: 'name', label: 'Name', countText: '28/30', countHelp: '28 characters of 30', over: false, fraction: 28 / 30, pieces: pieces('Ledger Lite: Family Budget', ['budget']), isDescription: false, long: false },
          { id: 'keywords', label: 'Keywords', countText: '41/100', countHelp: '41 characters of 100', over: false, fraction: 0.41, pieces: pieces(shown('keywords', 'bills,shared money,savings,planner'), ['savings']), isDescription: false, long: false },
          { id: 'description', label: 'Description', countText: `${[...description].length}/4,000`, countHelp: `${[...description].length} characters of 4000`, over: false, fraction: [...description].length / 4000, pieces: pieces(description, ['budget']), isDescription: true, long: true }],
        checks: [{ passed: true, text: 'Every field within its limit' }, { passed: false, text: 'The keyword field could hold more words' }],
      } : { ask: { title: 'Nothing written yet in French', writeIt: 'Write it', enabled: !s.asking, help: '', ...(s.asking ? { waiting: 'Writing…' } : {}), quota: '14 proposals left this month' } }),
      loading: false, wholeDescription: 'Whole Description',
      preview: {
        apple: true, query: 'family budget',
        first: s.proposal ? { text: 'Ledger Lite: Family Budg…', cut: true } : { text: 'Ledger Lite', cut: false },
        second: s.proposal ? { text: 'Shared bills and savings', cut: false } : { text: '', cut: false },
        ...(s.proposal ? { note: 'Cut in a search result: the name.' } : {}),
        newWord: 'New', get: 'Get', iconStore: 'ios', iconStoreID: 'draft-1', appName: 'Ledger Lite',
        phoneWidth: 390, margin: 16, icon: 64, gap: 12, button: 72, textWidth: 198,
      }, showLess: 'Show Less', howItShows: 'How it shows in a search',
      copyAll: 'Copy all', export: 'Export', writeAgain: 'Write again', prepare: 'Prepare', hasProposal: s.proposal, canAsk: s.proposal && !s.asking,
      writeAgainHelp: '', prepareHelp: 'Once the app is in App Store Connect', ...(s.proposal && s.asking ? { waiting: 'Writing…' } : {}),
      footnote: '14 proposals left this month Once the app exists in App Store Connect, Prepare puts this into its next version without submitting it.',
      glyphs: { check: 0xe182, x: 0xe4f6, magnifyingGlass: 0xe30c, arrowsClockwise: 0xe094 },
    },
  });

  const handlers = answering({
    proposerLanguage: ({ index }) => {
      if (!Number.isInteger(index) || index < 0 || index >= tabs.length) return { error: 'proposerLanguage: which?' };
      s.tab = index; s.proposal = false; s.preparing = 'idle'; s.outcome = null;
      return { changed: true };
    },
    proposerPropose: () => {
      if (s.asking) return { changed: false };
      s.asking = true;
      later(() => { s.asking = false; s.proposal = true; });
      return { changed: true };
    },
    proposerFreeze: ({ slot, on }) => {
      if (!(slot in labels) || typeof on !== 'boolean') return { error: 'proposerFreeze: which?' };
      if (on) s.frozen.add(slot); else s.frozen.delete(slot);
      return { changed: true };
    },
    proposerPrepare: () => {
      s.preparing = 'reading'; s.outcome = null;
      later(() => { s.preparing = 'confirming'; });
      return { changed: true };
    },
    proposerConfirm: () => {
      if (s.preparing !== 'confirming') return { changed: false };
      s.preparing = 'writing';
      later(() => { s.preparing = 'idle'; s.outcome = { text: 'Prepared in version 2.4 (French): Name, Subtitle, Keywords. Nothing is submitted.', succeeded: true }; });
      return { changed: true };
    },
    proposerCancel: () => { s.preparing = 'idle'; return { changed: true }; },
    // A brief with "!" in it stands for a save the database refused.
    saveBrief: ({ text = '' }) => {
      if (text.includes('!')) return { result: { text: 'Couldn’t save: the database is busy', succeeded: false }, changed: false };
      s.brief = text.trim();
      return { result: { text: 'Saved.', succeeded: true }, changed: true };
    },
    briefCount: ({ text = '' }) => ({ result: { length: [...text.trim()].length, count: `${[...text.trim()].length}/500`, over: [...text.trim()].length > 500, changed: text.trim() !== s.brief }, changed: false }),
    copyListing: () => ({ changed: false }),
  });
  return {
    views: () => onFixtures({ proposer: start === 'draft' ? draft() : listing() }),
    handles: (method) => method in handlers,
    handle: (method, params) => handlers[method](params),
  };
}
