import { describe, expect, it } from 'vitest';
import { outOfOrder } from '../../../scripts/face-order-rules.mjs';

const face = (family: string, range?: string) =>
  `@font-face { font-family: "${family}"; src: url('/f.woff2'); ${range ? `unicode-range: ${range};` : ''} }`;
const latin = 'U+0000-00FF, U+2000-206F';
const latinExt = 'U+0100-02BA, U+1E00-1E9F';

describe('the face-order check', () => {
  it.each([
    ['the Latin face first', face('A', latin) + face('A', latinExt), ['A']],
    ['the Latin face last', face('A', latinExt) + face('A', latin), []],
    ['one face', face('A', latin), []],
    ['one face without a range, another split family wrong', face('Icons') + face('B', latin) + face('B', latinExt), ['B']],
    ['no face with the space', face('C', latinExt) + face('C', 'U+0370-03FF'), []],
  ])('%s', (_, css, wrong) => {
    expect(outOfOrder(css)).toEqual(wrong);
  });
});
