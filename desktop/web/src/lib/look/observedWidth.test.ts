import {afterEach, describe, expect, it} from 'vitest';

import {observedWidth} from './observedWidth';

// A stand-in observer the test fires as a layout would, and a node that counts reads of its width.
class FakeObserver {
    static all: FakeObserver[] = [];
    observed = false;
    constructor(readonly fire: () => void) { FakeObserver.all.push(this); }
    observe() { this.observed = true; }
    disconnect() { this.observed = false; }
}

describe('observedWidth', () => {
    const real = globalThis.ResizeObserver;
    afterEach(() => {
        globalThis.ResizeObserver = real;
        FakeObserver.all = [];
    });

    it('reads the width only after a layout, and tells it only when it changed', () => {
        globalThis.ResizeObserver = FakeObserver as unknown as typeof ResizeObserver;
        let width = 300;
        let reads = 0;
        const node = {
            get clientWidth() {
                reads++;
                return width;
            }
        } as unknown as HTMLElement;
        const told: number[] = [];
        const action = observedWidth(node, (w) => told.push(w));
        expect(reads).toBe(0);  // nothing forced as the element is drawn
        const [observer] = FakeObserver.all;
        const steps: [number, number[]][] = [[300, [300]], [300, [300]], [280, [300, 280]]];
        for (const [next, want] of steps) {
            width = next;
            observer.fire();
            expect(told).toEqual(want);
        }
        const later: number[] = [];
        action.update((w) => later.push(w));
        width = 320;
        observer.fire();
        expect(later).toEqual([320]);
        action.destroy();
        expect(observer.observed).toBe(false);
    });
});
