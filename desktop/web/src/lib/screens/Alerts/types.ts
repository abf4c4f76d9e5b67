// The alert settings block as the server sends it: the settings view's "alerts".
import type { Webhook } from '../Settings/types';

export interface AlertsStatus { text: string; problem: boolean }

export interface AlertsConfirm { question: string; message: string; confirm: string; cancel: string }

export interface AlertsEmail {
  title: string;
  step: 'noAddress' | 'entering' | 'codeSent' | 'verifying' | 'verified';
  detail?: string;
  add: string;
  address: string;
  placeholder: string;
  addressField: string;
  sendCode: string;
  sendingCode: string;
  sending: boolean;
  cancel: string;
  note: string;
  code: string;
  codeField: string;
  editable: boolean;
  waiting?: string;
  spent: boolean;
  newCode: string;
  otherAddress: string;
  masked?: string;
  verified?: string;
  change: string;
  remove: string;
  emailNote: string;
  status?: AlertsStatus;
  on: boolean;
  removing: AlertsConfirm;
  problem?: string;
  done?: string;
}

export interface AlertsTopic { id: string; title: string; cadence: string; on: boolean }

export interface AlertsMail { from: string; subject: string; paragraphs: string[]; footer: string; stop: string }

export interface AlertsView {
  title: string;
  lead: string;
  whereTitle: string;
  notifications: { title: string; detail: string; on: boolean };
  email: AlertsEmail;
  webhook: Webhook;
  whatTitle: string;
  topics: AlertsTopic[];
  whatNote: string;
  previewTitle: string;
  example: string;
  mail: AlertsMail;
  inEnglish?: string;
  glyphs: Record<'bell' | 'envelope' | 'check' | 'checkCircle' | 'warningCircle' | 'warning' | 'history' | 'info', number>;
}
