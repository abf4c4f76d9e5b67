// The store history view as the page reads it.

export interface HistoryState { sentence: string; tone: string }
export interface Point { day: string; value: number }

export interface Traffic {
  title: string; detail: string; state?: HistoryState; label: string; days: Point[];
  monthTitle: string; columns: string[]; months: { month: string; values: string[] }[];
  note?: string; termsTitle?: string; termsEmpty?: string;
  terms?: { term: string; visitors: string; acquisitions: string }[]; termTitle: string;
}

export interface Archive {
  title: string; detail?: string; state?: HistoryState; reading?: string; stop: string; left?: string;
  readTheRest?: { title: string; help: string; enabled: boolean };
  outcome?: { message: string; succeeded: boolean; glyph: number };
  noChange?: string; changes: { day: string; field: string; old?: string; new: string }[]; added: string;
}

export interface StoreHistoryView { eyebrow: string; title: string; lead: string; traffic?: Traffic; archive: Archive }
