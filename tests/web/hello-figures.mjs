// How soon quorvel-server answers the page's first line: it is spawned $RUNS times (15) on a fresh
// empty data folder and as many times on a copy of the power user's database, "hello" is written at
// once, and the median time from the spawn to hello's answer is printed for each, with the first
// view's answer ("root", sent behind it as the page does) beside it.
//
// Not one of the browser tests (its database takes minutes to make): run it by hand after the build,
//   node tests/web/hello-figures.mjs [database]
// The database is the one bench/PowerUserDatabase.h makes ($QUORVEL_BENCH_DB, else
// /tmp/bench-readmodels.sqlite); each start gets its own copy, so it is never written. Without it
// only the empty folder is measured. $QUORVEL_SERVER names another server (to compare).
import { spawn } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { root } from './harness.mjs';

const database = process.argv[2] ?? process.env.QUORVEL_BENCH_DB ?? '/tmp/bench-readmodels.sqlite';
const server = process.env.QUORVEL_SERVER ?? join(root, 'build/bin/quorvel-server');
const runs = Number(process.env.RUNS ?? 15);
if (!existsSync(server)) throw new Error('no build/bin/quorvel-server: build it first');

const closed = 'http://127.0.0.1:9';

function freshHome() {
  const home = mkdtempSync(join(tmpdir(), 'keldra-hello-'));
  const data = join(home, 'data', 'app.keldra');
  mkdirSync(join(home, 'bin'), { recursive: true });
  mkdirSync(data, { recursive: true });
  copyFileSync(join(root, 'tests/fixtures/systemd/systemctl'), join(home, 'bin', 'systemctl'));
  const environment = {
    HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config'), XDG_CACHE_HOME: join(home, 'cache'),
    QUORVEL_DATA_DIR: data, QUORVEL_LANGUAGE: 'en', PATH: `${join(home, 'bin')}:${process.env.PATH}`,
    http_proxy: closed, https_proxy: closed, HTTPS_PROXY: closed, HTTP_PROXY: closed, ALL_PROXY: closed, no_proxy: '', NO_PROXY: '',
  };
  return { home, data, environment };
}

// One start: the times from the spawn to the answers of hello (id 1) and root (id 2), in ms.
function start(environment) {
  return new Promise((resolve, reject) => {
    const times = {};
    const started = performance.now();
    const program = spawn(server, [], { env: { ...process.env, ...environment }, stdio: ['pipe', 'pipe', 'ignore'] });
    let seen = '';
    program.stdout.on('data', (data) => {
      const now = performance.now();
      seen += String(data);
      for (let end = seen.indexOf('\n'); end >= 0; end = seen.indexOf('\n')) {
        const line = seen.slice(0, end);
        seen = seen.slice(end + 1);
        const id = /^\{"id":(\d+),/.exec(line)?.[1];
        if (id === '1') times.hello = now - started;
        if (id === '2') times.root = now - started;
      }
      if (times.hello !== undefined && times.root !== undefined) program.stdin.end();
    });
    program.on('exit', (code) => {
      if (times.hello === undefined || times.root === undefined) reject(new Error(`the server ended (${code}) before its answers`));
      else resolve(times);
    });
    program.stdin.write('{"id":1,"method":"hello"}\n{"id":2,"method":"root"}\n');
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(name, prepare) {
  const hello = [];
  const first = [];
  for (let i = 0; i < runs; i++) {
    const { home, data, environment } = freshHome();
    prepare(data);
    try {
      const times = await start(environment);
      hello.push(times.hello);
      first.push(times.root);
    } finally {
      rmSync(home, { recursive: true, force: true });
    }
  }
  const shown = (values) => `median ${median(values).toFixed(1)} ms (${Math.min(...values).toFixed(1)}–${Math.max(...values).toFixed(1)})`;
  process.stdout.write(`${name.padEnd(28)} hello ${shown(hello)}, root ${shown(first)}\n`);
}

process.stdout.write(`${runs} starts each, ${server}\n`);
await measure('empty data folder', () => {});
if (existsSync(database)) {
  // Opened once first, so that a migration of the copy is not what is measured.
  const { home, data, environment } = freshHome();
  copyFileSync(database, join(data, 'quorvel.sqlite'));
  await start(environment);
  // The server ends without closing its connections: the log goes along with the file.
  const kept = mkdtempSync(join(tmpdir(), 'keldra-hello-db-'));
  const files = ['quorvel.sqlite', 'quorvel.sqlite-wal'].filter((file) => existsSync(join(data, file)));
  for (const file of files) copyFileSync(join(data, file), join(kept, file));
  rmSync(home, { recursive: true, force: true });
  await measure("power user's database", (folder) => { for (const file of files) copyFileSync(join(kept, file), join(folder, file)); });
  rmSync(kept, { recursive: true, force: true });
} else {
  process.stdout.write(`no database at ${database} (bench/PowerUserDatabase.h makes it): only the empty folder measured\n`);
}
