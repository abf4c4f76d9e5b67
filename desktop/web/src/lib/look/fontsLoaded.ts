// When the page's fonts finish loading, told without reading `document.fonts.ready`: once that
// promise has settled, each read of it lays out the whole page inside the reader's script (the
// browser makes sure no font is still to be asked for), so reading it while a page is being built
// costs the page's whole layout in that task.

/** Calls back each time a load of fonts finishes; answers the cancel. */
export function onFontsLoaded(callback: () => void): () => void {
  const fonts = typeof document === 'undefined' ? undefined : document.fonts;
  if (!fonts?.addEventListener) return () => {};
  fonts.addEventListener('loadingdone', callback);
  return () => fonts.removeEventListener('loadingdone', callback);
}

/** Whether no font is loading now. */
export function fontsLoaded(): boolean {
  return typeof document === 'undefined' || document.fonts?.status !== 'loading';
}

/**
 * Each face the pages draw with, as a font to load and a text in its range: the text picks the subset of
 * a face split by unicode-range (Inter's and Archivo's Latin, a flag for the flag face).
 */
const facesDrawn: [face: string, text: string][] = [
  ['13px "Inter Variable"', 'a'], ['13px Archivo', '0'], ['16px Phosphor', ' '], ['16px "Phosphor Bold"', ' '],
  ['16px "Phosphor Fill"', ' '], ['16px "Twemoji Country Flags"', '\u{1F1FA}\u{1F1F8}'],
];

/**
 * Asks for every face the pages draw with, at the start, while the page waits for its first views.
 * A face is otherwise fetched only when text in it is first laid out: the first page is then laid out
 * with stand-in faces and again, whole, when they arrive (in the window, 200 ms of a start).
 */
export function loadFacesEarly(): void {
  const fonts = typeof document === 'undefined' ? undefined : document.fonts;
  if (!fonts?.load) return;
  // A face that fails to load is drawn in its stand-in, as it would have been when first used.
  for (const [face, text] of facesDrawn) fonts.load(face, text).catch(() => {});
}
