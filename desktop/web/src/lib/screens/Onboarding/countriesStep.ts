// The server's view of the countries step: proposals with their reasons, the chosen countries, the cost.
import type { Heading } from './types';
import type { Chooser } from './appStep';

export interface Proposal {
  country: string;
  flag: string;
  name: string;
  reasons: string;
  added: boolean;
  enabled: boolean;
}

export interface CountryChip {
  country: string;
  flag: string;
  name: string;
  removable: boolean;
  removeHelp: string;
}

export interface CountriesStepView {
  heading: Heading;
  suggested: string;
  languages?: string;
  showAllProposals: string;
  showLess: string;
  addSuggested?: string;
  proposals: Proposal[];
  add: string;
  added: string;
  ghosts: boolean;
  reading?: string;
  stopped?: string;
  playOnly?: string;
  nothingToPropose?: string;
  measuredIn: string;
  countriesCount: string;
  showAllCountries: string;
  chips: CountryChip[];
  more: string;
  china?: string;
  addCountry: string;
  others: Chooser;
  keepSuggested?: string;
  addAll: string;
  searches: string;
  perKeyword: string;
  withKeywords: string;
  glyphs: {
    plus: number; check: number; checkCircle: number; pauseCircle: number; info: number; x: number;
    globe: number; back: number; clock: number;
  };
}
