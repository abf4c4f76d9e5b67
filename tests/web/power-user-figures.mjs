// The page's speed on a power user's database, in Chromium through the relay and the real
// quorvel-server: start to the overview drawn (and the change events after that draw, until the page
// holds still), then Keywords, the grid, back to the list, a keyword's
// detail and back, each timed from the click to the next frame drawn with its page; the longest task
// of each step; the keyword page's element count; the heap after visiting every page; and an idle
// minute on the overview and on the table (bytes over the socket, script time). Opening a keyword
// from the table and the way back are timed five times more, with the medians. What each step
// carried between page and server (from its click to the next step's; the opening and the way back
// together, until the page holds still), by the view each answer carries. From quorvel-server's /proc files: its
// memory after the start, its peak (VmHWM) after the main pages and after every page, and its
// processor time in each idle minute. Prints the figures.
//
// Not one of the browser tests (its database takes minutes to make): run it by hand after the build,
//   node tests/web/power-user-figures.mjs [database]
// The database is the one bench/PowerUserDatabase.h makes ($QUORVEL_BENCH_DB, else
// /tmp/bench-readmodels.sqlite); it is copied into a temporary data folder, so it is never written.
// $IDLE_SECONDS shortens the idle spans; $PAGE_BUILD serves another build of the page and
// $QUORVEL_SERVER another server (to compare). $PROFILE_DIR takes a CPU profile of each step
// into that folder and prints where its script time went; $TRACE_STEPS (a word of the steps'
// names, or "all") traces those steps and prints the main thread's time by kind of work;
// $MESSAGES=1 prints each step's lines over the socket, with when they were sent or came in.
// Every outside request fails at a closed local proxy.
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { heldStill, launchBrowser, openOnce, powerUserHome, root, startRelay } from './harness.mjs';

const database = process.argv[2] ?? process.env.QUORVEL_BENCH_DB ?? '/tmp/bench-readmodels.sqlite';
const idleSeconds = Number(process.env.IDLE_SECONDS ?? 60);
const server = process.env.QUORVEL_SERVER ?? join(root, 'build/bin/quorvel-server');
if (!existsSync(database)) throw new Error(`no database at ${database} (bench/PowerUserDatabase.h makes it)`);
if (!existsSync(server)) throw new Error('no build/bin/quorvel-server: build it first');

const { home, environment } = powerUserHome(database, 'keldra-power-');
process.stdout.write(`opened once before the timed starts (any migration of the copy): ${Math.round(await openOnce(server, environment))} ms\n`);
const relay = await startRelay(server, environment, process.env.PAGE_BUILD ?? null);
const browser = await launchBrowser();
const figures = [];
const print = (step, value) => { figures.push([step, value]); process.stdout.write(`${step.padEnd(44)} ${value}\n`); };

