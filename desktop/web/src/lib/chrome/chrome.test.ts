import { describe, expect, it } from 'vitest';
import { rowVisible, storeRoom } from './layout';
import { keepAnswer, keyboardTargets, moveHighlight, targetKey, targetPositions, type SwitcherEntry } from './switcher';

const app = (id: string): SwitcherEntry => ({ id, name: id, detail: '', notOut: false, current: false });

describe('switcher search', () => {
  it('drops an answer that arrives after the text changed', () => {
    const late = { query: 'a', choices: [app('x')] };
    expect(keepAnswer(late, 'ab')).toBe(false);
    expect(keepAnswer({ query: 'ab', choices: [] }, 'ab')).toBe(true);
    expect(keepAnswer({ query: 'ab ', choices: [] }, 'ab')).toBe(false); // exactly the text as typed
    expect(keepAnswer(null, 'ab')).toBe(false);
  });
});

describe('switcher keyboard', () => {
  const kinds = (t: ReturnType<typeof keyboardTargets>) => t.map((x) => (x.kind === 'entry' ? x.entry.id : x.kind));
  it('lists the targets in the order shown', () => {
    expect(kinds(keyboardTargets(false, null, [app('m1'), app('m2')], [app('r1')], true)))
      .toEqual(['m1', 'm2', 'seeAll', 'r1', 'addApp', 'planApp']);
    // no recent entries: Down from the last of mine goes straight to add-app
    expect(kinds(keyboardTargets(false, null, [app('m1')], [], true))).toEqual(['m1', 'addApp', 'planApp']);
    expect(kinds(keyboardTargets(true, { query: 'q', choices: [app('c1')] }, [app('m1')], [app('r1')], true)))
      .toEqual(['c1', 'addApp', 'planApp']);
    expect(kinds(keyboardTargets(true, null, [app('m1')], [], false))).toEqual(['addApp', 'planApp']);
  });

  it.each([
    ['m1', 0], ['m2', 1], ['seeAll', 2], ['r1', 3], ['addApp', 5], ['planApp', 6], ['absent', -1],
  ])('the position of %s', (name, at) => {
    // m2 is also recent: it keeps its first place
    const positions = targetPositions(keyboardTargets(false, null, [app('m1'), app('m2')], [app('r1'), app('m2')], true));
    const kind = ['seeAll', 'addApp', 'planApp'].includes(name) ? (name as 'seeAll') : 'entry';
    expect(positions.get(targetKey(kind, name)) ?? -1).toBe(at);
  });

  it.each([
    [null, 'ArrowDown', 4, 0],
    [null, 'ArrowUp', 4, 3], // Up first highlights the plan-app action, the last target
    [3, 'ArrowDown', 4, 3], // no wrap
    [0, 'ArrowUp', 4, 0],
    [1, 'ArrowDown', 4, 2],
    [2, 'ArrowDown', 0, null],
  ] as const)('%s %s of %i → %s', (highlight, key, count, next) => {
    expect(moveHighlight(highlight, key, count)).toBe(next);
  });
});

describe('chrome measures', () => {
  it('gives the store segments the room between the two sides', () => {
    expect(storeRoom(1188, 0, 180)).toBe(1188 - 25 - 360 - 16);
    expect(storeRoom(1188, 220, 180)).toBe(1188 - 25 - 440 - 16);
  });
  it('shows the tab only for a row visible in the list with a 2px margin', () => {
    const list = { top: 100, bottom: 500 };
    expect(rowVisible({ top: 120, bottom: 152 }, list)).toBe(true);
    expect(rowVisible({ top: 70, bottom: 102 }, list)).toBe(false);
    expect(rowVisible({ top: 70, bottom: 103 }, list)).toBe(true);
    expect(rowVisible({ top: 498, bottom: 530 }, list)).toBe(false);
    expect(rowVisible({ top: 600, bottom: 632 }, null)).toBe(true); // the foot
  });
});
