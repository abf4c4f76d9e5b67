import { afterEach, describe, expect, it, vi } from 'vitest';
import { choosePage, emptySlots, lastGroup, loadViews, onScreen, overviewBuilt, Same, settle, viewNames, ViewTexts, wantedPages, type Chosen, type Slots } from './views';

// A server that answers from a table, recording the order of the questions; `failing` names
// methods whose answers are errors.
function server(answers: Record<string, unknown>, failing: string[] = []) {
  const asked: string[] = [];
  const ask = (method: string) => {
    asked.push(method);
    const answer = failing.includes(method)
      ? Promise.reject(new Error(method + ': failed'))
      : Promise.resolve(method in answers ? answers[method] : null);
    answer.catch(() => {});
    return () => answer;
  };
  return { asked, ask };
}

function keeper() {
  const slots = emptySlots();
  const steps: string[][] = [];
  return {
    slots,
    steps,
    keep: (patch: Partial<Slots>) => {
      steps.push(Object.keys(patch));
      Object.assign(slots, patch);
    },
  };
}

describe('loadViews', () => {
  it('sends every view in the order kept, root alone first unless the last root was the main layout', async () => {
    const all = ['root', 'notices', 'nameWatch', 'niche', 'launchPlan', 'planSheet', ...lastGroup, 'overview'];
    for (const mainBefore of [false, true]) {
      const { asked, ask } = server({ root: { mode: 'main', drawn: true }, sidebar: { items: [] } });
      const { slots, steps, keep } = keeper();
      const run = loadViews(ask, keep, mainBefore);
      expect(asked, String(mainBefore)).toEqual(mainBefore ? all : ['root']); // before any answer is read
      await run;
      expect(asked).toEqual(all);
      expect(steps[0]).toEqual(['onboarding', 'root']);
      expect(steps[1]).toEqual(['notices']);
      expect(steps[2].sort()).toEqual(['nameWatch', ...lastGroup].sort()); // one step: one redraw
      expect(steps.slice(3)).toEqual([['niche'], ['launchPlan', 'planSheet'], ['overview']]);
      expect(slots.sidebar).toEqual({ items: [] });
    }
  });

  it('keeps the overview with the group when it is the page shown, and after the rest otherwise', async () => {
    const chosen = (item: string) => ({ rows: [{ item, chosen: true }] });
    // [the sidebar's chosen row, the toolbar, whether the overview is kept with the group]
    const cases: [string, object | null, boolean][] = [
      ['overview', {}, true],
      ['overview', { back: { label: 'Overview' } }, false], // a page drawn over the overview
      ['keywords', {}, false],
    ];
    for (const [item, toolbar, withGroup] of cases) {
      const { ask } = server({ root: { mode: 'main', drawn: true }, sidebar: chosen(item), toolbar, overview: { needles: [] } });
      const { slots, steps, keep } = keeper();
      await loadViews(ask, keep);
      expect(steps[2].includes('overview'), item).toBe(withGroup);
      expect(steps.slice(3), item).toEqual(withGroup ? [['niche'], ['launchPlan', 'planSheet']] : [['niche'], ['launchPlan', 'planSheet'], ['overview']]);
      expect(slots.overview).toEqual({ needles: [] });
    }
  });

  it('a failed overview, shown with the group, keeps none of the group', async () => {
    const { ask } = server({ root: { mode: 'main', drawn: true }, sidebar: { rows: [{ item: 'overview', chosen: true }] } }, ['overview']);
    const { slots, keep } = keeper();
    await expect(loadViews(ask, keep)).rejects.toThrow('overview: failed');
    expect(slots.sidebar).toBeNull();
  });

  it('asks every view once, the first-run flow only while it is on, and keeps each in its slot', async () => {
    const main = server({ root: { mode: 'main', drawn: true } });
    await loadViews(main.ask, keeper().keep);
    expect([...main.asked].sort()).toEqual(viewNames.filter((view) => view !== 'onboarding').sort());
    const first = server({ root: { mode: 'onboarding', drawn: true } });
    const { steps, keep } = keeper();
    await loadViews(first.ask, keep);
    expect(first.asked).toEqual(['root', 'onboarding', 'localWords']);
    expect(steps.flat().sort()).toEqual(['localWords', 'onboarding', 'root']);
    expect(Object.keys(emptySlots())).toEqual(viewNames);
  });

  it('in the first-run flow asks only the flow and the local words', async () => {
    const { asked, ask } = server({ root: { mode: 'onboarding', drawn: false }, onboarding: { step: 1 } });
    const { slots, keep } = keeper();
    slots.sidebar = { kept: true } as never;
    await loadViews(ask, keep);
    expect(asked).toEqual(['root', 'onboarding', 'localWords']);
    expect(slots.onboarding).toEqual({ step: 1 });
    expect(slots.sidebar).toEqual({ kept: true }); // other slots keep their last values
  });

  it('a refresh sent at once that finds the first-run flow keeps only the flow', async () => {
    const { asked, ask } = server({ root: { mode: 'onboarding', drawn: false }, onboarding: { step: 1 }, sidebar: { new: true } });
    const { slots, steps, keep } = keeper();
    slots.sidebar = { kept: true } as never;
    await loadViews(ask, keep, true);
    expect(asked.slice(-2)).toEqual(['onboarding', 'localWords']);
    expect(steps.flat().sort()).toEqual(['localWords', 'onboarding', 'root']);
    expect(slots.sidebar).toEqual({ kept: true });
  });

  it('a failed request ends the refresh where it stands', async () => {
    const { ask } = server({ root: { mode: 'main', drawn: true }, notices: { canRetry: false } }, ['nameWatch']);
    const { slots, keep } = keeper();
    slots.sidebar = { old: true } as never;
    await expect(loadViews(ask, keep)).rejects.toThrow('nameWatch: failed');
    expect(slots.notices).toEqual({ canRetry: false }); // kept before the failure
    expect(slots.sidebar).toEqual({ old: true });
  });

  it('a failure in the last group keeps none of the group', async () => {
    const { ask } = server({ root: { mode: 'main', drawn: true }, keywords: { rows: [] } }, ['apps']);
    const { slots, keep } = keeper();
    await expect(loadViews(ask, keep)).rejects.toThrow('apps: failed');
    expect(slots.keywords).toBeNull();
  });
});

