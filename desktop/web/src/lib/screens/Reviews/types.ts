// The reviews view as the page reads it.

export interface MenuItem { value: string; label: string }
export interface FilterMenuView { glyph: number; title: string; all: string; items: MenuItem[]; chosen?: string }

export interface Composer {
  draft: string; placeholder: string; publicOn: string; counter: string; over: boolean; cancel: string;
  send: string; sending: string; busy: boolean; canSend: boolean; help: string; question: string; message: string;
}

export interface ReplyDelete { title: string; working: string; busy: boolean; enabled: boolean; question: string; message: string; cancel: string }

export interface Reply {
  label: string; date?: string; pending?: string; edit: string; editEnabled: boolean; delete?: ReplyDelete;
  help: string; body: string;
}

export interface ReviewRow {
  id: string; rating: number; outOf: string; title?: string; meta: string; body?: string; author: string;
  composer?: Composer; reply?: Reply; answer?: { title: string; enabled: boolean; help: string }; error?: string;
}

export interface ReviewsGlyphs {
  arrowsClockwise: number; warning: number; info: number; star: number; caretDown: number; funnel: number;
  arrowBendUpLeft: number; globe: number; hourglass: number; paperPlaneTilt: number; warningCircle: number;
}

export interface ReviewsView {
  appID: number; eyebrow: string; title: string; lead: string;
  refresh?: { title: string; working: string; busy: boolean; enabled: boolean; help: string; read?: string };
  empty?: { glyph: number; text: string; action?: string };
  notes: { text: string; action?: string }[];
  playWeek?: string;
  controls?: { all: string; unanswered: string; unansweredOnly: boolean; places?: FilterMenuView; stars: FilterMenuView };
  list?: { title: string; showAll: string; showLess: string; showMore?: string; noneInFilter?: string; rows: ReviewRow[] };
  glyphs: ReviewsGlyphs;
}

/** The rows drawn before the show-all flag is on. */
export const firstRows = 20;
