// The keyword table drawn once out of sight after a start in the window, and thrown away. The
// window's engine makes a function's code the first time it runs: the table's first opening
// otherwise spends some 20-30 ms of the page's thread, and more of the engine's compiler and
// collector threads beside it, on code a later opening finds made. Drawn while the page is idle, it
// holds up no step the user waits for. In a browser the engine runs first-run code fast enough:
// nothing is drawn there.
import { flushSync, mount, unmount } from 'svelte';
import { Bridge } from '../../bridge';
import { call } from '../../server';
import KeywordsScreen from './KeywordsScreen.svelte';
import { askedSpans } from './rowSpans';

/**
 * Once the start's entrance and first refreshes are over (`after` ms), in an idle moment, draws the
 * table ahead in an element of no page, unless `shown()` says the table is on screen by then.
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
  } catch {
    return; // the first opening makes the code itself
  }
  if (!view || shown()) return;
  const drawn = mount(KeywordsScreen, { target: document.createElement('div'), props: { view, onview: () => {} } });
  flushSync();
  void unmount(drawn);
}
