// The rules the first-run frame and its welcome work out: when the main button may send, which key
// presses act as it, how a step's page enters and leaves, and the welcome example's figures.
import { composing } from './stepRules';
import type { Footer } from './types';

/** The main button sends only when the footer allows it and nothing is saving. */
export function canPress(footer: Pick<Footer, 'enabled' | 'busy'>): boolean {
  return footer.enabled && !footer.busy;
}

/** What the frame needs to know of a key press. */
export interface KeyPress {
  key: string;
  isComposing: boolean;
  keyCode?: number;
  /** The press comes from a multi-line text field (a textarea or an editable region). */
  multiLine: boolean;
}

/** Whether a key press anywhere in the window is taken as the main button (its default then prevented). */
export function enterMovesOn(press: KeyPress, footer: Pick<Footer, 'returnMovesOn'>): boolean {
  if (press.key !== 'Enter' || !footer.returnMovesOn) return false;
  if (composing(press)) return false;
  return !press.multiLine;
}

export interface PageMotion {
  /** Horizontal start of the entering page, in pixels; 0 for a fade only. */
  x: number;
  enterMs: number;
  leaveMs: number;
  /** The entering page flies with cubic-out; under reduced motion it only fades. */
  fly: boolean;
}

/** A step's page entering after a move: from the right going forward, from the left going back. */
export function pageMotion(forward: boolean, reduced: boolean): PageMotion {
  if (reduced) return { x: 0, enterMs: 200, leaveMs: 200, fly: false };
  return { x: forward ? 40 : -40, enterMs: 500, leaveMs: 300, fly: true };
}

/** How far an ordinal suffix is raised beside its figure: 0.686 × figure size − 0.526 × suffix size. */
export function suffixRaise(figureSize: number, suffixSize: number): number {
  return 0.686 * figureSize - 0.526 * suffixSize;
}

/** The rank line's figure: the read depth until the switch, then the day's rank. */
export function shownFigure(rankShown: boolean, example: { rank: number; cap: number }): number {
  return rankShown ? example.rank : example.cap;
}

/** A rank of 10 or better is drawn in the accent colour. */
export function accented(rank: number): boolean {
  return rank <= 10;
}

/** The reveal delays of the welcome, in seconds, by the element's place k (0 first). */
export const welcomeDelay = {
  feature: (k: number) => 0.18 + 0.08 * k,
  search: (k: number) => 0.55 + 0.3 * k,
  day: (k: number) => 1.5 + 0.06 * k,
};

/** The welcome example switches from the depth to the rank this long after the screen is built. */
export const rankSwitchMs = 350;
