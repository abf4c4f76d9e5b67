// Measures of the chrome: the room the toolbar leaves its store segments, and whether the
// sidebar's highlight tab shows for the chosen row.

export function storeRoom(toolbarWidth: number, backWidth: number, trailingWidth: number): number {
  return toolbarWidth - 25 - 2 * Math.max(backWidth, trailingWidth) - 16;
}

export interface Span {
  top: number;
  bottom: number;
}

/** A row inside the scrolling list shows with a 2px margin; rows outside it always show. */
export function rowVisible(row: Span, list: Span | null): boolean {
  if (!list) return true;
  return row.bottom > list.top + 2 && row.top < list.bottom - 2;
}
