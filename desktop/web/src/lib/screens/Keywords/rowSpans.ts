// The rows of the keyword table and grid the page asks of the server: a long list comes a span at a
// time, the rows in view plus a margin, so that no answer carries thousands of rows nobody sees.
// The spans asked last are asked again by every refresh, which then answers the rows on screen.
import {windowFrom} from '../../look/windowRange';

export interface Spans {
    rowsFrom: number;
    rowsTo: number;
    gridFrom: number;
    gridTo: number;
}

/** Rows asked beyond each end of the rows drawn. */
export const spanMargin = 60;

/** The spans of a page opened at its top; a list drawn whole (under windowFrom rows) fits them whole. */
export function firstSpans(): Spans {
    return {rowsFrom: 0, rowsTo: windowFrom + spanMargin, gridFrom: 0, gridTo: windowFrom};
}

let asked = firstSpans();

/** The spans asked last. */
export function askedSpans(): Spans { return {...asked}; }

export function askSpans(next: Spans): void { asked = {...next}; }

/** The page closed: the next opens at its top. */
export function forgetSpans(): void { asked = firstSpans(); }

/** Whether the rows held, `held` from `from`, cover rows [first, last) of a list of `count`. */
export function holds(from: number, held: number, first: number, last: number, count: number): boolean {
    const end = Math.min(last, count);
    return first >= end || (from <= first && from + held >= end);
}

/** The span to ask for rows [first, last): those with a margin either side. */
export function spanAround(
    first: number, last: number, count: number, margin = spanMargin): [number, number] {
    return [Math.max(0, first - margin), Math.min(count, last + margin)];
}
