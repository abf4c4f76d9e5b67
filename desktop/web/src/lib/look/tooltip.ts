// Where the page's own tooltip goes, and when it shows: centred under the element it explains
// (above it when there is no room below), kept inside the window, never over the element itself.

export interface Box { left: number; top: number; width: number; height: number }
export interface Size { width: number; height: number }

/** The wait before a tooltip shows, and how soon after one goes the next shows at once. */
export const tipDelay = 600;
export const warmFor = 500;
/** The space between the element and its tooltip, and the least space left to the window's edges. */
export const tipGap = 6;
export const tipMargin = 8;

/** The tooltip's top-left corner for an element's box, the tooltip's size and the window's. */
export function tipPlace(anchor: Box, tip: Size, view: Size): { x: number; y: number } {
  const centred = anchor.left + anchor.width / 2 - tip.width / 2;
  const x = Math.max(tipMargin, Math.min(centred, view.width - tipMargin - tip.width));
  const below = anchor.top + anchor.height + tipGap;
  const above = anchor.top - tipGap - tip.height;
  const y = below + tip.height > view.height - tipMargin && above >= tipMargin ? above : below;
  return { x, y };
}

/** Whether the element moved or changed size since its tooltip was placed (the page changed under it). */
export function moved(then: Box, now: Box): boolean {
  return Math.abs(then.left - now.left) > 0.5 || Math.abs(then.top - now.top) > 0.5 ||
    Math.abs(then.width - now.width) > 0.5 || Math.abs(then.height - now.height) > 0.5;
}