// A server answering texts from a table the test edits between refreshes, counting the parses.
function textServer(texts: Record<string, string>) {
  const parse = vi.spyOn(JSON, 'parse');
  const views = new ViewTexts(async (method) => texts[method] ?? 'null');
  return { views, parses: () => parse.mock.calls.length };
}

describe('identical view texts', () => {
  afterEach(() => vi.restoreAllMocks());
  const main = '{"mode":"main","drawn":true}';

  it('a view answered with its last text is neither parsed nor kept again', async () => {
      const texts:
          Record<string, string> = {root: main, overview: '{"needles":[1,2]}', keywords: '{"rows":[]}'};
      const {views, parses} = textServer(texts);
      const {slots, steps, keep} = keeper();
      await loadViews(views.ask, keep);
      const overview = slots.overview;
      expect(overview).toEqual({needles: [1, 2]});
      const parsedFirst = parses();

      texts.keywords = '{"rows":[1]}';
      steps.length = 0;
      await loadViews(views.ask, keep);
      expect(parses() - parsedFirst).toBe(1);  // only the keywords' new text
      expect(slots.overview).toBe(overview);   // the same object: nothing to draw
      expect(slots.keywords).toEqual({rows: [1]});
      expect(steps).toEqual([['onboarding'], [], ['keywords'], [], [], []]);  // root and the others unchanged
  });

  it('a view is asked with the page\'s own parameters for it, and the others without', async () => {
      const asked: [string, unknown][] = [];
      let span = {rowsFrom: 0, rowsTo: 160};
      const views = new ViewTexts(async (method, params) => {
          asked.push([method, params]);
          return method === 'root' ? main : 'null';
      }, (method) => (method === 'keywords' ? span : undefined));
      const {keep} = keeper();
      await loadViews(views.ask, keep);
      span = {rowsFrom: 400, rowsTo: 560};
      await loadViews(views.ask, keep);
      expect(asked.filter(([m]) => m === 'keywords').map(([, p]) => p)).toEqual([
          {rowsFrom: 0, rowsTo: 160}, {rowsFrom: 400, rowsTo: 560}
      ]);
      expect(asked.filter(([m]) => m !== 'keywords').every(([, p]) => p === undefined)).toBe(true);
  });

  it('an answer sent but never read leaves its view’s last text as it was', async () => {
    const texts: Record<string, string> = { root: main, sidebar: '{"a":1}' };
    const { views } = textServer(texts);
    const { slots, keep } = keeper();
    await loadViews(views.ask, keep);
    texts.root = '{"mode":"onboarding","drawn":false}';
    texts.sidebar = '{"a":2}';
    await loadViews(views.ask, keep, true); // the sidebar asked with the rest, then left unread
    expect(slots.sidebar).toEqual({ a: 1 });
    texts.root = main;
    await loadViews(views.ask, keep, false);
    expect(slots.sidebar).toEqual({ a: 2 }); // not taken for the text it had last
  });

  it('an unchanged root still decides the first-run flow', async () => {
    const texts: Record<string, string> = { root: '{"mode":"onboarding","drawn":false}', onboarding: '{"step":1}' };
    const { views } = textServer(texts);
    const { slots, keep } = keeper();
    await loadViews(views.ask, keep);
    texts.onboarding = '{"step":2}';
    await loadViews(views.ask, keep);
    expect(slots.onboarding).toEqual({ step: 2 });
    expect(slots.root).toEqual({ mode: 'onboarding', drawn: false });
  });

  it('a view that comes back from null with its earlier text gets the object parsed then', async () => {
    const texts: Record<string, string> = { overview: '{"needles":[1,2]}' };
    const { views, parses } = textServer(texts);
    const first = await views.call('overview');
    texts.overview = 'null'; // another page is shown
    expect(await views.call('overview')).toBeNull();
    texts.overview = '{"needles":[1,2]}';
    const before = parses();
    expect(await views.call('overview')).toBe(first);
    expect(parses()).toBe(before);
    expect(await views.call('overview')).toBeInstanceOf(Same);
    // back with another text: parsed, and that one is held from then on
    texts.overview = 'null';
    await views.call('overview');
    texts.overview = '{"needles":[3]}';
    const other = await views.call('overview');
    expect(other).toEqual({ needles: [3] });
    texts.overview = 'null';
    await views.call('overview');
    texts.overview = '{"needles":[3]}';
    expect(await views.call('overview')).toBe(other);
    // a slot replaced meanwhile holds nothing the text could stand for
    views.forget('overview');
    texts.overview = 'null';
    await views.call('overview');
    texts.overview = '{"needles":[3]}';
    const parsed = parses();
    expect(await views.call('overview')).not.toBe(other);
    expect(parses()).toBe(parsed + 1);
  });

  it('a forgotten view takes its next text even when it is the last one', async () => {
    const { views } = textServer({ overview: '{"a":1}' });
    expect(await views.call('overview')).toEqual({ a: 1 });
    expect(await views.call('overview')).toBeInstanceOf(Same);
    views.forget('overview'); // the slot was replaced by another answer meanwhile
    expect(await views.call('overview')).toEqual({ a: 1 });
  });
});

