import { describe, expect, it } from 'vitest';
import { cellDelay, correctedAsGlyph, gridWidths, swatchLines, tagsFold, visibleTags } from './grid';

describe('grid widths', () => {
  it.each([
    [600, 10, 160, 44, 600, false],
    [600, 12, 160, 48, 736, true],
    [2000, 3, 250, 96, 538, false],
    [1000, 4, 220, 96, 604, false],
    [600, 0, 160, 48, 160, false],
  ])('a frame of %ipx with %i countries', (W, n, concept, column, table, scrolls) => {
    const g = gridWidths(W, n);
    expect(g.concept).toBe(concept);
    expect(g.column).toBeCloseTo(column);
    expect(g.table).toBeCloseTo(table);
    expect(g.scrolls).toBe(scrolls);
  });
});

describe('visible tags', () => {
  const six = ['a', 'b', 'c', 'd', 'e', 'f'];
  const seven = [...six, 'g'];
  it.each([
    ['six tags with folded 5 all show', six, false, undefined, six, false],
    ['seven tags show five', seven, false, undefined, ['a', 'b', 'c', 'd', 'e'], true],
    ['a chosen seventh shows as a sixth chip', seven, false, 'g', ['a', 'b', 'c', 'd', 'e', 'g'], true],
    ['a chosen tag among the first stays once', seven, false, 'b', ['a', 'b', 'c', 'd', 'e'], true],
    ['unfolded, every tag shows', seven, true, undefined, seven, true],
  ])('%s', (_, items, unfolded, chosen, shown, folds) => {
    expect(visibleTags(items, 5, unfolded, chosen)).toEqual(shown);
    expect(tagsFold(items, 5)).toBe(folds);
  });
});

describe('corrected cells and swatches', () => {
  it.each([[40, 44, false], [40.5, 44, true], [30, 48, false]])('a word of %ipx in a cell of %ipx', (word, cell, glyph) => {
    expect(correctedAsGlyph(word, cell)).toBe(glyph);
  });
  it('a 34 × 18 swatch draws ⌈52 / 5⌉ + 1 strokes from −18', () => {
    const lines = swatchLines(34, 18);
    expect(lines.length).toBe(12);
    expect(lines[0]).toBe(-18);
    expect(lines[1]).toBe(-13);
  });
  it('cells rise column by column, then row by row', () => {
    expect(cellDelay(0, 0)).toBeCloseTo(0.45);
    expect(cellDelay(2, 3)).toBeCloseTo(0.45 + 0.056 + 0.048);
  });
});
