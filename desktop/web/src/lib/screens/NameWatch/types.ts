// The name watch view as the page reads it.
import type { WatchChart } from './daysChart';

export interface Card { rank: number; storeID: string; name: string; ratings: string; isYou: boolean; isNewcomer: boolean; tag?: string; beyond: boolean }
export interface Strip { id: string; countryName: string; note: string; term: string; cards: Card[]; absent?: string }

export interface NameWatchContent {
  appID?: number; store: string; storeID: string; title: string; lead: string;
  follow: { title: string; help: string; following: string; followingHelp: string; followed: boolean; adding: boolean; waiting: boolean; plus: number; check: number };
  listing?: { url: string; title: string; help: string; glyph: number };
  dismiss?: { title: string; help: string };
  strips: Strip[];
  chart?: { title: string; yourName: string; theirName: string; notInTopFive: string; notSearched: string; charts: WatchChart[] };
  told?: { text: string; settings: string; glyph: number };
  empty?: string; emptyGlyph: number; new: string; magnifier: number;
}

export interface NameWatchView { back: string; backGlyph: number; page?: NameWatchContent }
