import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { coalesced, frame } from './coalesced';

// A run that stays open until the test ends it, counting its starts.
function held() {
  const ends: (() => void)[] = [];
  let fail = false;
  const run = vi.fn(() => new Promise<void>((resolve, reject) => ends.push(() => (fail ? reject(new Error('x')) : resolve()))));
  return { run, end: async () => { ends.shift()!(); await Promise.resolve(); await Promise.resolve(); }, failNext: () => (fail = true) };
}

describe('coalesced refreshes', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('events within one frame make one run, after the frame', () => {
    const { run } = held();
    const ask = coalesced(run);
    ask(); ask(); ask();
    expect(run).not.toHaveBeenCalled();
    vi.advanceTimersByTime(frame - 1);
    ask();
    expect(run).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(run).toHaveBeenCalledTimes(1);
  });

  it('events in separate frames make separate runs', async () => {
    const { run, end } = held();
    const ask = coalesced(run);
    ask();
    vi.advanceTimersByTime(frame);
    await end();
    ask();
    vi.advanceTimersByTime(frame);
    expect(run).toHaveBeenCalledTimes(2);
  });

  it('events during a run make one more run after it, never overlapping', async () => {
    const { run, end } = held();
    const ask = coalesced(run);
    ask();
    vi.advanceTimersByTime(frame);
    ask();
    vi.advanceTimersByTime(frame);
    ask();
    vi.advanceTimersByTime(frame);
    expect(run).toHaveBeenCalledTimes(1); // still running
    await end();
    expect(run).toHaveBeenCalledTimes(2);
    await end();
    vi.advanceTimersByTime(frame * 10);
    expect(run).toHaveBeenCalledTimes(2);
  });

  it('a failed run does not stop the next one', async () => {
    const { run, end, failNext } = held();
    const ask = coalesced(run);
    failNext();
    ask();
    vi.advanceTimersByTime(frame);
    ask();
    vi.advanceTimersByTime(frame);
    await end();
    expect(run).toHaveBeenCalledTimes(2);
  });
});
