import { describe, expect, it, vi } from 'vitest';
import { coalesced } from './coalesced';

// A run that stays open until the test ends it, counting its starts.
function held() {
  const ends: (() => void)[] = [];
  let fail = false;
  const run = vi.fn(() => new Promise<void>((resolve, reject) => ends.push(() => (fail ? reject(new Error('x')) : resolve()))));
  return { run, end: async () => { ends.shift()!(); await Promise.resolve(); await Promise.resolve(); }, failNext: () => (fail = true) };
}

describe('coalesced refreshes', () => {
  it('an event with no run under way starts one at once', () => {
    const { run } = held();
    coalesced(run)();
    expect(run).toHaveBeenCalledTimes(1);
  });

  it('events after a run ended make runs of their own', async () => {
    const { run, end } = held();
    const ask = coalesced(run);
    ask();
    await end();
    ask();
    expect(run).toHaveBeenCalledTimes(2);
  });

  it('events during a run make one more run after it, never overlapping', async () => {
    const { run, end } = held();
    const ask = coalesced(run);
    ask();
    ask();
    ask();
    expect(run).toHaveBeenCalledTimes(1); // still running
    await end();
    expect(run).toHaveBeenCalledTimes(2);
    await end();
    expect(run).toHaveBeenCalledTimes(2);
  });

  it('a failed run does not stop the next one', async () => {
    const { run, end, failNext } = held();
    const ask = coalesced(run);
    failNext();
    ask();
    ask();
    await end();
    expect(run).toHaveBeenCalledTimes(2);
  });
});
