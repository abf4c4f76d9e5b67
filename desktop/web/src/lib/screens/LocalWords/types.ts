// The local-words sheet's view, as the server answers "localWords".

export interface Action { title: string; working?: string; enabled: boolean; help?: string }

export interface Candidate {
  id: string; text: string; chosen: boolean; mark?: 'checking' | 'suggested' | 'refused' | string;
  byYou?: string; help: string;
}

export interface Row {
  id: string; place: string; stores: string; languages: string; settled?: string; empty?: string;
  candidates: Candidate[]; checks?: { text: string; suggested: boolean };
  own: { placeholder: string; draft: string; check: string; checkHelp: string };
  actions?: { use: string; working?: string; useEnabled: boolean; useHelp: string; keep: string;
    keepEnabled: boolean; keepHelp: string };
}

export interface Group { id: string; word: string; detail: string; showAll?: string; expanded: boolean; rows: Row[] }

export interface LocalWordsView {
  title: string; lead: string; done: string; find: Action; useAll: Action; cost: string;
  status?: { text: string; failed: boolean }; loading: boolean; nothingNeeded?: string; groups: Group[];
  showLess: string; glyphs: { translate: number; checkCircle: number; minusCircle: number; warningCircle: number };
}

/** A folded group shows its first three rows. */
export const foldedRows = 3;
export function shownRows(group: Group): Row[] {
  return group.showAll && !group.expanded ? group.rows.slice(0, foldedRows) : group.rows;
}

/** The own word a row's field shows: the page's draft while it has one, else the server's. */
export function ownValue(drafts: Record<string, string>, row: Row): string {
  return row.id in drafts ? drafts[row.id] : row.own.draft;
}
