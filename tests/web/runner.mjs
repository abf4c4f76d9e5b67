// Runs the browser test files (browser-files.mjs) side by side, each as `node --test` of that file
// alone, with node:test held to the harness (harness-hold.mjs). A file runs in a process group of its
// own, under a reaper (reaper.py) that is the subreaper of every process it starts, every process it
// starts carries its mark, and it has a temporary folder of its own: past its limit it fails by its name
// and what it started is stopped, whatever it was (a server left listening, a child left running, a timer
// left pending keep a file alive); a file that ends with a process it started still running (one that
// left its group, its session and its environment too: an orphan comes back to the reaper) fails by its
// name, and so does one that leaves anything in its temporary folder.
// Usage: node tests/web/runner.mjs [--concurrency N] [file...]
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { browserFiles, here } from './browser-files.mjs';

const root = join(here, '../..');
const hold = pathToFileURL(join(here, 'harness-hold.mjs')).href;
const reaper = join(here, 'reaper.py');

/**
 * How long one file may run: the slowest (store-standin.test.mjs) took 73 s with three files side by side
 * on fifteen cores under a load of forty, the limit some twelve times that, for four busy cores. Each
 * test is held within the harness's limit already; this bounds what no test's limit does, a file kept
 * alive after its tests.
 */
export const fileLimit = 15 * 60_000;

/**
 * How long what a file started may take to end on its own once the file has ended (a browser's helpers end
 * a moment after the browser), waited for as each ends: past it, what still runs is named and stopped.
 */
export const settleLimit = 10_000;

let runs = 0;
const running = new Map();

/** The processes whose environment carries `mark`, wherever they are now (a child may leave its group). */
function marked(mark) {
  const entry = `KELDRA_WEB_FILE=${mark}`;
  return readdirSync('/proc').filter((name) => /^\d+$/.test(name)).filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/environ`, 'latin1').split('\0').includes(entry);
    } catch (error) {
      if (['ENOENT', 'ESRCH', 'EACCES'].includes(error.code)) return false; // ended meanwhile, or not ours
      throw error;
    }
  }).map(Number);
}

/** The command line of the process `pid`, as a fault names it. */
function command(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'latin1').split('\0').join(' ').trim().slice(0, 200);
  } catch (error) {
    if (['ENOENT', 'ESRCH'].includes(error.code)) return '(ended)';
    throw error;
  }
}

const kill = (pid) => {
  try {
    process.kill(pid, 'SIGKILL');
  } catch (error) {
    if (error.code !== 'ESRCH') throw error;
  }
};

/** Kills the group `group` and every process that carries `mark`, until none is left. */
function stopAll(group, mark) {
  kill(-group);
  for (let left = marked(mark); left.length; left = marked(mark)) left.forEach(kill);
}

/**
 * Stops a file that still runs: its reaper (`group`'s leader) stops and reaps everything below it, and what
 * carries `mark` elsewhere is killed (the reaper itself, which carries it too, is left to do its work).
 */
function stopFile(group, mark) {
  try {
    process.kill(group, 'SIGTERM');
  } catch (error) {
    if (error.code !== 'ESRCH') throw error;
  }
  marked(mark).filter((pid) => pid !== group).forEach(kill);
}

/**
 * Runs the test file `file` and answers { file, ok, seconds, output, problems }: its own report, and what
 * failed it beside its tests (past its limit, processes or files left). It counts as past its limit after
 * `limit` ms, or once `over(output)` holds of its report so far; what it started has `settle` ms to end
 * once it has ended.
 */
export function runFile(file, { limit = fileLimit, over = null, env = {}, settle = settleLimit } = {}) {
  const mark = `${process.pid}-${++runs}-${Math.random().toString(36).slice(2)}`;
  const temporary = mkdtempSync(join(tmpdir(), 'keldra-web-file-'));
  const started = performance.now();
  // A run of its own, also from inside a test file (whose node:test context would make it a part of its own run).
  const { NODE_TEST_CONTEXT: _, ...outer } = process.env;
  const child = spawn('python3', [reaper, String(process.pid), String(settle / 1000), process.execPath, '--import', hold, '--test',
    '--test-reporter=tap', file], {
    detached: true, stdio: ['ignore', 'pipe', 'pipe', 'pipe'],
    env: { ...outer, ...env, TMPDIR: temporary, KELDRA_WEB_FILE: mark },
  });
  running.set(child.pid, mark);
  let output = '';
  // What the reaper found still running below the file as it ended, a line each; and what carries the
  // file's mark outside it then.
  let below = '';
  let strays = [];
  let past = false;
  const end = () => {
    if (past) return;
    past = true;
    stopFile(child.pid, mark);
  };
  child.stdout.on('data', (data) => { output += data; });
  child.stderr.on('data', (data) => { output += data; });
  child.stdio[3].on('data', (data) => { below += data; });
  if (over) child.stdout.on('data', () => { if (child.exitCode === null && over(output)) end(); });
  // Past the limit the file is stopped, and its output taken as it is: a process it started that is out of
  // reach (another group, another environment) may still hold it open.
  const bound = setTimeout(() => {
    end();
    child.stdout.destroy();
    child.stderr.destroy();
    child.stdio[3].destroy();
  }, limit);
  // What the file left running is stopped as it ends: the reaper has stopped what is below it, and what
  // carries the mark elsewhere is named and stopped here.
  child.on('exit', () => {
    if (!past) strays = marked(mark).map((pid) => `${pid} ${command(pid)}`);
    stopAll(child.pid, mark);
    running.delete(child.pid);
  });
  return new Promise((resolveRun, reject) => {
    child.on('error', reject);
    child.on('close', (code) => {
      clearTimeout(bound);
      const problems = [];
      if (past) {
        problems.push(`did not end within ${Math.round(limit / 1000)} s: it and what it started were stopped (a server left `
          + 'listening, a child left running or a timer left pending keeps a file alive: stop it as the test ends, stopAtEnd in harness.mjs)');
      }
      const stillRunning = [...below.split('\n').filter(Boolean), ...strays];
      if (stillRunning.length) {
        problems.push(`left ${stillRunning.length === 1 ? 'a process' : 'processes'} running after it ended (still running `
          + `${settle / 1000} s later), stopped now: `
          + `${stillRunning.join('; ')} (stop what a test starts as it ends: stopAtEnd in harness.mjs)`);
      }
      const left = readdirSync(temporary);
      if (left.length) {
        problems.push(`left ${left.join(', ')} in its temporary folder: make a test's folders with scratch() (harness.mjs), which removes them`);
      }
      rmSync(temporary, { recursive: true, force: true, maxRetries: 2 });
      resolveRun({ file, ok: code === 0 && problems.length === 0, seconds: (performance.now() - started) / 1000, output, problems });
    });
  });
}