describe('choosePage', () => {
  const withViews = (views: Partial<Slots>, failure = '') => choosePage({ ...emptySlots(), ...views }, failure);
  const v = {};
  it.each([
    [{ settings: v, keywords: v }, 'settings'],
    [{ overview: v, keyword: v }, 'keyword'],
    [{ proposer: { draft: v } }, 'draft'],
    [{ proposer: v }, 'proposer'],
    [{ market: v, nameWatch: v, keyword: v }, 'market'],
    [{ overview: v }, 'overview'],
    [{ root: { mode: 'main', drawn: true }, notices: v as never, sidebar: v }, 'waiting'],
    [{ root: { mode: 'main', drawn: false }, notices: v as never, sidebar: v }, 'notYet'],
    [{ root: { mode: 'main', drawn: false }, notices: { noApp: 'No app' } as never, sidebar: v }, 'waiting'],
    [{ notices: v as never, sidebar: v }, 'notYet'],
    [{ root: { mode: 'main', drawn: true }, sidebar: v }, 'nothing'],
    [{}, 'nothing'],
  ] as [Partial<Slots>, string][])('%o shows %s', (views, page) => {
    expect(withViews(views)).toBe(page);
  });
  it('a start failure wins over every view', () => {
    expect(withViews({ settings: v as never }, 'the server could not start')).toBe('failure');
  });
});

