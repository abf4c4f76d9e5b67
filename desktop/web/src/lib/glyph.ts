/** The character of an icon-font code point; an absent glyph (0) draws nothing. */
export function glyph(codePoint: number | null | undefined): string {
  return codePoint ? String.fromCodePoint(codePoint) : '';
}
