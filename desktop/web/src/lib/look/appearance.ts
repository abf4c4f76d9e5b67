// The appearance choice, kept in local storage under "appearance": "system" (no theme attribute),
// "light" or "dark". A value outside the list is used unchanged: its attribute matches no theme,
// so the system's scheme applies.

export const appearanceKey = 'appearance';

export function readAppearance(storage: Pick<Storage, 'getItem'> | undefined = globalThis.localStorage): string {
  try {
    return storage?.getItem(appearanceKey) ?? 'system';
  } catch {
    return 'system';
  }
}

export function applyAppearance(value: string, root: Element = document.documentElement,
  storage: Pick<Storage, 'setItem'> | undefined = globalThis.localStorage): void {
  try {
    storage?.setItem(appearanceKey, value);
  } catch {
    // the choice holds until the switch is made again
  }
  setTheme(value, root);
}

/** Sets the theme attribute alone, as when the stored choice is first read. */
export function setTheme(value: string, root: Element = document.documentElement): void {
  if (value === 'system') root.removeAttribute('data-theme');
  else root.setAttribute('data-theme', value);
}
