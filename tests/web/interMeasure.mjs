// Widths as the page draws them: the built page opened through the relay (over the stand-in), its
// own Inter face loaded at the weights the server measures, each text laid out in a span of the page.
import { launchBrowser, scratch, standinServer, startRelay } from './harness.mjs';

/** Opens the page; answers { measure(texts, size) -> widths in px, close() }. */
export async function interPage() {
  const relay = await startRelay(standinServer(scratch('keldra-inter-')));
  const browser = await launchBrowser();
  const page = await browser.newPage();
  await page.goto(relay.address);
  await page.evaluate(async () => {
    for (const weight of [400, 600, 700]) await document.fonts.load(`${weight} 16px "Inter Variable"`, 'AÉŒ€…');
    await document.fonts.ready;
  });
  return {
    measure: (texts, size, weight = 600) => page.evaluate(([all, px, w]) => {
      const span = document.createElement('span');
      span.style.cssText = `position:absolute;left:0;top:0;white-space:pre;font-family:"Inter Variable";font-weight:${w};font-size:${px}px;font-kerning:normal`;
      document.body.appendChild(span);
      const widths = all.map((text) => { span.textContent = text; return span.getBoundingClientRect().width; });
      span.remove();
      return widths;
    }, [texts, size, weight]),
    close: async () => { await browser.close(); await relay.stop(); },
  };
}
