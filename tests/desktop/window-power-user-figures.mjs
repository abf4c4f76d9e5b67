// The real window's speed on a power user's database, under a virtual display: start to the overview
// drawn, then Keywords, the grid, back to the list, a keyword's detail, its "All" range, back to the
// table and to the overview, then every page of the sidebar in turn (Write Your Listing once its facts
// are shown), each timed in the page from the
// click event to the frame that shows it (and by the wall clock as driven: from the driver's click,
// and from its finding of the element before it), with the web process's memory and processor time,
// and a screenshot of each of the first steps and of Write Your Listing; a keyword opened from the table five times more, with
// the median; then an idle minute on the overview: the processor time of the web process, the window
// and the server, and the bytes between page and server; and the server's peak memory. Then the same steps in
// Chromium (power-user-figures.mjs) and the ratio of each step, window to Chromium; $RUNS alternates that
// many runs of each and prints the medians (the machine is shared: alternate, never one after the
// other). $STARTS times that many starts of the window alone and prints their median. A start is
// also timed from the program's own start (as driven counts the driver's too), with when its page
// began loading.
//
// Not one of the tests (it needs the large database): run it by hand after the build,
//   xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- node tests/desktop/window-power-user-figures.mjs [database]
// with LIBGL_ALWAYS_SOFTWARE=1 (and WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 as root). The database
// is the one bench/PowerUserDatabase.h makes ($QUORVEL_BENCH_DB, else /tmp/bench-readmodels.sqlite);
// it is copied into a temporary data folder, so it is never written; the window starts once on the
// copy before the timed runs (the first start migrates it). $SKIP_CHROMIUM=1 leaves out the Chromium
// runs, $KELDRA runs another build of the program, $IDLE_SECONDS shortens the idle spans. The bytes
// are counted with strace on the server's standard input and output. Every outside request fails at
// a closed local port. $OPENINGS (200 unless set) different keywords are opened after the five,
// clicked inside the page, with the memory of the web process and of the window's own process after
// the fifth and after the last, and the median time of those openings; $WEB_MAPS (a folder) keeps
// the web process's mappings along them, beside what the page holds.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { heldStill, openOnce, powerUserHome } from '../web/harness.mjs';
import { WindowDriver } from './window-driver.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
const database = process.argv[2] ?? process.env.QUORVEL_BENCH_DB ?? '/tmp/bench-readmodels.sqlite';
const keldra = process.env.KELDRA ?? join(root, 'build/bin/keldra');
const runs = Math.max(1, Number(process.env.RUNS ?? 1));
const idleSeconds = Number(process.env.IDLE_SECONDS ?? 60);
if (!existsSync(database)) throw new Error(`no database at ${database} (bench/PowerUserDatabase.h makes it)`);
if (!existsSync(keldra)) throw new Error(`no ${keldra}: build it first`);

// The driver reaches the window's inspector on 127.0.0.1.
const { home, environment } = powerUserHome(database, 'keldra-window-power-', '127.0.0.1');
const sideServer = join(dirname(keldra), 'quorvel-server');
process.stdout.write(`opened once before the timed starts (any migration of the copy): ${Math.round(await openOnce(sideServer, environment))} ms\n`);
const shots = process.env.KELDRA_WEB_ARTIFACTS ?? join(root, 'build/web-artifacts');
mkdirSync(shots, { recursive: true });

const mb = (n) => `${(n / 1e6).toFixed(0)} MB`;
// The needles are drawn on a canvas (an element each in older builds of the page).
const overviewDrawn = () => !!document.querySelector('.overview h1')
  && !!document.querySelector('.ruler .needles[data-needles], .ruler .needle');
const limit = 180_000;

