import { describe, expect, it } from 'vitest';
import { canSearch, columnToggleMethod, isSearchEnter, placeToggle, shownPlaces } from './competitorsRules';

const rows = (n: number) => Array.from({ length: n }, (_, i) => `keyword ${i + 1}`);
const place = (longest: number) => ({ longest, showAll: `Show All ${longest}`, showLess: 'Show Less' });

describe('the place rows of a standing', () => {
  it.each([
    ['five rows folded show all five', 5, false, 5],
    ['six rows folded keep the sixth back', 6, false, 5],
    ['six rows unfolded show the sixth', 6, true, 6],
    ['fewer than five show as they are', 3, false, 3],
    ['no row shows nothing', 0, false, 0],
  ])('%s', (_, count, all, shown) => {
    expect(shownPlaces(rows(count), all)).toEqual(rows(count).slice(0, shown));
  });
});

describe('the place block toggle', () => {
  it.each([
    ['no toggle while the longest list has five rows', 5, false, undefined],
    ['no toggle for shorter lists either', 1, true, undefined],
    ['six rows offer to show all', 6, false, 'Show All 6'],
    ['unfolded, it offers to show less', 6, true, 'Show Less'],
  ])('%s', (_, longest, all, title) => {
    expect(placeToggle(place(longest), all)).toBe(title);
  });
});

describe('a competitor column toggle', () => {
  it.each([
    ['more', 'onboardingShowMore'],
    ['less', 'onboardingShowLess'],
    ['More', 'onboardingShowLess'],
    ['', 'onboardingShowLess'],
    ['fold', 'onboardingShowLess'],
  ])('way %j sends %s', (way, method) => {
    expect(columnToggleMethod(way)).toBe(method);
  });
});

describe('the by-hand search', () => {
  it.each([
    ['a name', 'budget bee', false, true],
    ['surrounding spaces do not stop it', '  budget bee ', false, true],
    ['an empty text', '', false, false],
    ['only spaces', '   ', false, false],
    ['a tab and a new line', '\t\n', false, false],
    ['while busy', 'budget bee', true, false],
  ])('%s', (_, text, busy, sends) => {
    expect(canSearch(text, busy)).toBe(sends);
  });

  it.each([
    ['Enter', { key: 'Enter', isComposing: false }, true],
    ['Enter ending a composition', { key: 'Enter', isComposing: true }, false],
    ['the key code of a composition', { key: 'Enter', isComposing: false, keyCode: 229 }, false],
    ['another key', { key: 'a', isComposing: false }, false],
  ])('%s', (_, event, searches) => {
    expect(isSearchEnter(event)).toBe(searches);
  });
});