/** Runs `files` with `concurrency` of them side by side, printing each file's report as it ends; answers whether all passed. */
export async function runAll(files, concurrency) {
  const started = performance.now();
  const results = [];
  const queue = [...files];
  const lane = async () => {
    for (let file = queue.shift(); file; file = queue.shift()) {
      const result = await runFile(file);
      const name = relative(root, file);
      process.stdout.write(`# file ${name} (${result.seconds.toFixed(1)} s)\n${result.output}`);
      for (const problem of result.problems) process.stdout.write(`not ok - ${name} ${problem}\n`);
      results.push(result);
    }
  };
  await Promise.all(Array.from({ length: Math.max(1, concurrency) }, lane));
  const count = (field) => results.reduce((sum, r) => sum + Number(r.output.match(new RegExp(`^# ${field} (\\d+)$`, 'm'))?.[1] ?? 0), 0);
  const failed = results.filter((r) => !r.ok);
  const slowest = results.reduce((a, b) => (b.seconds > (a?.seconds ?? -1) ? b : a), null);
  process.stdout.write([
    ...['tests', 'pass', 'fail', 'cancelled', 'skipped'].map((field) => `# ${field} ${count(field)}`),
    `# duration_ms ${Math.round(performance.now() - started)}`,
    `# slowest ${slowest ? `${relative(root, slowest.file)} ${slowest.seconds.toFixed(1)} s` : 'none'}, the limit of each ${fileLimit / 1000} s`,
    `# files ${results.length}, failed ${failed.length}${failed.length ? `: ${failed.map((r) => relative(root, r.file)).join(' ')}` : ''}`,
  ].join('\n') + '\n');
  return failed.length === 0;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--concurrency');
  const concurrency = at >= 0 ? Number(args.splice(at, 2)[1]) : 1;
  // Stopped itself, it stops what it runs: each file's group is its own, out of reach of a ^C.
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    process.on(signal, () => {
      for (const [group, mark] of running) stopFile(group, mark);
      process.exit(1);
    });
  }
  const files = args.length ? args.map((file) => resolve(file)) : browserFiles();
  process.exitCode = (await runAll(files, concurrency)) ? 0 : 1;
}
