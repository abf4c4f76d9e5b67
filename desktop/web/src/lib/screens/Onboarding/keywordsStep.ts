// The server's view of the keywords step, as the page reads it.
import type { Heading } from './types';
export interface KeywordChip {
  id: string;
  text: string;
  ticked: boolean;
  help: string;
  detail?: string;
}

export interface KeywordGroup {
  prefix: string;
  chips: KeywordChip[];
}

export interface MarketTag {
  key: string;
  flag: string;
  store: string;
  help: string;
}

export interface KeywordsStepView {
  heading: Heading;
  keywords: string;
  keywordHelp: string;
  ticked: string;
  chooseForMe: string;
  chooseForMeHelp: string;
  canChoose: boolean;
  chosenForYou?: string;
  fromListing?: string;
  checksLegend?: string;
  listing: KeywordChip[];
  noListing?: string;
  asPeopleType: string;
  suggestedBy?: string;
  groups: KeywordGroup[];
  asking?: string;
  silent?: string;
  noSuggestion?: string;
  cap: string;
  full: boolean;
  everyDay: string;
  searches: string;
  perDay: string;
  searchingTime?: string;
  eachSearched: string;
  tags: MarketTag[];
  more: string;
  checks: string;
  checksHelp: string;
  glyphs: { sparkle: number; question: number; listMagnifyingGlass: number; wifiX: number; clock: number; check: number };
}
