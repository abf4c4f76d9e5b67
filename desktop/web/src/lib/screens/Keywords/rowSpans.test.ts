import {describe, expect, it} from 'vitest';

import {windowFrom} from '../../look/windowRange';

import {firstSpans, holds, spanAround, spanMargin} from './rowSpans';

describe('rowSpans', () => {
    it('tells whether the rows held cover the rows drawn', () => {
        const cases: [string, [number, number, number, number, number], boolean][] = [
            ['inside', [100, 120, 130, 180, 3000], true],
            ['exactly', [100, 120, 100, 220, 3000], true],
            ['one row above', [100, 120, 99, 150, 3000], false],
            ['one row below', [100, 120, 150, 221, 3000], false],
            ['drawn past the end of a shorter list', [0, 40, 10, 80, 40], true],
            ['nothing held, nothing drawn', [0, 0, 0, 0, 0], true],
            ['nothing held of a list', [0, 0, 0, 30, 3000], false],
            ['held from a list that grew', [0, 40, 0, 60, 3000], false],
        ];
        for (const [name, [from, held, first, last, count], want] of cases)
            expect(holds(from, held, first, last, count), name).toBe(want);
    });

    it('asks a margin either side, within the list', () => {
        expect(spanAround(500, 540, 3000)).toEqual([500 - spanMargin, 540 + spanMargin]);
        expect(spanAround(10, 40, 3000)).toEqual([0, 40 + spanMargin]);
        expect(spanAround(2980, 3000, 3000)).toEqual([2980 - spanMargin, 3000]);
    });

    it('holds a list drawn whole in the first spans', () => {
        const spans = firstSpans();
        expect(spans.rowsFrom).toBe(0);
        expect(spans.gridFrom).toBe(0);
        expect(spans.rowsTo).toBeGreaterThanOrEqual(windowFrom);
        expect(spans.gridTo).toBeGreaterThanOrEqual(windowFrom);
    });
});