/** Bytes the server read on its standard input and wrote on its standard output while strace watched. */
function watchPipes(pid) {
  const log = join(home, `strace-${pid}-${Date.now()}.txt`);
  const tracer = spawn('strace', ['-f', '-qq', '-e', 'trace=read,write', '-e', 'signal=none', '-s', '0', '-o', log, '-p', String(pid)],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  return async () => {
    const ended = new Promise((resolve) => tracer.once('exit', resolve));
    tracer.kill('SIGINT');
    await ended;
    let read = 0, written = 0;
    for (const line of readFileSync(log, 'utf8').split('\n')) {
      const call = line.match(/(read|write)\((\d+),.*\)\s+=\s+(\d+)/);
      if (call?.[2] === '0' && call[1] === 'read') read += Number(call[3]);
      if (call?.[2] === '1' && call[1] === 'write') written += Number(call[3]);
    }
    return { read, written };
  };
}

/**
 * The server's requests and answer lines while strace watched its pipes: the number of requests,
 * and each answer's lines and bytes by the method asked (events by their name).
 */
async function tracePipes(pid) {
  const log = join(home, `strace-lines-${pid}-${Date.now()}.txt`);
  const tracer = spawn('strace', ['-f', '-qq', '-e', 'trace=read,write', '-e', 'signal=none', '-s', '4096', '-o', log, '-p', String(pid)],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  // Once every thread of the server is traced, so that the opening's first lines are seen.
  const traced = () => readdirSync(`/proc/${pid}/task`).every((task) => {
    try {
      return !/TracerPid:\s+0\n/.test(readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8'));
    } catch {
      return true;
    }
  });
  while (!traced()) await new Promise((resolve) => setImmediate(resolve));
  return async () => {
    const ended = new Promise((resolve) => tracer.once('exit', resolve));
    tracer.kill('SIGINT');
    await ended;
    const methods = new Map(), got = new Map();
    let asked = 0, current = null;
    // A call that blocked is written in two lines by the same thread: "read(0, <unfinished ...>" and
    // "<... read resumed>" with the bytes read, or "write(1, "…", n <unfinished ...>" with the bytes
    // and "<... write resumed>) = n".
    const unfinished = new Map();
    for (const line of readFileSync(log, 'utf8').split('\n')) {
      const started = line.match(/^(\d+)\s+(read|write)\((\d+), (?:"(.*)"(?:\.\.\.)?, \d+ )?<unfinished/);
      if (started) {
        unfinished.set(started[1], { fd: started[3], text: started[4] ?? '' });
        continue;
      }
      const resumed = line.match(/^(\d+)\s+<\.\.\. (read|write) resumed>\s*(?:"(.*)"(?:\.\.\.)?, \d+)?\)\s+=\s+(\d+)/);
      const before = resumed ? unfinished.get(resumed[1]) : null;
      const call = resumed ? before && [null, resumed[2], before.fd, resumed[2] === 'read' ? resumed[3] ?? '' : before.text, resumed[4]]
        : line.match(/(read|write)\((\d+), "(.*)"(?:\.\.\.)?, \d+\)\s+=\s+(\d+)/);
      if (!call) continue;
      const text = call[3].replace(/\\"/g, '"');
      if (call[1] === 'read' && call[2] === '0') {
        for (const request of text.matchAll(/"id":(\d+),"method":"([^"]+)"/g)) {
          methods.set(request[1], request[2]);
          asked++;
        }
      } else if (call[1] === 'write' && call[2] === '1') {
        const head = text.match(/^\{"(?:id":(\d+)|event":"([^"]*)")/);
        // A line written in several calls: the first names it, the others add to it.
        if (head) current = head[1] ? (methods.get(head[1]) ?? `answer ${head[1]}`) : `event ${head[2]}`;
        if (!current) continue;
        const entry = got.get(current) ?? { lines: 0, bytes: 0 };
        if (head) entry.lines++;
        entry.bytes += Number(call[4]);
        got.set(current, entry);
      }
    }
    return { asked, got };
  };
}

/** The resident bytes of each mapping of `pid` (/proc/pid/smaps), by its range and name. */
function mappings(pid) {
  const found = new Map();
  let key = null;
  for (const line of readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
    const head = line.match(/^([0-9a-f]+-[0-9a-f]+) \S+ \S+ \S+ \S+\s*(.*)$/);
    if (head) key = `${head[1]} ${head[2]}`;
    const rss = line.match(/^Rss:\s+(\d+) kB/);
    if (rss && key) found.set(key, Number(rss[1]) * 1024);
  }
  return found;
}

/**
 * What the resident memory grew by between two looks at the mappings, by kind: glibc's heap, the
 * anonymous mappings (where WebKit's own allocators and the JavaScript heap keep theirs), the files.
 */
function grownMappings(before, after) {
  const kinds = (maps) => {
    const sums = new Map();
    for (const [key, rss] of maps) {
      const name = key.split(' ').slice(1).join(' ');
      const kind = name === '[heap]' ? 'glibc heap' : name.startsWith('[') ? name : name ? 'files' : 'anonymous';
      sums.set(kind, (sums.get(kind) ?? 0) + rss);
    }
    return sums;
  };
  const [was, is] = [kinds(before), kinds(after)];
  return [...new Set([...was.keys(), ...is.keys()])].map((kind) => [kind, (is.get(kind) ?? 0) - (was.get(kind) ?? 0)])
    .filter(([, grown]) => Math.abs(grown) >= 1e6).sort((a, b) => b[1] - a[1])
    .map(([kind, grown]) => `${kind} ${grown >= 0 ? '+' : ''}${mb(grown)} (${mb(is.get(kind) ?? 0)})`).join(', ');
}

/** One start of the window on the copy and the steps (the start alone with `startOnly`); answers each step's figures by name. */
async function windowRun(timed, startOnly = false) {
  const figures = new Map();
  let window;
  try {
    const started = Date.now();
    window = await WindowDriver.start(keldra, environment);
    const web = () => window.webProcesses()[0];
    /**
     * Times a click from the click event in the page to the frame in which `ready` first holds (a
     * poll at every frame, set before the click); prints it, the wall clock as driven (from the
     * driver's click, and from its finding of the element before), the web process's memory and its
     * processor time in the step, and keeps a screenshot of what the step shows. `find` finds the
     * element and answers the call that clicks it (WindowDriver.clickable).
     */
    async function step(name, find, ready, argument = null) {
      await window.evaluate(`(argument) => {
        window.__clickAt = null; window.__readyAt = null;
        const ready = ${ready};
        const poll = () => {
          let ok = false;
          try { ok = window.__clickAt !== null && ready(argument); } catch { ok = false; }
          if (!ok) requestAnimationFrame(poll);
          else {
            window.__readyAt = performance.now();
            // The next frame begins once the one that showed the page was painted.
            requestAnimationFrame(() => { window.__paintedAt = performance.now(); });
          }
        };
        requestAnimationFrame(poll);
        window.__paintedAt = null;
        window.__setAt = performance.now();
      }`, argument);
      const cpu = WindowDriver.cpuTime(web());
      const sought = Date.now();
      const click = await find();
      const since = Date.now();
      await click();
      const drawn = await window.waitFor(() => window.__paintedAt !== null, { timeout: limit });
      const driven = Date.now() - since;
      const found = since - sought;
      const [inPage, painted, before] = drawn
        ? (await window.evaluate(() => [window.__readyAt - window.__clickAt, window.__paintedAt - window.__readyAt,
          window.__clickAt - window.__setAt])).map(Math.round)
        : [null, null, null];
      report(name, inPage, driven, WindowDriver.cpuTime(web()) - cpu, painted, drawn ? `${painted} ms more to paint it, the click came ${before} ms after the driver's call; ` : '',
        ` from the click, ${driven + found} with the driver's finding of the element`);
    }
    function report(name, inPage, driven, cpu, painted = null, more = '', drivenHow = '') {
      const { web: resident, webShare } = window.memory();
      figures.set(name, [inPage, inPage !== null && painted !== null ? inPage + painted : null, driven]);
      process.stdout.write(`${name.padEnd(44)} ${inPage === null ? `not drawn in ${limit / 1000} s` : `${inPage} ms`} `
        + `(${more}${driven} ms as driven${drivenHow}; web process ${cpu} ms of processor, RSS ${mb(resident)}, PSS ${mb(webShare)})\n`);
    }
    const shot = (name) => window.screenshot(join(shots, `window-power-user-${name}.png`));

    const drawn = await window.waitFor(overviewDrawn, { timeout: limit });
    // The page's clock starts with its navigation, after the program and the driver's session.
    const inPage = drawn ? Math.round(await window.evaluate(() => performance.now())) : null;
    if (!timed) {
      process.stdout.write(`first start on the copy (it migrates): ${inPage} ms in the page, ${Date.now() - started} ms as driven\n`);
      return figures;
    }
    // As driven counts the driver's own start too; the program's start is when a user's launch begins.
    const drawnAt = Date.now();
    const programAt = WindowDriver.startedAt(window.program);
    const fromProgram = drawnAt - programAt;
    const navigated = Math.round(await window.evaluate(() => performance.timeOrigin) - programAt);
    report('start → overview drawn', inPage, drawnAt - started, WindowDriver.cpuTime(web()), null,
      `${fromProgram} ms from the program's start, whose page began loading ${navigated} ms after it; `);
    figures.get('start → overview drawn')[3] = fromProgram;
    if (startOnly) return figures;
    await window.evaluate(() => { window.addEventListener('click', (e) => { window.__clickAt = e.timeStamp; }, true); });
    await shot('overview-first');
    // The entrance and the refreshes after the start, as the Chromium run lets them pass.
    await window.evaluate(heldStill);
    await shot('overview');

    await step('Keywords (from the sidebar)', () => window.clickable('.sidebar .row[data-item="keywords"]'),
      () => !!document.querySelector('.keywords .table .row') && !document.querySelector('.overview'));
    await shot('keywords');
    await step('table → grid', () => window.clickableButton('main', 'By country'),
      () => !!document.querySelector('.keywords .grid .grid-line:not(.head)'));
    await shot('grid');
    await step('grid → table', () => window.clickableButton('main', 'As a list'), () => !!document.querySelector('.keywords .table .row'));
    await shot('table');
    await step("a keyword's detail", () => window.clickable('.keywords .table .row'),
      () => !!document.querySelector('.keyword h1') && document.querySelector('.content')?.getAttribute('aria-busy') !== 'true');
    await shot('keyword');
    const before = await window.evaluate(() => document.querySelector('.keyword .chart svg')?.innerHTML ?? null);
    await step("the keyword detail's All range", async () => {
      await window.evaluate(() => [...document.querySelectorAll('.keyword button[role="radio"]')]
        .find((b) => b.textContent.trim() === 'All')?.setAttribute('data-figures', 'all'));
      return window.clickable('.keyword button[data-figures="all"]');
    },
      (was) => document.querySelector('.keyword .chart svg')?.innerHTML !== was, before);
    await shot('keyword-all');
    await step('back to the table', () => window.clickable('.toolbar .leading button'),
      () => !!document.querySelector('.keywords .table .row') && !document.querySelector('.keyword h1'));
    await shot('back-to-table');
    await step('to the overview (from the sidebar)', () => window.clickable('.sidebar .row[data-item="overview"]'),
      () => !!document.querySelector('.overview h1') && !document.querySelector('.keywords'));
    await shot('back-to-overview');

    // Every page of the sidebar in turn, each opened from the one before, as the Chromium run goes.
    const items = await window.evaluate(() => [...document.querySelectorAll('.sidebar .row[data-item]')]
      .map((row) => row.dataset.item).filter((item) => !['planApp', 'reportBug'].includes(item)));
    // Write Your Listing draws its heading at once and its listing once the app's facts are read: its
    // step ends when the facts' spinner has gone, as the user sees the page.
    if (!items.includes('listing')) throw new Error('the sidebar has no Write Your Listing row');
    for (const item of items) {
      await window.evaluate(heldStill); // the page before has settled, as a user's next click finds it
      await step(item === 'listing' ? 'Write Your Listing (every page in turn)' : `${item} (every page in turn)`,
        () => window.clickable(`.sidebar .row[data-item="${item}"]`),
        (chosen) => !!document.querySelector(`.sidebar .row[data-item="${chosen}"]`)?.classList.contains('chosen')
          && !!document.querySelector('.content h1') && !document.querySelector('.content .waiting')
          && document.querySelector('.content')?.getAttribute('aria-busy') !== 'true'
          && (chosen !== 'listing' || (!!document.querySelector('.proposer h1') && !document.querySelector('.proposer .loading'))), item);
      if (item === 'listing') await shot('listing');
    }

    // Opening a keyword from the table, five more times: the median.
    await window.click('.sidebar .row[data-item="keywords"]');
    await window.waitFor(() => !!document.querySelector('.keywords .table .row'), { timeout: limit });
    const opens = [];
    for (let run = 0; run < 5; run++) {
      await window.evaluate(heldStill);
      await step("  a keyword's detail, again", () => window.clickable('.keywords .table .row'),
        () => !!document.querySelector('.keyword h1') && document.querySelector('.content')?.getAttribute('aria-busy') !== 'true');
      opens.push(figures.get("  a keyword's detail, again")[0]);
      await window.evaluate(heldStill);
      await window.click('.toolbar .leading button');
      await window.waitFor(() => !!document.querySelector('.keywords .table .row') && !document.querySelector('.keyword h1'), { timeout: limit });
    }
    figures.delete("  a keyword's detail, again");
    // $OPENINGS different keywords opened one after another (200 unless set; 0 leaves them out): the
    // memory of the web process and of the window after the first five and after the last, which
    // should each stay within 30 MB of it. Each is clicked inside the page, as a user's click would
    // reach it, and the next one follows once the page has drawn the opened keyword's title and then
    // the table again, with no pause for the page to settle: the driver's element lookups, scrolls and
    // clicks at every step, and the settling between them, leave the web process holding memory that
    // a user's session never makes it hold (about six times what it grows by here).
    const openings = Number(process.env.OPENINGS ?? 200);
    const residents = [];
    let mapsAtFifth = null;
    const openNext = () => window.evaluate(async () => {
        const frames = (n) => new Promise((resolve) => {
          const next = () => (--n <= 0 ? resolve() : requestAnimationFrame(next));
          requestAnimationFrame(next);
        });
        const until = async (test) => {
          for (const end = performance.now() + 20_000; performance.now() < end;) {
            if (test()) return true;
            await frames(1);
          }
          return false;
        };
        window.__opened ??= new Set();
        // The first row of a keyword not opened yet, the table scrolled on until one is drawn.
        let row = null;
        for (let tries = 0; tries < 50 && !row; tries++) {
          row = [...document.querySelectorAll('.keywords .table .row')].find((r) => !window.__opened.has(r.textContent));
          if (!row) {
            const scroller = document.querySelector('.page-scroll');
            scroller.scrollTop += scroller.clientHeight * 0.8;
            await frames(2);
          }
        }
        if (!row) return 'no keyword left to open';
        window.__opened.add(row.textContent);
        row.scrollIntoView({ block: 'center' });
        row.click();
        row = null;
        if (!await until(() => !!document.querySelector('.keyword h1')?.textContent
          && document.querySelector('.content')?.getAttribute('aria-busy') !== 'true')) return 'the keyword was not drawn';
        document.querySelector('.toolbar .leading button').click();
        if (!await until(() => !!document.querySelector('.keywords .table .row') && !document.querySelector('.keyword h1'))) {
          return 'the table was not drawn again';
        }
        return 'opened';
      });
    const took = [];
    for (let run = 0; run < openings; run++) {
      const began = performance.now();
      const opened = await openNext();
      took.push(performance.now() - began);
      if (opened === 'no keyword left to open') break;
      if (opened !== 'opened') throw new Error(`opening ${run + 1}: ${opened}`);
      residents.push(window.memory());
      if (residents.length === 5) mapsAtFifth = mappings(web());
      // $WEB_MAPS (a folder) keeps the web process's mappings at the 5th and every 50th opening, and
      // prints what the page holds then: what grows in the process beside it.
      if (process.env.WEB_MAPS && (residents.length === 5 || residents.length % 50 === 0)) {
        mkdirSync(process.env.WEB_MAPS, { recursive: true });
        writeFileSync(join(process.env.WEB_MAPS, `smaps-${residents.length}.txt`), readFileSync(`/proc/${web()}/smaps`));
        const held = await window.evaluate(() => {
          const canvases = [...document.querySelectorAll('canvas')];
          return {
            elements: document.getElementsByTagName('*').length,
            canvases: canvases.length,
            canvasPixels: canvases.reduce((sum, c) => sum + c.width * c.height, 0),
            images: document.images.length,
            svg: document.querySelectorAll('svg *').length,
            styles: document.styleSheets.length,
          };
        });
        process.stdout.write(`${`  the page at the ${residents.length}th`.padEnd(44)} ${JSON.stringify(held)}, web RSS ${mb(residents.at(-1).web)}\n`);
      }
    }
    if (residents.length >= 5) {
      const fifth = residents[4], last = residents[residents.length - 1];
      const grown = (name, key) => `${name} RSS ${mb(fifth[key])} after the 5th, ${mb(last[key])} after the last: ${mb(last[key] - fifth[key])} more`;
      process.stdout.write(`${`${residents.length} different keywords opened`.padEnd(44)} ${grown('web process', 'web')}; `
        + `${grown('window', 'window')} (goal within 30 MB each)\n`);
      // The web process's memory rises and falls by tens of MB between its collections: the median of ten
      // openings at each end tells memory held from a collection not yet run.
      if (residents.length >= 24) {
        const around = (from) => median(residents.slice(from, from + 10).map((r) => r.web));
        const [early, late] = [around(4), around(residents.length - 10)];
        process.stdout.write(`${'  the web process, median of ten'.padEnd(44)} ${mb(early)} from the 5th opening, `
          + `${mb(late)} over the last ten: ${mb(late - early)} more; lowest ${mb(Math.min(...residents.slice(4).map((r) => r.web)))}, `
          + `highest ${mb(Math.max(...residents.slice(4).map((r) => r.web)))}\n`);
        // Whether it levels off: the median of the ten openings up to each fiftieth.
        const along = [];
        for (let at = 50; at <= residents.length; at += 50) along.push(`${mb(around(at - 10) - early)} by the ${at}th`);
        process.stdout.write(`${'  more than at the 5th, median of ten'.padEnd(44)} ${along.join(', ')}\n`);
        // Where the last ten fall between two full collections moves the figures above by some 70 MB
        // from run to run; the mean over the second half spans several collections.
        const half = residents.slice(Math.floor(residents.length / 2)).map((r) => r.web);
        const mean = half.reduce((sum, v) => sum + v, 0) / half.length;
        process.stdout.write(`${'  the second half, mean'.padEnd(44)} ${mb(mean)}: ${mb(mean - early)} more than at the 5th\n`);
      }
      // What memory the web process gives back may cost the openings time: each one's wall clock as driven.
      const sorted = took.slice().sort((a, b) => a - b);
      const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(0);
      process.stdout.write(`${'  each opening and back, as driven'.padEnd(44)} median ${at(0.5)} ms, 90th percentile ${at(0.9)} ms, `
        + `slowest ${at(1)} ms, all ${(took.reduce((a, b) => a + b, 0) / 1000).toFixed(1)} s\n`);
      if (mapsAtFifth) process.stdout.write(`${'  where the web process grew'.padEnd(44)} ${grownMappings(mapsAtFifth, mappings(web()))}\n`);
    }
    // $TRACED_OPENINGS (3 unless set) keywords more, opened the same way with the server's pipes
    // under strace: what each opening asks and what each of its answer lines carries, by view.
    const traced = Number(process.env.TRACED_OPENINGS ?? 3);
    for (let run = 0; run < traced; run++) {
      await window.evaluate(heldStill);
      const trace = await tracePipes(window.servers()[0]);
      const opened = await openNext();
      const { asked, got } = await trace();
      if (opened !== 'opened') break;
      const total = [...got.values()].reduce((sum, g) => sum + g.bytes, 0);
      const lines = [...got.values()].reduce((sum, g) => sum + g.lines, 0);
      const small = [...got.values()].filter((g) => g.bytes < 500);
      const parts = [...got.entries()].filter(([, g]) => g.bytes >= 500).sort((a, b) => b[1].bytes - a[1].bytes)
        .map(([name, g]) => `${name}${g.lines > 1 ? ` ×${g.lines}` : ''} ${(g.bytes / 1e3).toFixed(1)} KB`)
        .concat(small.length ? [`${small.reduce((sum, g) => sum + g.lines, 0)} lines under 0.5 KB `
          + `${(small.reduce((sum, g) => sum + g.bytes, 0) / 1e3).toFixed(1)} KB`] : []).join(', ');
      process.stdout.write(`${`traced opening ${run + 1}`.padEnd(44)} ${asked} requests, ${lines} lines, `
        + `${(total / 1e3).toFixed(1)} KB to the page: ${parts}\n`);
    }
    const openMedian = median(opens);
    figures.set("a keyword's detail, median of 5", [openMedian, null]);
    process.stdout.write(`${"a keyword's detail, median of 5".padEnd(44)} ${openMedian} ms\n`);
    await window.click('.sidebar .row[data-item="overview"]');
    await window.waitFor(() => !!document.querySelector('.overview h1') && !document.querySelector('.keywords'), { timeout: limit });

    await window.evaluate(heldStill);
    const processes = { 'web process': web(), window: window.program, server: window.servers()[0] };
    const before_ = Object.fromEntries(Object.entries(processes).map(([n, pid]) => [n, WindowDriver.cpuTime(pid)]));
    const pipes = watchPipes(processes.server);
    // Waited for here: a script in the page may run no longer than the driver's 30 s.
    await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
    const { read, written } = await pipes();
    const used = Object.entries(processes).map(([n, pid]) => `${n} ${WindowDriver.cpuTime(pid) - before_[n]} ms`).join(', ');
    process.stdout.write(`${`idle ${idleSeconds} s on the overview`.padEnd(44)} ${((read + written) / 1e3).toFixed(1)} KB between page and server `
      + `(${(written / 1e3).toFixed(1)} KB to the page); processor: ${used}\n`);
    const { window: own, web: resident, webShare } = window.memory();
    const status = readFileSync(`/proc/${processes.server}/status`, 'utf8');
    const serverKB = (name) => Number(status.match(new RegExp(`${name}:\\s+(\\d+) kB`))?.[1] ?? 0) * 1024;
    process.stdout.write(`memory at the end: web process RSS ${mb(resident)}, PSS ${mb(webShare)}; window RSS ${mb(own)}; `
      + `server RSS ${mb(serverKB('VmRSS'))}, peak (VmHWM) ${mb(serverKB('VmHWM'))}\n`);
  } finally {
    await window?.stop();
  }
  return figures;
}

/** One run of the Chromium script; answers its steps' figures by name (the second start: the first may migrate). */
function chromiumRun() {
  const out = execFileSync('node', [join(root, 'tests/web/power-user-figures.mjs'), database],
    { env: { ...process.env, IDLE_SECONDS: String(idleSeconds), START_RUNS: '2' }, maxBuffer: 16 << 20 }).toString();
  process.stdout.write(out);
  const figures = new Map();
  for (const line of out.split('\n')) {
    const took = Number(line.slice(44).match(/^\s*(\d+) ms/)?.[1]);
    const name = line.slice(0, 44).trim();
    if (!took) continue;
    if (name === 'again') figures.set('start → overview drawn', took);
    else if (name !== 'start → overview drawn') figures.set(name.replace(/^a keyword's detail \(.*\)$/, "a keyword's detail"), took);
  }
  return figures;
}

const median = (values) => {
  const sorted = values.filter((v) => v !== null && v !== undefined).sort((a, b) => a - b);
  if (!sorted.length) return null;
  const half = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[half] : Math.round((sorted[half - 1] + sorted[half]) / 2);
};

const windows = [], chromiums = [];
// $STARTS starts the window that many times, the start alone, and prints the median of those starts.
const starts = Number(process.env.STARTS ?? 0);
if (starts > 0) {
  try {
    await windowRun(false);
    const took = [];
    for (let run = 0; run < starts; run++) took.push((await windowRun(true, true)).get('start → overview drawn'));
    process.stdout.write(`${`start → overview drawn, median of ${starts}`.padEnd(44)} ${median(took.map((t) => t[0]))} ms `
      + `(${median(took.map((t) => t[2]))} ms as driven, from the command; ${median(took.map((t) => t[3]))} ms from the program's start)\n`);
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
  process.exit(0);
}
try {
  await windowRun(false);
  for (let run = 0; run < runs; run++) {
    process.stdout.write(`\nthe window, run ${run + 1} of ${runs}:\n`);
    windows.push(await windowRun(true));
    if (process.env.SKIP_CHROMIUM) continue;
    process.stdout.write(`\nthe same steps in Chromium (power-user-figures.mjs), run ${run + 1} of ${runs}:\n`);
    chromiums.push(chromiumRun());
  }
} finally {
  rmSync(home, { recursive: true, force: true });
}

process.stdout.write(`\nmedians of ${runs} alternating run(s), in the page from the click to the frame that shows it: window / Chromium; the window's frame painted; the window's step as driven from the click\n`);
for (const name of windows[0].keys()) {
  const own = median(windows.map((w) => w.get(name)[0]));
  const painted = median(windows.map((w) => w.get(name)[1]));
  const chromium = median(chromiums.map((c) => c.get(name)));
  const ratio = own !== null && chromium ? `${(own / chromium).toFixed(1)}×` : 'n/a';
  const paint = painted !== null ? `; painted ${painted} ms${chromium ? ` = ${(painted / chromium).toFixed(1)}×` : ''}` : '';
  const driven = median(windows.map((w) => w.get(name)[2]));
  process.stdout.write(`${name.padEnd(44)} ${own ?? '—'} ms / ${chromium ?? '—'} ms = ${ratio}${paint}${driven !== null ? `; ${driven} ms as driven` : ''}\n`);
}
