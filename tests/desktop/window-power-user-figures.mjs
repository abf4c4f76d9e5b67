// The real window's speed on a power user's database, under a virtual display: start to the overview
// drawn, then Keywords, the grid, back to the list, a keyword's detail, back to the table and to the
// overview, each timed by the wall clock from the click until the page shows it, with the resident
// memory of the web process after each. Then the same steps in Chromium (power-user-figures.mjs),
// and the ratio of each step, window to Chromium.
//
// Not one of the tests (it needs the large database): run it by hand after the build,
//   xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- node tests/desktop/window-power-user-figures.mjs [database]
// with LIBGL_ALWAYS_SOFTWARE=1 (and WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 as root). The database
// is the one bench/PowerUserDatabase.h makes ($QUORVEL_BENCH_DB, else /tmp/bench-readmodels.sqlite);
// it is copied into a temporary data folder, so it is never written. $SKIP_CHROMIUM=1 leaves out the
// Chromium run. Every outside request fails at a closed local port.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { WindowDriver } from './window-driver.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
const database = process.argv[2] ?? process.env.QUORVEL_BENCH_DB ?? '/tmp/bench-readmodels.sqlite';
const keldra = join(root, 'build/bin/keldra');
if (!existsSync(database)) throw new Error(`no database at ${database} (bench/PowerUserDatabase.h makes it)`);
if (!existsSync(keldra)) throw new Error('no build/bin/keldra: build it first');

const home = mkdtempSync(join(tmpdir(), 'keldra-window-power-'));
const data = join(home, 'data', 'app.keldra');
mkdirSync(join(home, 'bin'), { recursive: true });
mkdirSync(data, { recursive: true });
copyFileSync(join(root, 'tests/fixtures/systemd/systemctl'), join(home, 'bin', 'systemctl'));
process.stdout.write(`copying ${database}…\n`);
copyFileSync(database, join(data, 'quorvel.sqlite'));
const closed = 'http://127.0.0.1:9';
const environment = {
  HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config'), XDG_CACHE_HOME: join(home, 'cache'),
  QUORVEL_DATA_DIR: data, QUORVEL_LANGUAGE: 'en', PATH: `${join(home, 'bin')}:${process.env.PATH}`,
  http_proxy: closed, https_proxy: closed, HTTPS_PROXY: closed, HTTP_PROXY: closed, ALL_PROXY: closed,
  no_proxy: '127.0.0.1', NO_PROXY: '127.0.0.1', // the driver reaches the window's inspector there
};

const mb = (n) => `${(n / 1e6).toFixed(0)} MB`;
const window_ = [];
let window;
try {
  const started = Date.now();
  window = await WindowDriver.start(keldra, environment);
  const limit = 180_000;
  /** Times from `since` until `ready` holds in the page; keeps and prints the step with the web process's memory. */
  async function until(name, since, ready) {
    const drawn = await window.waitFor(ready, { timeout: limit });
    const took = Date.now() - since;
    const { web } = window.memory();
    window_.push([name, drawn ? took : null]);
    process.stdout.write(`${name.padEnd(44)} ${drawn ? `${took} ms` : `not drawn in ${limit / 1000} s`} (web process ${mb(web)})\n`);
  }
  async function step(name, act, ready) {
    const since = Date.now();
    await act();
    await until(name, since, ready);
  }
  await until('start → overview drawn', started, () => !!document.querySelector('.overview h1') && !!document.querySelector('.ruler .needle'));
  // The entrance and the refreshes after the start, as the Chromium run lets them pass.
  await window.evaluate(() => new Promise((resolve) => setTimeout(resolve, 2000)));
  await step('Keywords (from the sidebar)', () => window.click('.sidebar .row[data-item="keywords"]'),
    () => !!document.querySelector('.keywords .table .row') && !document.querySelector('.overview'));
  await step('table → grid', () => window.clickButton('main', 'By country'),
    () => !!document.querySelector('.keywords .grid .grid-line:not(.head)'));
  await step('grid → table', () => window.clickButton('main', 'As a list'), () => !!document.querySelector('.keywords .table .row'));
  await step("a keyword's detail", () => window.click('.keywords .table .row'),
    () => !!document.querySelector('.keyword h1') && document.querySelector('.content')?.getAttribute('aria-busy') !== 'true');
  const shots = process.env.KELDRA_WEB_ARTIFACTS ?? join(root, 'build/web-artifacts');
  mkdirSync(shots, { recursive: true });
  await window.screenshot(join(shots, 'window-power-user-keyword.png'));
  await step('back to the table', () => window.click('.toolbar .leading button'),
    () => !!document.querySelector('.keywords .table .row') && !document.querySelector('.keyword h1'));
  await step('to the overview (from the sidebar)', () => window.click('.sidebar .row[data-item="overview"]'),
    () => !!document.querySelector('.overview h1') && !document.querySelector('.keywords'));
  const { window: own, web } = window.memory();
  process.stdout.write(`memory at the end: web process ${mb(web)}, window ${mb(own)}\n`);
} finally {
  await window?.stop();
  rmSync(home, { recursive: true, force: true });
}

if (!process.env.SKIP_CHROMIUM) {
  process.stdout.write('\nthe same steps in Chromium (power-user-figures.mjs):\n');
  const out = execFileSync('node', [join(root, 'tests/web/power-user-figures.mjs'), database],
    { env: { ...process.env, IDLE_SECONDS: '1' }, maxBuffer: 16 << 20 }).toString();
  process.stdout.write(out);
  process.stdout.write('\nwindow / Chromium, each step:\n');
  for (const [name, took] of window_) {
    const line = out.split('\n').find((l) => l.startsWith(name));
    const chromium = Number(line?.slice(44).match(/^\s*(\d+) ms/)?.[1]);
    const ratio = took !== null && chromium ? `${(took / chromium).toFixed(1)}×` : 'n/a';
    process.stdout.write(`${name.padEnd(44)} ${took ?? '—'} ms / ${chromium || '—'} ms = ${ratio}\n`);
  }
}
