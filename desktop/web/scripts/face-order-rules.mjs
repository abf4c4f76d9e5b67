// The rule of the face-order check (face-order.mjs), apart from the files it reads, so that the page's
// unit tests can plant a family and see it refused: in a family split by unicode-range, the face
// holding the space, which the page loads at its start, is declared last. The window's engine looks
// at a family's faces last-declared first, and each face not loaded yet that it meets before the
// loaded one costs a search of the system's fonts for every size and weight drawn.

/**
 * Each family's faces' unicode ranges, in the order declared.
 * @param {string} css
 * @returns {Map<string, string[]>}
 */
function facesByFamily(css) {
  /** @type {Map<string, string[]>} */
  const families = new Map();
  for (const [, body] of css.matchAll(/@font-face\s*{([^}]*)}/g)) {
    const family = /font-family:\s*['"]?([^'";]+)['"]?/.exec(body)?.[1];
    const range = /unicode-range:\s*([^;]+)/.exec(body)?.[1] ?? 'U+0-10FFFF';
    if (family) families.set(family, [...(families.get(family) ?? []), range]);
  }
  return families;
}

/**
 * @param {string} range
 * @returns {boolean}
 */
function holdsSpace(range) {
  return range.split(',').some((part) => {
    const [from, to = from] = part.trim().replace(/^U\+/i, '').split('-').map((hex) => parseInt(hex, 16));
    return from <= 0x20 && 0x20 <= to;
  });
}

/**
 * The split families of `css` with a face holding the space whose last-declared face does not hold it.
 * @param {string} css
 * @returns {string[]}
 */
export function outOfOrder(css) {
  return [...facesByFamily(css)]
    .filter(([, ranges]) => ranges.length > 1 && ranges.some(holdsSpace) && !holdsSpace(ranges[ranges.length - 1]))
    .map(([family]) => family);
}