describe('settle', () => {
  const on = (item: string) => ({ rows: [{ item: 'overview', chosen: item === 'overview' }, { item: 'keywords', chosen: item === 'keywords' }],
    bottomRows: [{ item: 'settings', chosen: item === 'settings' }] });
  const base = { root: { mode: 'main', drawn: true }, notices: {} as never };
  const table = { rows: ['table'] };
  const overview = { scale: 'overview' };
  const detail = { keyword: 'budget planner' };
  // Sketches of the views: only the keys these rules read.
  type Sketch = { [slot in keyof Slots]?: unknown };
  const slotsWith = (views: Sketch) => ({ ...emptySlots(), ...base, ...views }) as Slots;
  it.each([
    // [what was on screen, the views after the patch, page drawn, busy]
    ['keywords', { sidebar: on('keywords'), toolbar: { back: {} }, overview, keyword: null }, 'keywords', true],
    ['keywords', { sidebar: on('keywords'), toolbar: { back: {} }, overview, keyword: detail }, 'keyword', false],
    ['overview', { sidebar: on('overview'), toolbar: { back: {} }, overview }, 'overview', true],
    ['keyword', { sidebar: on('keywords'), toolbar: {}, overview, keywords: null }, 'keyword', true],
    ['keyword', { sidebar: on('keywords'), toolbar: {}, overview, keywords: table }, 'keywords', false],
    // A view left over from the page before loses to the page the server is on.
    ['niche', { sidebar: on('keywords'), toolbar: {}, niche: { old: true }, keywords: table }, 'keywords', false],
    ['keywords', { sidebar: on('settings'), toolbar: {}, keywords: table, settings: { title: 'Settings' } }, 'settings', false],
    [null, { sidebar: on('keywords'), toolbar: {}, overview }, 'waiting', true],
    // No page chosen in the server: the not-yet text, with or without a row chosen or a page before.
    [null, { root: { mode: 'main', drawn: false }, sidebar: on('keywords'), toolbar: {} }, 'notYet', false],
    ['keywords', { root: { mode: 'main', drawn: false }, sidebar: on('keywords'), toolbar: {} }, 'notYet', false],
    [null, { root: { mode: 'main', drawn: false }, sidebar: on('nothing'), toolbar: {} }, 'notYet', false],
    // The server says the page it is on has no view, and why: that is drawn, not the page before.
    ['niche', { sidebar: on('keywords'), toolbar: {}, notices: { noApp: 'No app' }, niche: { old: true } }, 'waiting', false],
    ['apps', { sidebar: on('overview'), toolbar: {}, notices: { noApp: 'No app' }, apps: { old: true } }, 'waiting', false],
    ['settings', { sidebar: on('keywords'), toolbar: {}, notices: { pageProblem: 'Unreadable' }, settings: { old: true } }, 'waiting', false],
    // Until the chosen row moves, the page before still has its view.
    ['niche', { sidebar: { newAppRows: [{ item: 'niche', chosen: true }] }, toolbar: {}, notices: { noApp: 'No app' }, niche: { old: true } }, 'niche', false],
    // No row chosen, or a row not known here: the views alone choose.
    ['keywords', { sidebar: on('nothing'), toolbar: {}, overview }, 'overview', false],
  ] as [string | null, Sketch, string, boolean][])('from %s with %o draws %s (busy: %s)', (from, views, page, busy) => {
    const before = from ? { page: from as never, view: { was: from } } : null;
    const settled = settle(slotsWith(views), '', before);
    expect([settled.page, settled.busy]).toEqual([page, busy]);
    expect(settled.held).toEqual(busy && from ? { was: from } : null);
  });

  it('keeps the same held view over several patches, and a failure meanwhile replaces it', () => {
    const slots = slotsWith({ sidebar: on('keywords'), toolbar: { back: {} }, overview });
    const first = settle(slots, '', { page: 'keywords', view: table });
    const second = settle(slots, '', onScreen(first, slots));
    expect(second).toEqual({ page: 'keywords', busy: true, held: table });
    expect(settle(slots, '', onScreen(second, slots), 'keyword: failed').page).toBe('failure');
    expect(settle(slots, 'the server could not start', onScreen(second, slots)).page).toBe('failure');
  });

  it('reads the page the server is on from the back button, else the chosen row of any sidebar list', () => {
    expect(wantedPages(slotsWith({ sidebar: on('overview'), toolbar: { back: {} } }))).toEqual(['keyword', 'market', 'nameWatch']);
    expect(wantedPages(slotsWith({ sidebar: on('settings'), toolbar: {} }))).toEqual(['settings']);
    expect(wantedPages(slotsWith({ sidebar: { newAppRows: [{ item: 'niche', chosen: true }] }, toolbar: {} }))).toEqual(['niche']);
    expect(wantedPages(slotsWith({ sidebar: { improveRows: [{ item: 'listing', chosen: true }] } }))).toEqual(['draft', 'proposer']);
    expect(wantedPages(slotsWith({}))).toBeNull();
  });
});

describe('overviewBuilt', () => {
  // Pages drawn in turn, and whether the overview layer is built under each.
  it.each([
    [['overview', 'keyword', 'market', 'overview'], [true, true, true, true]],
    [['keywords', 'keyword', 'nameWatch', 'keywords'], [false, false, false, false]],
    [['overview', 'keywords', 'keyword', 'overview', 'nameWatch'], [true, false, false, true, true]],
    [['waiting', 'keyword'], [false, false]],
    [['overview', 'settings', 'market'], [true, false, false]],
  ] as [Chosen[], boolean[]][])('%o builds the overview layer %o', (pages, built) => {
    let layer = false;
    expect(pages.map((page) => (layer = overviewBuilt(page, layer)))).toEqual(built);
  });
});
