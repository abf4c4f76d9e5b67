import { describe, expect, it } from 'vitest';
import { filterCountries, fold, noneText } from './countryFilter';

const countries = [
  { code: 'fr', name: 'France', flag: '🇫🇷' },
  { code: 'de', name: 'Allemagne', flag: '🇩🇪' },
  { code: 'pe', name: 'Pérou', flag: '🇵🇪' },
  { code: 'us', name: 'États-Unis', flag: '🇺🇸' },
  { code: 'ci', name: 'Côte d’Ivoire', flag: '🇨🇮' },
];
const codes = (find: string) => filterCountries(countries, find).map((c) => c.code);

describe('country filter', () => {
  it.each([
    ['', ['fr', 'de', 'pe', 'us', 'ci']],
    ['  ', ['fr', 'de', 'pe', 'us', 'ci']],
    ['e', ['fr', 'de', 'pe', 'us', 'ci']], // with or without an accent
    ['ETATS', ['us']],
    ['cote', ['ci']],
    ['US', ['us']], // a code in capitals, though no name holds "us"
    ['u', ['pe', 'us']], // a code matches only whole
    [' fr ', ['fr']],
    ['zz', []],
  ])('%j keeps %j', (find, expected) => {
    expect(codes(find)).toEqual(expected);
  });

  it('folds decomposed and composed forms alike', () => {
    expect(fold('E\u0301tats')).toBe(fold('États'));
  });

  it('puts the trimmed find text into the none text', () => {
    expect(noneText('No country matches “\u0001”.', '  zz ')).toBe('No country matches “zz”.');
  });
});
