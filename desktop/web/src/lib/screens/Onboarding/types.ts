// The server's view of the first-run flow, as the page reads it: the frame every step shares and
// the welcome block. The later steps' blocks have their own types files.
import type { AppStepView } from './appStep';
import type { CountriesStepView } from './countriesStep';
import type { KeywordsStepView } from './keywordsStep';
import type { CompetitorsStepView } from './competitorsStep';
import type { MeasureStepView } from './measureStep';

export type StepName = 'welcome' | 'app' | 'countries' | 'keywords' | 'competitors' | 'measure';

export interface Stop {
  number: number;
  title: string;
  passed: boolean;
  current: boolean;
}

export interface Note {
  kind: 'problem' | 'waiting' | 'working' | 'picked';
  text: string;
}

export interface Footer {
  setUpLater?: string;
  setUpLaterHelp: string;
  note?: Note;
  back?: string;
  primary: string;
  busy: boolean;
  enabled: boolean;
  returnMovesOn: boolean;
  checkCircle: number;
}

export interface Heading {
  eyebrow: string;
  title: string;
  lead: string;
  leadWidth: number;
}

/** A dial mark as SVG paths (drawn by DialMark). */
export interface Mark {
  side: number;
  center: number;
  ring: string;
  stroke: number;
  ticks: { d: string; long: boolean }[];
  needle: string;
  pivot: string;
}

export interface Feature {
  glyph: 'mark' | 'hatch' | string;
  codepoint?: number;
  title: string;
  detail: string;
}

export interface ExampleSearch {
  label: string;
  time: string;
  rank: number;
  suffix: string;
}

export interface ExampleDay {
  letter: string;
  rank?: number;
}

export interface Example {
  legend: string;
  keyword: string;
  rank: number;
  suffix: string;
  cap: number;
  fraction: number;
  middle: string;
  searches: ExampleSearch[];
  weekTitle: string;
  week: ExampleDay[];
  off: string;
  spoken: string;
  dial: Mark;
}

export interface WelcomeView {
  heading: Heading;
  features: Feature[];
  example: Example;
  sign: Mark;
}

export interface View {
  step: StepName;
  forward: boolean;
  scale: Stop[];
  scaleLabel: string;
  check: number;
  footer: Footer;
  welcome?: WelcomeView;
  app?: AppStepView;
  countries?: CountriesStepView;
  keywords?: KeywordsStepView;
  competitors?: CompetitorsStepView;
  measure?: MeasureStepView;
}
