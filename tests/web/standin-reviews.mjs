// The stand-in's reviews and traffic pages: the reviews of one own app with filters, replies that
// are composed, sent (the first send of "r2" fails), edited and deleted; and its store history.
// "open" with the sidebar's items "reviews" and "traffic" shows them.
import { onFixtures } from './fixture-views.mjs';
import { afterRead, answering, held } from './standin-requests.mjs';
const G = {
  arrowsClockwise: 0xe094, warning: 0xe4e0, info: 0xe2ce, star: 0xe46a, caretDown: 0xe136, funnel: 0xe266,
  arrowBendUpLeft: 0xe024, globe: 0xe28c, hourglass: 0xe2b8, paperPlaneTilt: 0xe398, warningCircle: 0xe4e2,
};
const places = { us: '🇺🇸 United States', fr: '🇫🇷 France' };
const starsText = (n) => (n === 1 ? '1 Star' : `${n} Stars`);

// $STANDIN_REVIEWS_COUNT makes the list that long, the later reviews of one to four lines.
const count = Number(process.env.STANDIN_REVIEWS_COUNT ?? 25);
function seed() {
  return Array.from({ length: count }, (_, i) => ({
    id: `r${i + 1}`, rating: (i % 5) + 1, title: i === 3 ? '' : `Review ${i + 1}`,
    // Outside text: markup in a review must show as text.
    body: i === 0 ? '<b>bold?</b> <img src=x onerror="window.__hacked=1">\nSecond line'
      : i < 25 ? `Text of review ${i + 1}` : Array.from({ length: 1 + (i % 4) }, (_, l) => `Line ${l + 1} of review ${i + 1}`).join('\n'),
    author: i === 4 ? '' : `Reader ${i + 1}`, place: i % 3 === 0 ? 'fr' : 'us', day: Math.max(1, 25 - i),
    reply: i === 1 ? null : i === 2 ? { body: 'Thanks for the kind words!', date: '10 Mar', pending: true } : i % 4 === 0 ? { body: 'We fixed it.', date: '9 Mar' } : null,
  }));
}

