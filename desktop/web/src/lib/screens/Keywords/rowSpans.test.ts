import {describe, expect, it, vi} from 'vitest';

import {windowFrom} from '../../look/windowRange';

import {firstSpans, holds, type Layout, spanAround, spanMargin} from './rowSpans';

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

    it('holds the shown layout\'s list drawn whole in the first spans, and the other\'s first screen', () => {
        const cases: [Layout, 'rowsTo' | 'gridTo', 'rowsTo' | 'gridTo'][] = [
            ['list', 'rowsTo', 'gridTo'],
            ['grid', 'gridTo', 'rowsTo'],
        ];
        for (const [layout, shown, hidden] of cases) {
            const spans = firstSpans(layout);
            expect(spans.rowsFrom, layout).toBe(0);
            expect(spans.gridFrom, layout).toBe(0);
            expect(spans[shown], layout).toBeGreaterThanOrEqual(windowFrom);
            // A first screen of 52-pixel grid rows on a window 1,440 pixels tall.
            expect(spans[hidden], layout).toBeGreaterThanOrEqual(24);
            expect(spans[hidden], layout).toBeLessThan(windowFrom);
        }
    });

    it('opens in the layout the page was left in', () => {
        const kept = new Map<string, string>();
        vi.stubGlobal('localStorage', {
            getItem: (key: string) => kept.get(key) ?? null,
            setItem: (key: string, value: string) => void kept.set(key, value),
        });
        try {
            expect(firstSpans()).toEqual(firstSpans('list'));
            kept.set('keywords.layout', 'grid');
            expect(firstSpans()).toEqual(firstSpans('grid'));
            expect(firstSpans().rowsTo).toBeLessThan(windowFrom);
            kept.set('keywords.layout', 'list');
            expect(firstSpans()).toEqual(firstSpans('list'));
        } finally {
            vi.unstubAllGlobals();
        }
    });
});
