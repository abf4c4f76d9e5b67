import {describe, expect, it} from 'vitest';

import {setTheme} from './appearance';

// A root element that keeps its attributes, as the document's does.
function root() {
    const attributes = new Map<string, string>();
    return {
        attributes,
        setAttribute: (name: string, value: string) => void attributes.set(name, value),
        removeAttribute: (name: string) => void attributes.delete(name),
    } as unknown as Element & {attributes: Map<string, string>};
}

describe('setTheme', () => {
    it.each([
        ['light', 'light'],
        ['dark', 'dark'],
        ['system', undefined],
        ['sepia', undefined],
        ['', undefined],
    ])('draws %j with the theme attribute %j', (value, theme) => {
        const element = root();
        element.attributes.set('data-theme', 'dark');
        setTheme(value, element);
        expect(element.attributes.get('data-theme')).toBe(theme);
    });
});
