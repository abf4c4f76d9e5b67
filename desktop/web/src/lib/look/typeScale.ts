// The type scale of tokens.css as numbers, for a size that code passes on, draws or measures with.
// A size prop is a TypeSize, so a size off the scale fails the type check; `npm run check` holds the
// list to tokens.css and lets a size written in code through typeSize, typePx or viewSize only.

export const typeSteps = [
  9, 9.5, 10, 10.5, 10.54, 11, 11.5, 12, 12.5, 13, 13.5, 14, 15, 15.5, 16, 16.5, 17,
  18, 18.6, 19, 20, 21, 22, 24, 26, 28, 30, 34, 42, 44, 52,
] as const;

export type TypeSize = (typeof typeSteps)[number];

/** A step as the CSS that draws it: its token of tokens.css. */
export function typeSize(px: TypeSize): string {
  return `var(--type-${String(px).replace('.', '-')})`;
}

/** A step as a canvas font's size, to measure a text at the size it is drawn at. */
export function typePx(px: TypeSize): string {
  return `${px}px`;
}

/** A size the server's view gives (a keyword page's figures), drawn as given. */
export function viewSize(px: number): string {
  return `${px}px`;
}
