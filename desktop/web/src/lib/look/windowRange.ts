// Which rows of a long list are drawn: those in the scroller's view plus a margin, the rest kept as
// empty space above and below so the scroll bar and the rows' places stay as if all were drawn.

/** Rows [first, last) are drawn; `before` and `after` are the heights of the rows left out. */
export interface Range {
  first: number;
  last: number;
  before: number;
  after: number;
}

/** Lists of fewer rows are drawn whole: they cost little and stay searchable in the page. */
export const windowFrom = 100;

/**
 * The rows that meet the span [top, bottom) in pixels from the list's top, given each row's height
 * (measured, or the estimate until a row is drawn once).
 */
export function windowRange(heights: ArrayLike<number>, top: number, bottom: number): Range {
  const n = heights.length;
  let offset = 0;
  let first = 0;
  while (first < n && offset + heights[first] <= top) offset += heights[first++];
  const before = offset;
  let last = first;
  while (last < n && offset < bottom) offset += heights[last++];
  let after = 0;
  for (let i = last; i < n; i++) after += heights[i];
  return { first, last, before, after };
}

/**
 * The same for `count` rows all `height` high, worked out at once rather than row by row: a list of
 * thousands of rows is windowed at every drawing of its page.
 */
export function evenRange(count: number, height: number, top: number, bottom: number): Range {
  const first = Math.min(count, Math.max(0, Math.floor(top / height)));
  const last = Math.max(first, Math.min(count, Math.ceil(bottom / height)));
  return { first, last, before: first * height, after: (count - last) * height };
}

/** Whether two ranges draw the same rows in the same places. */
export function sameRange(a: Range, b: Range): boolean {
  return a.first === b.first && a.last === b.last && a.before === b.before && a.after === b.after;
}
