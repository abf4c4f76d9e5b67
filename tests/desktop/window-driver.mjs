// The real keldra window driven through WebKitGTK's own WebDriver: the driver starts the program
// (in the tests' automation mode, which hands the driver the window's one view), scripts run in the
// page as it is drawn in the window, clicks and keys go through the web view as a user's would, and
// screenshots are of the whole virtual display. Needs a display (xvfb-run) and WebKitWebDriver.
import { spawn, execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';
import { createServer } from 'node:net';

/** A free port on 127.0.0.1. */
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const escape = '\uE00C';

export class WindowDriver {
  /** Starts `keldra` with `environment` added to this process's; answers once the page's document is there. */
  static async start(keldra, environment) {
    const port = await freePort();
    const env = { ...process.env, ...environment, KELDRA_TEST_AUTOMATION: '1' };
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'inherit'] });
    const self = new WindowDriver(driver, `http://127.0.0.1:${port}`);
    for (let tries = 0; ; tries++) {
      try {
        await self.#call('GET', '/status');
        break;
      } catch (error) {
        if (tries > 200 || driver.exitCode !== null) throw new Error(`WebKitWebDriver did not answer: ${error.message}`);
        await new Promise((resolve) => setTimeout(resolve, 25));
      }
    }
    const session = await self.#call('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: keldra, args: [] } } },
    });
    self.session = session.sessionId;
    self.program = self.#childNamed(driver.pid, 'keldra');
    return self;
  }

  constructor(driver, address) {
    this.driver = driver;
    this.address = address;
    this.writes = [];
  }

  async #call(method, path, body) {
    const answer = await fetch(this.address + path, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await answer.json();
    if (!answer.ok) throw new Error(`${method} ${path}: ${json.value?.error}: ${json.value?.message}`);
    return json.value;
  }

  #sessionCall(method, path, body) {
    return this.#call(method, `/session/${this.session}${path}`, body);
  }

  /** The first child process of `pid` whose program is `name` (the window; the window's web process). */
  #childNamed(pid, name) {
    const out = execFileSync('ps', ['-o', 'pid=,comm=', '--ppid', String(pid)]).toString();
    const found = out.split('\n').map((l) => l.trim().split(/\s+/)).find(([, comm]) => comm === name);
    if (!found) throw new Error(`no ${name} started by ${pid}`);
    return Number(found[0]);
  }

  /** Runs `fn` (its source) in the page with `args`; answers what it returns (awaited when a promise). */
  evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
    return this.#sessionCall('POST', '/execute/async', { script, args }).then((result) => {
      if (result?.error) throw new Error(`in the page: ${result.error}`);
      return result?.value;
    });
  }

  /** Waits, polling each frame, until `fn(...args)` (a function or its source) holds in the page, at most `timeout` ms; answers whether it did. */
  waitFor(fn, { timeout = 10_000, args = [] } = {}) {
    // The predicate is written into the script: the page's policy allows no eval of a text.
    return this.evaluate(`(timeout, args) => new Promise((resolve) => {
      const test = ${fn};
      const end = performance.now() + timeout;
      const poll = () => {
        let ok = false;
        try { ok = test(...args); } catch { ok = false; }
        if (ok) resolve(true);
        else if (performance.now() > end) resolve(false);
        else requestAnimationFrame(poll);
      };
      poll();
    })`, timeout, args);
  }

  /** Clicks the first element `selector` (CSS) finds, as the pointer would, at its middle. */
  async click(selector) {
    await (await this.clickable(selector))();
  }

  /**
   * Clicks the first button whose text holds `text` (beside its glyph), or whose label is `text` (a
   * glyph alone), inside the elements the XPath step `within` names.
   */
  async clickButton(within, text) {
    await (await this.clickableButton(within, text))();
  }

  /**
   * Finds what click(selector) would click and brings it into view; answers the call that clicks it,
   * so that a timed step can start its clock at the click itself.
   */
  clickable(selector) {
    return this.#found({ using: 'css selector', value: selector });
  }

  /** The same for clickButton(within, text). */
  clickableButton(within, text) {
    const quoted = JSON.stringify(text);
    return this.#found({ using: 'xpath', value: `//${within}//button[contains(normalize-space(.), ${quoted}) or @aria-label=${quoted}]` });
  }

  async #found(locator) {
    const element = await this.#sessionCall('POST', '/element', locator);
    const id = Object.values(element)[0];
    // In the middle of the view first: the driver scrolls only until an element's middle is in view,
    // which may leave it under the window's bottom edge.
    await this.#sessionCall('POST', '/execute/sync', { script: 'arguments[0].scrollIntoView({ block: "center" });', args: [element] });
    return () => this.#sessionCall('POST', `/element/${id}/click`, {});
  }

  /** Presses and lets go of Escape on whatever has the focus. */
  async pressEscape() {
    await this.#sessionCall('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: escape }, { type: 'keyUp', value: escape }] }],
    });
    await this.#sessionCall('DELETE', '/actions');
  }

  /**
   * The whole virtual display, as a user sees it, into `path` (PNG), once what it shows has caught up
   * with the page: the page first has its fonts, no transition running and frames coming at the
   * display's pace (nothing left to draw); the window then puts it on the display a moment later, so
   * frames of the display are taken until two in a row are the same (a blinking caret may keep them
   * apart: then the last one is kept).
   */
  async screenshot(path) {
    await this.evaluate(() => document.fonts.ready.then(() => new Promise((resolve) => {
      const end = performance.now() + 3000;
      let last = performance.now(), quick = 0;
      const tick = (now) => {
        const moving = document.getAnimations().some((a) =>
          a.playState === 'running' && a.effect?.getComputedTiming().iterations !== Infinity);
        quick = !moving && now - last < 100 ? quick + 1 : 0;
        last = now;
        if (quick >= 2 || now > end) resolve();
        else requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    })));
    const frame = () => execFileSync('import', ['-window', 'root', '-depth', '8', 'ppm:-'], { maxBuffer: 64 << 20 });
    let last = frame();
    for (let tries = 0; tries < 20; tries++) {
      const next = frame();
      const same = next.equals(last);
      last = next;
      if (same) break;
    }
    // The PNG is written while the next step runs.
    const writer = spawn('convert', ['ppm:-', path], { stdio: ['pipe', 'ignore', 'inherit'] });
    this.writes.push(new Promise((resolve, reject) => writer.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`convert ${path}: ${code}`))))));
    writer.stdin.end(last);
  }

  /**
   * The window's own process and its web processes: their resident memory in bytes, and the web
   * processes' proportional share (PSS: shared pages split among the processes that map them).
   */
  memory() {
    const kB = (pid, file, field) => Number(readFileSync(`/proc/${pid}/${file}`, 'utf8').match(new RegExp(`${field}:\\s+(\\d+) kB`))[1]) * 1024;
    const web = this.webProcesses();
    const sum = (f) => web.reduce((total, pid) => total + f(pid), 0);
    return {
      window: kB(this.program, 'status', 'VmRSS'),
      web: sum((pid) => kB(pid, 'status', 'VmRSS')),
      webShare: sum((pid) => kB(pid, 'smaps_rollup', 'Pss')),
    };
  }

  /** When process `pid` started, in ms of the epoch (to the clock tick of 10 ms). */
  static startedAt(pid) {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const ticks = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]); // its start, in ticks since boot
    const uptime = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]);
    return Date.now() - uptime * 1000 + ticks * 10;
  }

  /** The processor time `pid` has used so far, user and system, in milliseconds. */
  static cpuTime(pid) {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(fields[11]) + Number(fields[12])) * 10; // clock ticks of 10 ms (CLK_TCK 100)
  }

  /** The WebKitWebProcess processes the window started. */
  webProcesses() {
    const found = [];
    for (const entry of readdirSync('/proc')) {
      if (!/^\d+$/.test(entry)) continue;
      try {
        const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
        const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
        if (parent === this.program && readlinkSync(`/proc/${entry}/exe`).endsWith('/WebKitWebProcess')) found.push(Number(entry));
      } catch {
        // a process that ended while we looked
      }
    }
    return found;
  }

  /** The running quorvel-server processes the window started. */
  servers() {
    const out = execFileSync('sh', ['-c', `pgrep -P ${this.program} -x quorvel-server -r R,S,D || true`]).toString();
    return out.split('\n').filter(Boolean).map(Number);
  }

  /** Closes the window as a session's end would (it ends its server), then the driver. */
  async stop() {
    await Promise.all(this.writes);
    // Ended, or ended and not yet reaped by its parent.
    const gone = (pid) => {
      try {
        const state = readFileSync(`/proc/${pid}/stat`, 'utf8');
        return state.slice(state.lastIndexOf(')') + 2).startsWith('Z');
      } catch {
        return true;
      }
    };
    if (this.program) {
      // Its web processes end a moment after it: until then they still write to the data folder.
      const processes = [this.program, ...this.webProcesses()];
      process.kill(this.program, 'SIGTERM');
      while (!processes.every(gone)) await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const ended = new Promise((resolve) => (this.driver.exitCode !== null ? resolve() : this.driver.once('exit', resolve)));
    this.driver.kill();
    await ended;
  }
}
