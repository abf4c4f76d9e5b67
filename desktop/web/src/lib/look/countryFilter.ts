// The country chooser's find rule: names and the find text compared after canonical
// decomposition, removal of diacritics and lower-casing; a code matches only whole.

export interface Country {
  code: string;
  name: string;
  flag: string;
}

export function fold(text: string): string {
  return text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();
}

export function filterCountries(countries: Country[], find: string): Country[] {
  const wanted = fold(find.trim());
  if (!wanted) return countries;
  return countries.filter((c) => fold(c.name).includes(wanted) || c.code.toLowerCase() === wanted);
}

/** The none text with its placeholder U+0001 replaced by the trimmed find text. */
export function noneText(none: string, find: string): string {
  return none.replaceAll('\u0001', find.trim());
}
