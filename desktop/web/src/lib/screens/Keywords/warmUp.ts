// The keyword table drawn once out of sight after a start in the window, and thrown away. The
// window's engine makes a function's code, and matches a style rule, the first time they run: the
// table's first opening otherwise spends some 40 ms of the page's thread, and more of the engine's
// threads beside it, on work a later opening finds done. Drawn while the page is idle, it holds up
// no step the user waits for. In a browser the engine runs first-run code fast enough: nothing is
// drawn there.
import { flushSync, mount, unmount } from 'svelte';
import { Bridge } from '../../bridge';
import { call } from '../../server';
import KeywordsScreen from './KeywordsScreen.svelte';
import { askedSpans } from './rowSpans';

/**
 * Once the start's entrance and first refreshes are over (`after` ms), in an idle moment, draws the
 * table ahead out of sight, unless `shown()` says the table is on screen by then.
 */
export function drawKeywordTableAhead(shown: () => boolean, after = 1500): void {
  if (!Bridge.host()) return;
  setTimeout(() => {
    if (typeof requestIdleCallback === 'function') requestIdleCallback(() => void draw(shown), { timeout: 1000 });
    else void draw(shown);
  }, after);
}

async function draw(shown: () => boolean): Promise<void> {
  if (shown()) return;
  let view;
  try {
    view = await call('keywordsAhead', askedSpans());
  } catch (error: unknown) {
    // A fault of the page or of the bridge, as for any call; the first opening then does the work.
    console.error(`keywordsAhead failed: ${error instanceof Error ? error.message : String(error)}`);
    return;
  }
  const area = document.querySelector<HTMLElement>('main.page-area');
  if (!view || !area || shown()) return;
  // In the page area, so that the table's styles and sizes are the ones an opening finds, but
  // beyond the window's left edge, hidden and inert: styled and laid out, never painted, and gone
  // again before the task ends, so that no frame holds it and nothing in it can take the focus.
  const box = document.createElement('div');
  box.setAttribute('aria-hidden', 'true');
  box.inert = true;
  box.style.cssText = `position: fixed; left: -20000px; top: 0; width: ${area.clientWidth}px; `
    + `height: ${area.clientHeight}px; overflow: hidden; visibility: hidden; contain: strict;`;
  area.append(box);
  const drawn = mount(KeywordsScreen, { target: box, props: { view, onview: () => {} } });
  try {
    flushSync();
    box.getBoundingClientRect();
  } finally {
    void unmount(drawn);
    box.remove();
  }
}
