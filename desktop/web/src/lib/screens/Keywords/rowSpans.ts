// The rows of the keyword table and grid the page asks of the server: a long list comes a span at a
// time, the rows in view plus a margin, so that no answer carries thousands of rows nobody sees.
// The spans asked last are asked again by every refresh, which then answers the rows on screen.
import {windowFrom} from '../../look/windowRange';
import {stored} from '../Overview/page';

export interface Spans {
    rowsFrom: number;
    rowsTo: number;
    gridFrom: number;
    gridTo: number;
}

/** Rows asked beyond each end of the rows drawn. */
export const spanMargin = 60;

/** Rows held of the layout not shown: as many as its first drawing shows, so that a switch to it draws at once. */
export const hiddenSpan = 24;

export type Layout = 'list' | 'grid';

/** The layout the page was left in. */
export function storedLayout(): Layout {
    return stored('keywords.layout', 'list') === 'grid' ? 'grid' : 'list';
}

/**
 * The spans of a page opened at its top in `layout`: a list drawn whole (under windowFrom rows) fits
 * them whole; of the other layout, only its first screen.
 */
export function firstSpans(layout: Layout = storedLayout()): Spans {
    const grid = layout === 'grid';
    return {
        rowsFrom: 0, rowsTo: grid ? hiddenSpan : windowFrom + spanMargin,
        gridFrom: 0, gridTo: grid ? windowFrom : hiddenSpan,
    };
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
