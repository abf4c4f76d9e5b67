// What the apps page's controls send and when they may: the page keeps the typed texts and the
// check boxes, the server does everything else.
import type { AppsGlyphs, Outcome } from './types';

/** Blank after trimming: nothing worth sending. */
export const blank = (text: string) => text.trim() === '';

/** The add card as the user left it. */
export interface AddForm {
  text: string;
  label: string;
  isMine: boolean;
}

/** The add button (and Enter in its two fields): never blank, never while an add or search runs. */
export function canAdd(form: AddForm, working: boolean): boolean {
  return !working && !blank(form.text);
}

export function addParams(form: AddForm) {
  return { text: form.text, isMine: form.isMine, label: form.label };
}

/** A search result's add takes the add card's check box and short name as they are now. */
export function addFoundParams(id: string, form: AddForm) {
  return { id, isMine: form.isMine, label: form.label };
}

export interface NotOutForm {
  name: string;
  store: string;
  storeID: string;
  isMine: boolean;
}

export const canAddDraft = (form: NotOutForm, busy: boolean) => !busy && !blank(form.name);

export function draftParams(form: NotOutForm) {
  return { name: form.name, store: form.store, storeID: form.storeID, isMine: form.isMine };
}

/** A followed app's link draft: "" until something is typed. */
export const linkDraft = (drafts: Record<number, string>, id: number) => drafts[id] ?? '';

export const canLink = (draft: string, link: { enabled: boolean }) => link.enabled && !blank(draft);

export interface TrackForm {
  app: string;
  meaning: string;
  country: string;
  language: string;
  word: string;
}

/** The track button waits for an app to be chosen, whatever the four fields hold. */
export const canTrack = (form: TrackForm, busy: boolean) => !busy && form.app !== '';

export function trackParams(form: TrackForm) {
  return { appID: Number(form.app), concept: form.meaning, country: form.country, language: form.language, phrase: form.word };
}

/** One block's outcome with its busy flag, as one view carries them. */
export interface Outcomed {
  message?: Outcome;
  busy: boolean;
}

/**
 * Whether a view brings a success the page has not seen yet, after which the block's fields are
 * emptied. An outcome stays in every later view until the next action of its kind, so a success
 * clears once: when it is new (its text differs from the last view's, or that view had none or a
 * failure) or when it ends an action the last view showed running. Clearing on every view that
 * still carries it would wipe what the user types next.
 */
export function freshSuccess(previous: Outcomed | undefined, next: Outcomed): boolean {
  if (!next.message?.succeeded || next.busy) return false;
  if (!previous) return false; // a page built on an old success has nothing to clear
  if (previous.busy) return true;
  const before = previous.message;
  return !before || !before.succeeded || before.text !== next.message.text;
}

/** The glyph a results note names, the magnifying glass when it names none. */
export function noteGlyph(glyphs: AppsGlyphs, name: string | undefined): number {
  const named: unknown = name ? Object.entries(glyphs).find(([key]) => key === name)?.[1] : undefined;
  return typeof named === 'number' ? named : glyphs.magnifyingGlass;
}

/** A store column's or list's logo: Google Play for "android", the App Store for the Apple stores. */
export function storeLogo(store: string, glyphs: { appStore: number; googlePlay: number }): number {
  return store === 'android' ? glyphs.googlePlay : glyphs.appStore;
}

/** A catalogue app's tick: the filled checked square when ticked, drawn in ink unless it is here already. */
export function tick(app: { ticked: boolean; here: boolean }, glyphs: { square: number; checkSquare: number }) {
  return { glyph: app.ticked ? glyphs.checkSquare : glyphs.square, filled: app.ticked, ink: app.ticked && !app.here };
}

/** The keyword-export file read whole, as `astroRead` takes it; nothing when no file was chosen or it cannot be read. */
export async function astroParams(files: ArrayLike<File> | null | undefined): Promise<{ name: string; text: string } | null> {
  const file = files?.[0];
  if (!file) return null;
  try {
    return { name: file.name, text: await file.text() };
  } catch {
    return null;
  }
}
