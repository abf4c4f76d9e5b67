// The appearance choice, kept in local storage under "appearance": "system" (no theme attribute),
// "light" or "dark". A value outside the list is kept as it is but drawn as "system".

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
  // Only the two themes the styles know are set; any other value (system, or one from a newer
  // version) follows the system.
  if (value === 'light' || value === 'dark') root.setAttribute('data-theme', value);
  else root.removeAttribute('data-theme');
}
