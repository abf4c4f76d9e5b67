import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { IdeaReveal, revealSteps } from './ideaReveal';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

// The shown counts a reveal went through, each with the time it took effect.
function watched() {
  const seen: Array<[number, number]> = [];
  const reveal = new IdeaReveal((count) => seen.push([Date.now(), count]));
  return { seen, reveal };
}

describe('the ideas reveal', () => {
  it('steps through the rows 60 ms apart, then shows every row', () => {
    expect(revealSteps(3)).toEqual([{ at: 0, count: 1 }, { at: 60, count: 2 }, { at: 120, count: 3 }, { at: 180, count: Infinity }]);
    expect(revealSteps(0)).toEqual([{ at: 0, count: Infinity }]);
  });

  it('hides the rows while asked, then brings in a new answer row by row', () => {
    const { seen, reveal } = watched();
    const start = Date.now();
    reveal.follow(true, 4, 2, false);
    reveal.follow(false, 5, 3, false);
    vi.runAllTimers();
    expect(seen.map(([at, count]) => [at - start, count])).toEqual([[0, 0], [0, 0], [0, 1], [60, 2], [120, 3], [180, Infinity]]);
  });

  it.each([
    // case, arrival when asked, arrival after, rows, reduced motion, counts
    ['the same answer again', 4, 4, 3, false, [0, Infinity]],
    ['an answer without rows', 4, 5, 0, false, [0, Infinity]],
    ['reduced motion', 4, 5, 3, true, [Infinity]],
  ])('%s shows at once', (_case, before, after, rows, reduced, counts) => {
    const { seen, reveal } = watched();
    reveal.follow(true, before, rows, reduced);
    reveal.follow(false, after, rows, reduced);
    vi.runAllTimers();
    expect(seen.map(([, count]) => count)).toEqual(counts);
  });

  it('a new answer cancels the steps of the last, and leaving the page cancels them all', () => {
    const { seen, reveal } = watched();
    reveal.follow(true, 0, 3, false);
    reveal.follow(false, 1, 3, false);
    vi.advanceTimersByTime(70);
    reveal.follow(true, 1, 3, false);
    reveal.follow(false, 2, 2, false);
    vi.runAllTimers();
    expect(seen.map(([, count]) => count)).toEqual([0, 0, 1, 2, 0, 0, 1, 2, Infinity]);

    seen.length = 0;
    reveal.follow(true, 2, 2, false);
    reveal.follow(false, 3, 2, false);
    reveal.cancel();
    vi.runAllTimers();
    expect(seen.map(([, count]) => count)).toEqual([0, 0]);
  });

  it('repeated views of the same state change nothing', () => {
    const { seen, reveal } = watched();
    reveal.follow(false, 0, 2, false);
    reveal.follow(false, 0, 2, false);
    expect(seen).toEqual([]);
  });
});
