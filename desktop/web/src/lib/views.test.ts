import { describe, expect, it } from 'vitest';
import { choosePage, emptySlots, lastGroup, loadViews, type Slots } from './views';

// A server that answers from a table, recording the order of the questions and of the answers
// kept; `hold` names methods whose answers wait until released.
function server(answers: Record<string, unknown>, failing: string[] = []) {
  const asked: string[] = [];
  const call = async (method: string) => {
    asked.push(method);
    if (failing.includes(method)) throw new Error(method + ': failed');
    return method in answers ? answers[method] : null;
  };
  return { asked, call };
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
  it('asks root, notices and the name watch in turn, then everything else at once', async () => {
    const { asked, call } = server({ root: { mode: 'main', drawn: true }, sidebar: { items: [] } });
    const { slots, steps, keep } = keeper();
    await loadViews(call, keep);
    expect(asked).toEqual(['root', 'notices', 'nameWatch', 'niche', 'launchPlan', 'planSheet', ...lastGroup]);
    expect(steps[0]).toEqual(['onboarding', 'root']);
    expect(steps[1]).toEqual(['notices']);
    expect(steps[2].sort()).toEqual(['nameWatch', ...lastGroup].sort()); // one step: one redraw
    expect(steps.slice(3)).toEqual([['niche'], ['launchPlan', 'planSheet']]);
    expect(slots.sidebar).toEqual({ items: [] });
  });

  it('in the first-run flow asks only the flow and the local words', async () => {
    const { asked, call } = server({ root: { mode: 'onboarding', drawn: false }, onboarding: { step: 1 } });
    const { slots, keep } = keeper();
    slots.sidebar = { kept: true };
    await loadViews(call, keep);
    expect(asked).toEqual(['root', 'onboarding', 'localWords']);
    expect(slots.onboarding).toEqual({ step: 1 });
    expect(slots.sidebar).toEqual({ kept: true }); // other slots keep their last values
  });

  it('a failed request ends the refresh where it stands', async () => {
    const { call } = server({ root: { mode: 'main', drawn: true }, notices: { canRetry: false } }, ['nameWatch']);
    const { slots, keep } = keeper();
    slots.sidebar = { old: true };
    await expect(loadViews(call, keep)).rejects.toThrow('nameWatch: failed');
    expect(slots.notices).toEqual({ canRetry: false }); // kept before the failure
    expect(slots.sidebar).toEqual({ old: true });
  });

  it('a failure in the last group keeps none of the group', async () => {
    const { call } = server({ root: { mode: 'main', drawn: true }, keywords: { rows: [] } }, ['apps']);
    const { slots, keep } = keeper();
    await expect(loadViews(call, keep)).rejects.toThrow('apps: failed');
    expect(slots.keywords).toBeNull();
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
    [{ root: { mode: 'main', drawn: true }, sidebar: v }, 'nothing'],
    [{}, 'nothing'],
  ] as [Partial<Slots>, string][])('%o shows %s', (views, page) => {
    expect(withViews(views)).toBe(page);
  });
  it('a start failure wins over every view', () => {
    expect(withViews({ settings: v }, 'the server could not start')).toBe('failure');
  });
});
