import { describe, expect, it } from 'vitest';
import {
  astroParams, canAdd, canAddDraft, canLink, canTrack, freshSuccess, linkDraft, noteGlyph, storeLogo, tick, trackParams,
} from './appsRules';
import type { AppsGlyphs } from './types';

const glyphs: AppsGlyphs = {
  appStore: 0xe974, googlePlay: 0xe294, wifiX: 0xe4f4, magnifyingGlass: 0xe30c, caretDown: 0xe136,
  checkCircle: 0xe184, warningCircle: 0xe4e2, stack: 0xe466, check: 0xe182,
};

describe('the add card', () => {
  it.each([
    ['https://apps.apple.com/app/id1500000001', false, true],
    ['  pocket ledger ', false, true],
    ['   ', false, false],
    ['\t', false, false],
    ['', false, false],
    ['pocket ledger', true, false],
  ])('%j while working=%s may be sent: %s', (text, working, expected) => {
    expect(canAdd({ text, label: '', isMine: false }, working)).toBe(expected);
  });
});

describe('the not-out card', () => {
  it.each([
    ['Night Owl', false, true],
    ['  ', false, false],
    ['Night Owl', true, false],
  ])('name %j busy=%s → %s', (name, busy, expected) => {
    expect(canAddDraft({ name, store: 'ios', storeID: '', isMine: true }, busy)).toBe(expected);
  });
});

describe('a followed app\'s link', () => {
  it('reads "" for a row nobody typed in', () => {
    expect(linkDraft({ 7: 'x' }, 8)).toBe('');
    expect(linkDraft({ 7: 'https://play.google.com/store/apps/details?id=a.b' }, 7)).toContain('a.b');
  });
  it.each([
    ['com.nightowl', true, true],
    ['   ', true, false],
    ['', true, false],
    ['com.nightowl', false, false],
  ])('draft %j enabled=%s → %s', (draft, enabled, expected) => {
    expect(canLink(draft, { enabled })).toBe(expected);
  });
});

describe('the track card', () => {
  const full = { app: '', meaning: 'light meter', country: 'de', language: 'de', word: 'belichtungsmesser' };
  it.each([
    [full, false, false], // every field filled, no app chosen
    [{ ...full, app: '12' }, false, true],
    [{ ...full, app: '12' }, true, false],
    [{ app: '12', meaning: '', country: '', language: '', word: '' }, false, true], // the server checks the texts
  ])('%j busy=%s → %s', (form, busy, expected) => {
    expect(canTrack(form, busy)).toBe(expected);
  });
  it('sends the chosen app as a number and the fields under the request\'s names', () => {
    expect(trackParams({ ...full, app: '12' }))
      .toEqual({ appID: 12, concept: 'light meter', country: 'de', language: 'de', phrase: 'belichtungsmesser' });
  });
});

describe('freshSuccess', () => {
  const ok = (text: string) => ({ text, succeeded: true });
  const failed = (text: string) => ({ text, succeeded: false });
  it.each([
    ['the first view of the page', undefined, { message: ok('Added.'), busy: false }, false],
    ['an action that ends in a success', { busy: true }, { message: ok('Added.'), busy: false }, true],
    ['the same success again, nothing ran', { message: ok('Added.'), busy: false }, { message: ok('Added.'), busy: false }, false],
    ['a success with another text', { message: ok('A added.'), busy: false }, { message: ok('B added.'), busy: false }, true],
    ['a success after a failure', { message: failed('No.'), busy: false }, { message: ok('Added.'), busy: false }, true],
    ['the same text once more after a run', { message: ok('Added.'), busy: true }, { message: ok('Added.'), busy: false }, true],
    ['a failure', { busy: true }, { message: failed('No.'), busy: false }, false],
    ['still running', { busy: false }, { message: ok('Added.'), busy: true }, false],
    ['no outcome', { busy: true }, { busy: false }, false],
  ])('%s → %s', (_case, previous, next, expected) => {
    expect(freshSuccess(previous, next)).toBe(expected);
  });
});

describe('glyphs', () => {
  it.each([
    ['wifiX', glyphs.wifiX],
    ['magnifyingGlass', glyphs.magnifyingGlass],
    [undefined, glyphs.magnifyingGlass],
    ['nothingSuch', glyphs.magnifyingGlass],
  ])('a note naming %j draws %i', (name, expected) => {
    expect(noteGlyph(glyphs, name)).toBe(expected);
  });
  it.each([['android', glyphs.googlePlay], ['ios', glyphs.appStore], ['ipad', glyphs.appStore], ['mac', glyphs.appStore]])(
    'store %s → %i', (store, expected) => { expect(storeLogo(store, glyphs)).toBe(expected); });
  const squares = { square: 1, checkSquare: 2 };
  it.each([
    [{ ticked: true, here: false }, { glyph: 2, filled: true, ink: true }],
    [{ ticked: true, here: true }, { glyph: 2, filled: true, ink: false }],
    [{ ticked: false, here: false }, { glyph: 1, filled: false, ink: false }],
  ])('a catalogue app %j ticks as %j', (app, expected) => { expect(tick(app, squares)).toEqual(expected); });
});

describe('astroParams', () => {
  it('reads the first chosen file whole, with its name', async () => {
    // A file the picker gives: a Blob with a name (a Blob, not a File, since Node 18 has no global File).
    const picked = (text: string, name: string) => Object.assign(new Blob([text]), { name }) as unknown as File;
    const files = [picked('Keyword,Country\nledger,US\n', 'astro export.csv'), picked('x', 'other.csv')];
    expect(await astroParams(files)).toEqual({ name: 'astro export.csv', text: 'Keyword,Country\nledger,US\n' });
  });
  it('sends nothing without a file or when the file cannot be read', async () => {
    expect(await astroParams([])).toBeNull();
    expect(await astroParams(null)).toBeNull();
    const unreadable = { name: 'gone.csv', text: () => Promise.reject(new Error('NotReadableError')) } as unknown as File;
    expect(await astroParams([unreadable])).toBeNull();
  });
});
