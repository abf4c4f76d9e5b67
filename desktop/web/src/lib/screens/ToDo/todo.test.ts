import { describe, expect, it } from 'vitest';
import { clean, emptyHeld, heldFor, splitCount } from './todo';
import type { ToDoPage } from './types';

function page(cards: { id: string; tracked: boolean }[], rows: { id: string; expanded: boolean }[]): ToDoPage {
  return {
    headline: '', count: 0, intro: '', loading: false, elsewhere: [],
    better: { title: '', detail: '', cards: cards as never },
    changes: { title: '', rows: rows as never },
  };
}

describe('the to-do page held presses', () => {
  it('keeps a press until the view shows it or it is too old', () => {
    const held = emptyHeld();
    held.trackedAt.set('a', 0).set('b', 0).set('gone', 0);
    held.setAsideAt.set('r', 0).set('old', 0).set('left', 0);
    held.folds.set('r', true).set('s', true);
    const view = page([{ id: 'a', tracked: false }, { id: 'b', tracked: true }, { id: 'old', tracked: false }],
      [{ id: 'r', expanded: false }, { id: 's', expanded: true }]);
    clean(held, view, 100);
    expect([...held.trackedAt.keys()]).toEqual(['a']);
    expect([...held.setAsideAt.keys()]).toEqual(['r', 'old']);
    expect([...held.folds.keys()]).toEqual(['r']);
    clean(held, view, heldFor + 1);
    expect(held.trackedAt.size).toBe(0);
    expect(held.setAsideAt.size).toBe(0);
  });

  it('splits the count off the headline', () => {
    expect(splitCount('3 things to do for Panda')).toEqual({ digits: '3', rest: ' things to do for Panda' });
    expect(splitCount('Nothing to do for Panda')).toEqual({ digits: '', rest: 'Nothing to do for Panda' });
  });
});
