import { describe, expect, it } from 'vitest';
import { asksSearch, canSearch, cut, followQuery, readingLine } from './stepRules';

describe('canSearch', () => {
  it.each([
    ['pocket ledger', false, true],
    ['  pocket ledger  ', false, true],
    ['   ', false, false],
    ['', false, false],
    ['pocket ledger', true, false],
  ])('%j busy=%s → %s', (text, busy, expected) => {
    expect(canSearch(text, busy)).toBe(expected);
  });
});

describe('asksSearch', () => {
  it.each([
    [{ key: 'Enter' }, true],
    [{ key: 'Enter', isComposing: true }, false],
    [{ key: 'Enter', keyCode: 229 }, false],
    [{ key: 'a' }, false],
  ])('%j → %s', (key, expected) => {
    expect(asksSearch(key)).toBe(expected);
  });
});

describe('a search field follows the server', () => {
  const field = { text: 'budget', seen: '' };
  it.each([
    ['a new text replaces the field while it is not focused', field, 'pocket', false, { text: 'pocket', seen: 'pocket' }],
    ['a focused field keeps what the user types', field, 'pocket', true, { text: 'budget', seen: 'pocket' }],
    ['the same text again leaves the user text alone', field, '', false, field],
    ['a view with the same search text after the field lost the focus keeps what was typed', { text: 'typing on', seen: 'coin jar' }, 'coin jar', false, { text: 'typing on', seen: 'coin jar' }],
    ['a text cleared by the server empties the field', { text: 'https://x', seen: 'https://x' }, '', false, { text: '', seen: '' }],
  ])('%s', (_, start, incoming, focused, expected) => {
    expect(followQuery(start, incoming, focused)).toEqual(expected);
  });
});

describe('cut', () => {
  const items = (n: number) => Array.from({ length: n }, (_, i) => i);
  it.each([
    [6, 6, false, 6, false, 0],
    [7, 6, false, 6, true, 1],
    [7, 6, true, 7, true, 0],
    [8, 8, false, 8, false, 0],
    [9, 8, false, 8, true, 1],
    [9, 8, true, 9, true, 0],
    [0, 8, false, 0, false, 0],
  ])('%i items, limit %i, all=%s → %i shown, toggle %s, %i hidden', (n, limit, all, shown, toggles, hidden) => {
    const c = cut(items(n), all, limit);
    expect(c.shown.length).toBe(shown);
    expect(c.toggles).toBe(toggles);
    expect(c.hidden).toBe(hidden);
  });
});

describe('readingLine', () => {
  it.each([
    [{ reading: 'Reading 3 of 40', stopped: 'Stopped', playOnly: 'Play' }, 'reading'],
    [{ stopped: 'Stopped', playOnly: 'Play' }, 'stopped'],
    [{ playOnly: 'Play' }, 'playOnly'],
  ] as const)('%j → %s', (view, kind) => {
    expect(readingLine(view)?.kind).toBe(kind);
  });
  it('is absent when none of the three is present', () => {
    expect(readingLine({})).toBeNull();
  });
});
