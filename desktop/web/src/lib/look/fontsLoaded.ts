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
