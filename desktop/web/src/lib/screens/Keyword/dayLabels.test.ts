import { describe, expect, it } from 'vitest';
import { spacedLabels, type DayLabel } from './dayLabels';

// One pixel a day; every text 6px a letter.
const x = (day: number) => day;
const width = (text: string) => 6 * text.length;
const quarterly = (count: number, apart: number): DayLabel[] =>
  Array.from({ length: count }, (_, i) => ({ day: 10 + i * apart, text: 'Jan 2025' })); // 48px wide

describe('the day labels under the rank chart', () => {
  it.each([
    ['labels far apart are all kept', quarterly(4, 91), 1000, [10, 101, 192, 283]],
    ['labels closer than their width keep every second one', quarterly(6, 40), 1000, [10, 90, 170]],
    ['ten years of quarters at 23px keep one a year', quarterly(40, 23), 1000, [10, 102, 194, 286, 378, 470, 562, 654, 746, 838]],
    ['a label running past the right edge is left out', quarterly(3, 91), 230, [10, 101]],
    ['three labels too close for a stride of 2 keep the first alone', quarterly(3, 20), 1000, [10]],
    ['exactly the gap between two labels is enough', quarterly(2, 56), 1000, [10, 66]],
    ['one pixel less is not', quarterly(2, 55), 1000, [10]],
    ['no labels give none', [], 1000, []],
  ])('%s', (_, labels, right, days) => {
    const kept = spacedLabels(labels, x, width, right);
    expect(kept.map((l) => l.day)).toEqual(days);
    kept.forEach((l, i) => i > 0 && expect(l.x).toBeGreaterThanOrEqual(kept[i - 1].x + width(kept[i - 1].text) + 8));
  });
});
