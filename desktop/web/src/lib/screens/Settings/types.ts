// The settings view as the server sends it (SettingsPresenter::View).
import type { AlertsView } from '../Alerts/types';

export interface Outcome { text: string; succeeded: boolean }
export interface Confirm { question: string; message: string; confirm: string; cancel: string }

export interface AppleAds {
  title: string; unlocks: string; howToConnect: string; saved?: string; delete: string;
  form?: {
    fields: { key: string; label: string; placeholder: string; secret: boolean }[];
    publicKey?: string; privateKey?: string; keyPairNote?: string;
    createKeyPair: string; copyPublicKey: string; save: string;
  };
  keysStay: string; outcome?: Outcome;
}

export interface Stores {
  title: string; ascTitle: string; howToConnect: string;
  keys: { name: string; label: string; mono: boolean; test: string; testing?: string; testHelp: string; remove: string; seen?: string }[];
  form?: { privateKey: string; chooseFile: string; save: string; cancel?: string };
  addAnother?: string; addAnotherHelp: string; ascNote: string; playTitle: string; playConnected?: string;
  delete: string; chooseJSON: string; playNote: string; bucketTitle: string; bucketExample: string;
  bucketSave: string; bucketHelp: string; bucket: string; removing?: Confirm; outcome?: Outcome; key: number;
}

export interface Webhook {
  title: string; lead: string; add: string;
  kept?: { glyph: number; service: string; host: string; test: string; testing?: string; remove: string };
  last?: { text: string; tone: 'sent' | 'failed' | 'nothing'; glyph?: number };
  placeholder: string; field: string; save: string; saving?: string; cancel: string; accepted: string;
  removing: Confirm; outcome?: Outcome; glyph: number;
}

export interface Guide {
  title: string; lead: string; done: string;
  services: { id: string; title: string; chosen: boolean }[];
  unlocks: string; steps: { text: string; link?: string; linkTitle?: string }[]; arrow: number; check: number;
}

export interface SettingsView {
  title: string;
  language: { title: string; choices: { value: string; label: string; chosen: boolean }[]; note: string; outcome?: Outcome };
  introduction?: { title: string; note: string; showAgain: string; enabled: boolean; help?: string };
  daily: {
    title: string; hour: string; minute: string; apply: string; applying?: string; note: string;
    outcome?: Outcome; caretUp: number; caretDown: number;
  };
  network: { title: string; toggle: string; note: string; on: boolean; outcome?: Outcome };
  alerts?: AlertsView;
  appleAds: AppleAds;
  stores: Stores;
  aiAssistant?: { title: string; note: string; snippet: string; copy: string; copied: string };
  data: {
    title: string; folder?: string; openFolder: string; backups: string; exportHistory: string;
    exportHistoryHelp: string; exportName: string; note: string; keeping?: string; archive: number;
  };
  guide?: Guide;
  check: number;
  warning: number;
}