// The relay's newest server: its child of that name (each page's connection starts its own).
function serverPid() {
  const children = readFileSync(`/proc/${relay.pid}/task/${relay.pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number);
  const servers = children.filter((pid) => {
    try { return readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('quorvel-server'); } catch { return false; }
  });
  if (!servers.length) throw new Error('no quorvel-server under the relay');
  return Math.max(...servers);
}
// Its processor time (user and system) in milliseconds, at the kernel's 100 ticks a second.
function cpuMs(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
  return (Number(fields[11]) + Number(fields[12])) * 10;
}
function memory(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = (name) => Number(status.match(new RegExp(`${name}:\\s+(\\d+) kB`))?.[1] ?? 0);
  return `${Math.round(kb('VmRSS') / 1024)} MB now, peak (VmHWM) ${Math.round(kb('VmHWM') / 1024)} MB`;
}

try {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  // Long tasks, kept in the page from its first script on.
  // The time of the last click in the page's own clock, so that a step is timed from the click
  // event rather than from the driver's call (which waits for the target to hold still first).
  await page.addInitScript(() => {
    window.__tasks = [];
    new PerformanceObserver((list) => { for (const e of list.getEntries()) window.__tasks.push(e.duration); })
      .observe({ type: 'longtask', buffered: true });
    window.__clickAt = 0;
    window.addEventListener('click', (e) => { window.__clickAt = e.timeStamp; }, true);
    // When each line from the server came in, to tell its share of a step from the page's; and,
    // while counting, the bytes both ways (counted here: the protocol's network domain would copy
    // every frame out of the page, slowing the very steps measured).
    window.__received = [];
    window.__events = [];
    window.__lines = [];
    window.__bytes = 0;
    window.__counting = false;
    const size = (data) => new TextEncoder().encode(String(data)).length;
    // Every message since the tally was last read, both ways (only kept here, sized when read), and
    // the method of each request id, so that an answer is told by the view it carries.
    window.__carried = [];
    const methods = new Map();
    window.__tally = () => {
      const by = new Map();
      let toPage = 0, toServer = 0, asked = 0, current = null;
      for (const [way, data] of window.__carried) {
        const bytes = size(data);
        if (way === 'out') {
          toServer += bytes;
          asked++;
          continue;
        }
        toPage += bytes;
        // A long line comes in pieces, each but the last marked with "+": the first names the line.
        if (current === null) {
          const head = /^\+?\{"(?:id":(\d+)|event":"([^"]*)")/.exec(data);
          current = head ? (head[1] ? methods.get(head[1]) ?? `answer ${head[1]}` : `event ${head[2]}`) : 'unread';
          const entry = by.get(current) ?? { lines: 0, bytes: 0 };
          entry.lines++;
          by.set(current, entry);
        }
        by.get(current).bytes += bytes;
        if (!data.startsWith('+')) current = null;
      }
      window.__carried = [];
      return { toPage, toServer, asked, by: [...by] };
    };
    const Socket = window.WebSocket;
    window.WebSocket = class extends Socket {
      constructor(...args) {
        super(...args);
        this.addEventListener('message', (m) => {
          window.__received.push(performance.now());
          if (String(m.data).startsWith('{"event"')) window.__events.push(performance.now());
          window.__lines?.push([performance.now(), 'in', String(m.data).length, String(m.data).slice(0, 60)]);
          window.__carried.push(['in', String(m.data)]);
          if (window.__counting) window.__bytes += size(m.data);
        });
      }
      send(data) {
        window.__lines?.push([performance.now(), 'out', String(data).length, String(data).slice(0, 80)]);
        const request = /"id":(\d+),"method":"([^"]+)"/.exec(String(data));
        if (request) methods.set(request[1], request[2]);
        window.__carried.push(['out', String(data)]);
        if (window.__counting) window.__bytes += size(data);
        super.send(data);
      }
    };
  });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name)?.value ?? 0;
  const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const longest = async () => page.evaluate(() => { const t = window.__tasks ?? []; window.__tasks = []; return Math.max(0, ...t); });
  const ms = (n) => `${Math.round(n)} ms`;
  const profiles = process.env.PROFILE_DIR ?? null;
  if (profiles) {
    mkdirSync(profiles, { recursive: true });
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  }
  const traced = process.env.TRACE_STEPS ?? null;
  const traces = (name) => !!traced && (traced === 'all' || name.includes(traced));
  let events = [];
  cdp.on('Tracing.dataCollected', ({ value }) => { events.push(...value); });
  async function startTrace() {
    events = [];
    await cdp.send('Tracing.start', { categories: 'devtools.timeline,v8,blink,toplevel', transferMode: 'ReportEvents' });
  }
  /** The main thread's complete events of the trace, summed by name, then its longest tasks. */
  async function summariseTrace() {
    const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.end');
    await done;
    const main = events.find((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
    const ours = events.filter((e) => main && e.pid === main.pid && e.tid === main.tid && e.ph === 'X' && e.dur);
    const byName = new Map();
    for (const e of ours) {
      const [total, longest, n] = byName.get(e.name) ?? [0, 0, 0];
      byName.set(e.name, [total + e.dur / 1000, Math.max(longest, e.dur / 1000), n + 1]);
    }
    const top = [...byName].filter(([name]) => name !== 'RunTask' && name !== 'ThreadControllerImpl::RunTask')
      .sort((a, b) => b[1][0] - a[1][0]).slice(0, 12);
    for (const [name, [total, longest, n]] of top) process.stdout.write(`    ${ms(total).padStart(7)}  ${name} (${n}, longest ${ms(longest)})\n`);
    const tasks = ours.filter((e) => e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask').sort((a, b) => b.dur - a.dur).slice(0, 3);
    for (const task of tasks) {
      const inside = ours.filter((e) => e !== task && e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur && e.name !== 'RunTask');
      const sums = new Map();
      for (const e of inside) sums.set(e.name, (sums.get(e.name) ?? 0) + e.dur / 1000);
      const what = [...sums].sort((a, b) => b[1] - a[1]).slice(0, 5).map(([n, t]) => `${n} ${ms(t)}`).join(', ');
      process.stdout.write(`    task ${ms(task.dur / 1000)}: ${what}\n`);
    }
  }
  /** The step's profile written out, and its functions of most self time printed. */
  async function profiled(name) {
    const { profile } = await cdp.send('Profiler.stop');
    writeFileSync(join(profiles, `${name.replace(/[^a-z0-9]+/gi, '-')}.cpuprofile`), JSON.stringify(profile));
    const gaps = profile.timeDeltas ?? [];
    const selfTime = new Map();
    const byID = new Map(profile.nodes.map((n) => [n.id, n]));
    (profile.samples ?? []).forEach((id, i) => {
      const { functionName, url, lineNumber } = byID.get(id).callFrame;
      const at = `${functionName || '(anonymous)'} ${url.split('/').pop()}:${lineNumber + 1}`;
      selfTime.set(at, (selfTime.get(at) ?? 0) + (gaps[i + 1] ?? 0) / 1000);
    });
    const top = [...selfTime].filter(([at]) => !at.startsWith('(idle)')).sort((a, b) => b[1] - a[1]).slice(0, 8);
    for (const [at, t] of top) process.stdout.write(`    ${ms(t).padStart(7)}  ${at}\n`);
  }

  /** Brings `target` into view and answers its middle, where a press is timed from. */
  async function middleOf(target) {
    await target.scrollIntoViewIfNeeded();
    const box = await target.boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  }

  /** A step's click: on the element `locate` answers (a locator), at its middle, as the pointer would. */
  const clickOn = (locate) => ({ locate });
  /**
   * Times `act` up to the frame in which `ready` first holds in the page (checked at every frame);
   * prints it from the click event (or from the navigation's start), the time as driven from here,
   * and the step's longest task. For a click (clickOn), the element is found and brought into view
   * first and the time as driven runs from the press to the frame after the one in which `ready`
   * held, which the page reports (the time with the driver's finding of the element is printed too);
   * any other `act` is timed from its call to two frames after the driver saw `ready` hold.
   */
  // What each step carried between page and server: from its click to the next step's (or to the
  // tally's closing), the answers told by the view they carry.
  let tallied = null;
  const kb = (n) => `${(n / 1e3).toFixed(1)} KB`;
  async function closeTally(name = tallied) {
    // A blank page (before a start) has no tally.
    const { toPage, toServer, asked, by } = await page.evaluate(() => window.__tally?.() ?? { toPage: 0, toServer: 0, asked: 0, by: [] });
    tallied = null;
    if (!name) return null;
    const small = by.filter(([, g]) => g.bytes < 500);
    const parts = by.filter(([, g]) => g.bytes >= 500).sort((a, b) => b[1].bytes - a[1].bytes)
      .map(([what, g]) => `${what}${g.lines > 1 ? ` ×${g.lines}` : ''} ${kb(g.bytes)}`)
      .concat(small.length ? [`${small.reduce((sum, [, g]) => sum + g.lines, 0)} lines under 0.5 KB ${kb(small.reduce((sum, [, g]) => sum + g.bytes, 0))}`] : []);
    print(`  ${name.trim()}: carried`.slice(0, 44), `${kb(toPage)} to the page, ${kb(toServer)} to the server (${asked} requests): ${parts.join(', ')}`);
    return toPage;
  }
  // `ownTally` false leaves the tally to the step before, to count the two together.
  async function step(name, act, ready, argument = null, ownTally = true) {
    if (ownTally) {
      await closeTally();
      tallied = name;
    }
    await longest();
    await page.evaluate((lines) => {
      window.__clickAt = 0; window.__readyAt = null; window.__received = []; window.__lines = lines ? [] : null;
    }, !!process.env.MESSAGES).catch(() => {});
    if (profiles) await cdp.send('Profiler.start');
    if (traces(name)) await startTrace();
    let took, found = null;
    if (act.locate) {
      const sought = Date.now();
      const point = await middleOf(act.locate());
      // Watched from before the press: the first frame after the click in which `ready` holds, and
      // the one after it, which begins once that frame was drawn.
      const painted = page.evaluate(([source, arg]) => new Promise((resolve) => {
        const test = (0, eval)(`(${source})`);
        const end = performance.now() + 120_000;
        const poll = () => {
          let ok = false;
          try { ok = window.__clickAt > 0 && test(arg); } catch { ok = false; }
          if (!ok && performance.now() > end) return resolve(false);
          if (!ok) return requestAnimationFrame(poll);
          window.__readyAt = performance.now();
          requestAnimationFrame(() => resolve(true));
        };
        requestAnimationFrame(poll);
      }), [String(ready), argument]);
      const start = Date.now();
      found = start - sought;
      await page.mouse.click(...point);
      if (!(await painted)) throw new Error(`${name}: not drawn in 120 s`);
      took = Date.now() - start;
    } else {
      const start = Date.now();
      await act();
      await page.waitForFunction(([source, arg]) => {
        const ok = (0, eval)(`(${source})`)(arg);
        if (ok && window.__readyAt == null) window.__readyAt = performance.now();
        return ok;
      }, [String(ready), argument], { timeout: 120_000, polling: 'raf' });
      await frame();
      took = Date.now() - start;
    }
    const [inPage, answered] = await page.evaluate(() => {
      const last = Math.max(window.__clickAt, ...window.__received.filter((t) => t <= window.__readyAt));
      window.__received = [];
      return [window.__readyAt - window.__clickAt, last - window.__clickAt];
    });
    const driven = found === null ? `${ms(took)} as driven` : `${ms(took)} as driven from the click, ${ms(took + found)} with the driver's finding of the element`;
    print(name, `${ms(inPage)} (the server's last answer at ${ms(answered)}; ${driven}; longest task ${ms(await longest())})`);
    if (profiles) await profiled(name);
    if (traces(name)) await summariseTrace();
    if (process.env.MESSAGES) {
      const lines = await page.evaluate(() => (window.__lines ?? []).map(([t, way, n, head]) => [t - window.__clickAt, way, n, head]));
      for (const [t, way, n, head] of lines) process.stdout.write(`    ${ms(t).padStart(8)} ${way.padEnd(3)} ${String(n).padStart(8)}  ${head}\n`);
    }
    return inPage;
  }
  // A page is drawn when its heading is, no page waits for its view, and no spinner stands in for it.
  const pageDrawn = () => !!document.querySelector('.content h1') && !document.querySelector('.content .waiting')
    && document.querySelector('.content')?.getAttribute('aria-busy') !== 'true';

  // The needles are drawn on a canvas (an element each in older builds of the page, to compare).
  const overviewDrawn = () => !!document.querySelector('.overview h1')
    && !!document.querySelector('.ruler .needles[data-needles], .ruler .needle');
  // $START_RUNS starts the page that many times (each a new server) and prints the median; $PROFILE names a file for the
  // DevTools trace of the last start (open it in the browser's performance panel); $START_LINES prints when each line of a start came in or went out.
  const runs = Math.max(1, Number(process.env.START_RUNS ?? 1));
  const profile = process.env.PROFILE;
  const starts = [];
  for (let run = 0; run < runs; run++) {
    // A later start opens the page afresh from a blank one, so that the old page's teardown is not timed.
    if (run > 0) await page.evaluate(heldStill).then(() => page.goto('about:blank'));
    if (profile && run === runs - 1) await page.context().browser().startTracing(page, { path: profile, screenshots: true });
    starts.push(await step(run === 0 ? 'start → overview drawn' : '  again', () => page.goto(relay.address), overviewDrawn));
    if (profile && run === runs - 1) await page.context().browser().stopTracing();
    if (process.env.START_LINES) {
      for (const [at, way, length, head] of await page.evaluate(() => window.__lines ?? [])) {
        process.stdout.write(`  ${String(Math.round(at)).padStart(6)} ms ${way.padEnd(3)} ${String(length).padStart(8)} ${head}\n`);
      }
    }
  }
  if (runs > 1) print(`start → overview drawn, median of ${runs}`, ms([...starts].sort((a, b) => a - b)[Math.floor(runs / 2)]));
  const shots = process.env.KELDRA_WEB_ARTIFACTS ?? home;
  await page.screenshot({ path: join(shots, 'power-user-overview-first.png') });
  await page.evaluate(heldStill);
  // Each change event after the last start's draw is a refresh of every view the page shows.
  const eventsAfter = await page.evaluate(() => window.__events.filter((t) => t > window.__readyAt).map((t) => t - window.__readyAt));
  print("change events after the start's draw", eventsAfter.length === 0 ? 'none'
    : `${eventsAfter.length}: ${eventsAfter.map((t) => `+${ms(t)}`).join(', ')}`);
  await page.screenshot({ path: join(shots, 'power-user-overview.png') });
  print("the server's memory after the start", memory(serverPid()));
  // $START_ONLY stops after the starts.
  rest: {
    if (process.env.START_ONLY) break rest;
    await page.evaluate(heldStill); // the entrance and the refreshes after the start

    await step('Keywords (from the sidebar)', clickOn(() => page.locator('.sidebar .row[data-item="keywords"]')),
      () => !!document.querySelector('.keywords .table .row') && !document.querySelector('.overview'));
    const nodes = await page.evaluate(() => [document.querySelectorAll('*').length, document.querySelectorAll('.keywords .table *').length,
      document.querySelectorAll('.keywords .table .row').length]);
    print('keyword page: elements (page, table, rows)', nodes.join(', '));
    await step('table → grid', clickOn(() => page.getByRole('button', { name: 'By country' })),
      () => !!document.querySelector('.keywords .grid .grid-line:not(.head)'));
    print('grid: elements (page)', String(await page.evaluate(() => document.querySelectorAll('*').length)));
    await step('grid → table', clickOn(() => page.getByRole('button', { name: 'As a list' })),
      () => !!document.querySelector('.keywords .table .row'));
    const keyword = await page.locator('.keywords .table .row .keyword').first().textContent();
    await step(`a keyword's detail (${keyword})`, clickOn(() => page.locator('.keywords .table .row').first()),
      () => !!document.querySelector('.keyword h1') && document.querySelector('.content')?.getAttribute('aria-busy') !== 'true');
    await page.evaluate(heldStill);
    await page.screenshot({ path: join(shots, 'power-user-keyword.png') });
    // The whole history: more days than the chart has pixels.
    const before = await page.locator('.keyword .chart svg').innerHTML();
    await step("the keyword detail's All range", clickOn(() => page.getByRole('radio', { name: 'All' })),
      (was) => document.querySelector('.keyword .chart svg')?.innerHTML !== was, before);
    print('  its chart: elements', String(await page.locator('.keyword .chart svg *').count()));
    await page.evaluate(heldStill);
    await page.screenshot({ path: join(shots, 'power-user-keyword-all.png') });
    await step('back to the table', clickOn(() => page.locator('.toolbar .leading button')),
      () => !!document.querySelector('.keywords .table .row') && !document.querySelector('.keyword h1'));
    await step('to the overview (from the sidebar)', clickOn(() => page.locator('.sidebar .row[data-item="overview"]')),
      () => !!document.querySelector('.overview h1') && !document.querySelector('.keywords'));
    print("the server's memory after the main pages", memory(serverPid()));

    await closeTally();
    // Every page of the sidebar in turn, then the heap once collected.
    const items = await page.locator('.sidebar .row[data-item]').evaluateAll((rows) => rows.map((r) => r.dataset.item)
      .filter((i) => !['planApp', 'reportBug'].includes(i)));
    for (const item of items) {
      await page.evaluate(heldStill); // the page before has settled, as a user's next click finds it
      await closeTally();
      tallied = item;
      // Besides the time as driven, the page's own: from the click event to the first frame that shows
      // the page, watched frame by frame inside the page, so the driver's round trips are not counted.
      await page.evaluate(([i, source]) => {
        window.__clickAt = 0; window.__readyAt = null;
        const drawnNow = (0, eval)(`(${source})`);
        const watch = () => {
          const shown = window.__clickAt > 0
            && document.querySelector(`.sidebar .row[data-item="${i}"]`)?.classList.contains('chosen') && drawnNow();
          if (shown) window.__readyAt = performance.now();
          else requestAnimationFrame(watch);
        };
        requestAnimationFrame(watch);
      }, [item, String(pageDrawn)]);
      // Timed from the press, as the steps above are: the driver's finding of the row comes before.
      const point = await middleOf(page.locator(`.sidebar .row[data-item="${item}"]`).first());
      const start = Date.now();
      await page.mouse.click(...point);
      await page.waitForFunction((i) => document.querySelector(`.sidebar .row[data-item="${i}"]`)?.classList.contains('chosen'), item, { timeout: 60_000 });
      const drawn = await page.waitForFunction(pageDrawn, null, { timeout: 60_000 }).then(() => true, () => false);
      await frame();
      const driven = Date.now() - start;
      const inPage = await page.evaluate(() => (window.__readyAt == null ? null : window.__readyAt - window.__clickAt));
      print(`  ${item}`, `${drawn ? `${ms(driven)} as driven from the click, ${inPage == null ? 'not seen' : ms(inPage)} in the page` : 'not drawn in 60 s'} `
        + `(longest task ${ms(await longest())}, ${await page.evaluate(() => document.querySelectorAll('*').length)} elements)`);
    }
    await closeTally();
    const mb = (n) => `${(n / 1e6).toFixed(1)} MB`;
    const heap = await cdp.send('Runtime.getHeapUsage');
    await cdp.send('HeapProfiler.collectGarbage');
    const collected = await cdp.send('Runtime.getHeapUsage');
    print('heap after every page (used, total)', `${mb(heap.usedSize)}, ${mb(heap.totalSize)}; once collected ${mb(collected.usedSize)}, ${mb(collected.totalSize)}`);
    print("the server's memory after every page", memory(serverPid()));

    // Opening a keyword from the table, five more times: the median.
    await page.locator('.sidebar .row[data-item="keywords"]').click();
    await page.locator('.keywords .table .row').first().waitFor();
    const opens = [], backs = [], carried = [];
    for (let run = 0; run < 5; run++) {
      await page.evaluate(heldStill);
      await closeTally(null);
      opens.push(await step(`  a keyword's detail, again`, clickOn(() => page.locator('.keywords .table .row').first()),
        () => !!document.querySelector('.keyword h1') && document.querySelector('.content')?.getAttribute('aria-busy') !== 'true'));
      await page.evaluate(heldStill);
      // The way back, timed as the walk's own.
      backs.push(await step('  back to the table, again', clickOn(() => page.locator('.toolbar .leading button')),
        () => !!document.querySelector('.keywords .table .row') && !document.querySelector('.keyword h1'), null, false));
      await page.evaluate(heldStill);
      carried.push(await closeTally("a keyword's opening and back"));
    }
    const middle = (values) => [...values].sort((a, b) => a - b)[2];
    print("a keyword's detail, median of 5", ms(middle(opens)));
    print('back to the table, median of 5', ms(middle(backs)));
    print("a keyword's opening and back, median of 5", `${kb(middle(carried))} to the page`);

    async function idle(name, open) {
      await open();
      await page.evaluate(heldStill);
      await longest();
      await page.evaluate(() => { window.__bytes = 0; window.__counting = true; });
      const script = await metric('ScriptDuration');
      const task = await metric('TaskDuration');
      const server = serverPid();
      const serverCpu = cpuMs(server);
      await page.waitForTimeout(idleSeconds * 1000); // the measure: the traffic over this stretch
      const bytes = await page.evaluate(() => { window.__counting = false; return window.__bytes; });
      print(`idle ${idleSeconds} s on ${name}`, `${(bytes / 1e3).toFixed(1)} KB over the socket, `
        + `${ms((await metric('ScriptDuration') - script) * 1000)} of script, ${ms((await metric('TaskDuration') - task) * 1000)} of tasks, `
        + `longest task ${ms(await longest())}; the server's processor ${ms(cpuMs(server) - serverCpu)}`);
    }
    await idle('the overview', async () => {
      await page.locator('.sidebar .row[data-item="overview"]').click();
      await page.locator('.overview h1').waitFor();
    });
    await idle('the keyword table', async () => {
      await page.locator('.sidebar .row[data-item="keywords"]').click();
      await page.locator('.keywords .table .row').first().waitFor();
    });
    await page.locator('.page-scroll').evaluate((n) => { n.scrollTop = n.scrollHeight / 2; });
    await page.waitForFunction(() => {
      const view = document.querySelector('.page-scroll').getBoundingClientRect();
      return !!document.elementFromPoint(view.left + 400, view.top + view.height / 2)?.closest('.table .row');
    });
    print('keyword table scrolled half-way: rows drawn', String(await page.locator('.keywords .table .row').count()));
    await page.screenshot({ path: join(shots, 'power-user-table-scrolled.png') });
  }
} finally {
  await browser.close();
  await relay.stop();
  rmSync(home, { recursive: true, force: true });
}
