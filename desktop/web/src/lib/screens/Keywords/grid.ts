// The keyword table's geometry: the country grid's widths, the tag chips that stay visible, and
// whether a corrected word fits its cell.

export interface GridWidths { concept: number; column: number; table: number; scrolls: boolean }

export function gridWidths(W: number, n: number): GridWidths {
  const concept = Math.min(Math.max(0.22 * W, 160), 250);
  if (n <= 0) return { concept, column: 48, table: concept, scrolls: false };
  const share = (W - concept) / n;
  const fits = share >= 40;
  const column = fits ? Math.min(share, 96) : 48;
  return { concept, column, table: concept + n * column, scrolls: !fits };
}

/** The tags shown: all when unfolded or when folding would hide a single one; else the first
 *  `folded`, plus the chosen tag when it is not among them. */
export function visibleTags(items: string[], folded: number, unfolded: boolean, chosen?: string): string[] {
  if (unfolded || items.length <= folded + 1) return items;
  const shown = items.slice(0, folded);
  if (chosen != null && items.includes(chosen) && !shown.includes(chosen)) shown.push(chosen);
  return shown;
}

/** Whether the tag chips fold at all (and so show the fold link). */
export function tagsFold(items: string[], folded: number): boolean {
  return items.length > folded + 1;
}

/** A corrected word gives way to its glyph when it is wider than the cell minus 4 pixels. */
export function correctedAsGlyph(wordWidth: number, cellWidth: number): boolean {
  return wordWidth > cellWidth - 4;
}

/** The hatch swatch's strokes for a w × h box, 5px apart. */
export function swatchLines(w: number, h: number): number[] {
  const count = Math.ceil((w + h) / 5) + 1;
  return Array.from({ length: count }, (_, i) => -h + 5 * i);
}

/** The cells' entrance delay in seconds. */
export function cellDelay(column: number, row: number): number {
  return 0.45 + 0.028 * column + 0.016 * row;
}