export function reviewsPages(start, announce) {
  const work = afterRead(announce);
  const read = held(announce);
  let shown = start;
  let reviews = seed();
  let filter = { place: '', stars: 0, unansweredOnly: false };
  let composing = null;
  const drafts = {};
  const errors = {};
  const sending = new Set();
  const deleting = new Set();
  let refreshing = false;
  let failNext = new Set(['r2']);
  let archiveReading = null;
  let outcome = null;

  const counted = () => reviews.filter((r) => (!filter.place || r.place === filter.place) && (!filter.stars || r.rating === filter.stars));
  const rowOf = (r) => {
    const base = {
      id: r.id, rating: r.rating, outOf: `${r.rating} star${r.rating === 1 ? '' : 's'} out of 5`, ...(r.title ? { title: r.title } : {}),
      meta: `${places[r.place]} · ${r.day} Mar`, body: r.body, author: r.author || 'Someone', ...(errors[r.id] ? { error: errors[r.id] } : {}),
    };
    if (composing === r.id) {
      const draft = drafts[r.id] ?? '';
      const n = [...draft.trim()].length;
      return { ...base, composer: {
        draft, placeholder: 'Write your public reply…', publicOn: 'Public on the App Store', counter: `${n} / 5,970`, over: n > 5970,
        cancel: 'Cancel', send: 'Send', sending: 'Sending…', busy: sending.has(r.id), canSend: n >= 1 && n <= 5970,
        help: 'Apple checks a reply before it shows.', question: 'Send this reply?', message: 'Apple checks a reply before it shows.',
      } };
    }
    if (r.reply) {
      return { ...base, reply: {
        label: 'Your reply', date: r.reply.date, ...(r.reply.pending ? { pending: 'Waiting for Apple' } : {}), edit: 'Edit',
        editEnabled: !deleting.has(r.id), help: '', body: r.reply.body,
        delete: { title: 'Delete', working: 'Deleting…', busy: deleting.has(r.id), enabled: true, question: 'Delete this reply?', message: 'The reply goes from the App Store.', cancel: 'Cancel' },
      } };
    }
    return { ...base, answer: { title: 'Reply', enabled: true, help: 'Public on the App Store' } };
  };
  const reviewsView = () => {
    work.read();
    const all = counted();
    const rows = all.filter((r) => !filter.unansweredOnly || !r.reply);
    return {
      eyebrow: 'App Store · Pocket Ledger', title: 'Reviews', lead: 'What people write about your app.',
      refresh: { title: 'Refresh', working: 'Reading…', busy: refreshing, enabled: true, help: 'Reads the reviews now', read: 'Read today at 09:05' },
      notes: [{ text: 'The key lacks a role that may read reviews.', action: 'Open Settings' }],
      controls: {
        all: `All ${all.length}`, unanswered: `Unanswered · ${all.filter((r) => !r.reply).length}`, unansweredOnly: filter.unansweredOnly,
        places: { glyph: G.globe, title: filter.place ? places[filter.place] : 'All Countries', all: 'All Countries',
          items: [{ value: 'us', label: places.us }, { value: 'fr', label: places.fr }], ...(filter.place ? { chosen: filter.place } : {}) },
        stars: { glyph: G.star, title: filter.stars ? starsText(filter.stars) : 'All Stars', all: 'All Stars',
          items: [5, 4, 3, 2, 1].map((n) => ({ value: String(n), label: starsText(n) })), ...(filter.stars ? { chosen: String(filter.stars) } : {}) },
      },
      list: {
        title: `${rows.length} reviews`, showAll: `Show all ${rows.length}`, showLess: 'Show less',
        showMore: rows.length > 20 ? `Show ${rows.length - 20} more` : undefined, ...(rows.length === 0 ? { noneInFilter: 'No review in this filter.' } : {}),
        rows: rows.map(rowOf),
      },
      glyphs: G,
    };
  };
  const historyView = () => ({
    eyebrow: 'App Store · Pocket Ledger', title: 'Traffic', lead: 'What the store itself counts.',
    traffic: {
      title: 'App Store search', detail: 'From App Store Connect', state: { sentence: 'Read up to 2 Mar 2025.', tone: 'gain' },
      label: 'Search impressions',
      days: Array.from({ length: 90 }, (_, i) => ({ day: new Date(Date.UTC(2024, 11, 3 + i)).toISOString().slice(0, 10), value: 400 + Math.round(200 * Math.sin(i / 6)) })),
      monthTitle: 'Month', columns: ['Search impressions', 'Page views', 'First downloads'],
      months: [{ month: 'Mar 2025', values: ['1,234', '210', '31'] }, { month: 'Feb 2025', values: ['12,345', '2,100', '310'] }],
      note: 'Apple does not say which keywords.', termTitle: 'Term',
    },
    archive: {
      title: 'Listing changes', detail: '40 pages kept by the Internet Archive', state: { sentence: 'Read up to 1 Mar 2025.', tone: 'gain' },
      ...(archiveReading ? { reading: `Reading ${archiveReading} of 40…` } : { left: '10 of 40 pages read.', readTheRest: { title: 'Read the rest', help: 'About 3 min.', enabled: true } }),
      stop: 'Stop', ...(outcome ? { outcome } : {}),
      changes: [{ day: '5 Mar 2024', field: 'Subtitle', old: 'Budget <i>tracker</i>', new: 'Budget & expense tracker' }, { day: '5 Mar 2019', field: 'Name', new: 'Pocket Ledger' }],
      added: 'first seen',
    },
  });

  const changed = { result: null, changed: true };
  const byID = (id) => reviews.find((r) => r.id === id);
  const handlers = answering({
    open: (p) => { if (p.item === 'reviews' || p.item === 'traffic') shown = p.item; return changed; },
    openFigure: () => ({ result: null, changed: false }),
    reviewsRefresh: () => { refreshing = true; read(() => { refreshing = false; }); return changed; },
    reviewsFilter: (p) => {
      if (p.place != null) filter.place = p.place;
      if (p.stars != null) filter.stars = p.stars >= 1 && p.stars <= 5 ? p.stars : 0;
      if (p.unansweredOnly != null) filter.unansweredOnly = p.unansweredOnly;
      return changed;
    },
    reviewCompose: (p) => { composing = p.id; const r = byID(p.id); if (r?.reply && drafts[p.id] == null) drafts[p.id] = r.reply.body; return changed; },
    reviewDraft: (p) => { drafts[p.id] = p.text; return changed; },
    reviewCancel: (p) => { if (composing === p.id) composing = null; delete drafts[p.id]; delete errors[p.id]; return changed; },
    reviewSend: (p) => {
      sending.add(p.id);
      work.queue(() => {
        sending.delete(p.id);
        if (failNext.has(p.id)) {
          failNext.delete(p.id);
          errors[p.id] = 'Apple didn\'t answer: try again in a moment.';
        } else {
          byID(p.id).reply = { body: drafts[p.id], date: '14 Mar', pending: true };
          delete drafts[p.id];
          delete errors[p.id];
          composing = null;
        }
      });
      return changed;
    },
    reviewDelete: (p) => {
      deleting.add(p.id);
      work.queue(() => { deleting.delete(p.id); byID(p.id).reply = null; });
      return changed;
    },
    archiveRead: () => { archiveReading = 11; return changed; },
    archiveStop: () => { archiveReading = null; outcome = { message: 'Stopped after 11 of 40 pages.', succeeded: false, glyph: G.warningCircle }; return changed; },
  });
  return {
    handles: (method) => method in handlers,
    handle: (method, params) => handlers[method](params),
    views: () => onFixtures({ reviews: shown === 'reviews' ? reviewsView() : null, storeHistory: shown === 'traffic' ? historyView() : null }),
  };
}
