// The tests' hand on a stand-in's held work and on the logs it writes, without a browser: the
// stand-in of the apps page spoken to in JSON lines, as the relay speaks to it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { releaser, requestsIn, root, scratch, stopAtEnd, test, wholeLines } from './harness.mjs';

/** The apps page's stand-in, started with `environment`: `ask(method, params)` answers its result. */
function appsStandin(folder, environment) {
  const start = join(folder, 'start');
  writeFileSync(start, 'apps');
  const program = spawn('node', [join(root, 'tests/web/standin-server.mjs')], {
    env: { ...process.env, STANDIN_APPS: start, ...environment }, stdio: ['pipe', 'pipe', 'inherit'],
  });
  const end = () => new Promise((resolve) => {
    if (program.exitCode !== null || program.signalCode !== null) return resolve();
    program.on('exit', resolve);
    program.stdin.end();
  });
  stopAtEnd(end);
  const waiting = new Map();
  let next = 0;
  createInterface({ input: program.stdout }).on('line', (line) => {
    const message = JSON.parse(line);
    if ('id' in message) waiting.get(message.id)(message.result);
  });
  return {
    ask: (method, params) => new Promise((resolve) => {
      next += 1;
      waiting.set(next, resolve);
      program.stdin.write(JSON.stringify({ id: next, method, ...(params ? { params } : {}) }) + '\n');
    }),
    end,
  };
}

test('release lets go of the work of the request it names alone, however late that request comes', async () => {
  const folder = scratch('keldra-held-');
  const hand = releaser(folder);
  const standin = appsStandin(folder, hand.environment);
  try {
    await standin.ask('catalogueOpen');
    await hand.release('catalogueOpen'); // the lists are read, and their pictures held in turn
    assert.equal((await standin.ask('apps')).catalogue.state, 'read');
    await standin.ask('catalogueToggle', { id: 'android:com.pocketledger.kids' });
    // The release waits for the add, which is still on its way; the pictures stay held meanwhile.
    const adding = hand.release('catalogueAdd');
    await standin.ask('catalogueAdd');
    await adding;
    const added = await standin.ask('apps');
    assert.equal(added.catalogue, undefined);
    assert.match(added.add.message.text, /^1 app added/);
    assert.equal((await standin.ask('icon', { storeID: '1500000013' })).url, undefined);
    await hand.release('catalogueOpen'); // now the pictures
    assert.ok((await standin.ask('icon', { storeID: '1500000013' })).url);
  } finally {
    await standin.end();
  }
});

test('what an ended stand-in still held is no work to release; the next one\'s is', async () => {
  const folder = scratch('keldra-held-');
  const hand = releaser(folder);
  const first = appsStandin(folder, hand.environment);
  await first.ask('catalogueOpen');
  await first.end();
  const second = appsStandin(folder, hand.environment);
  try {
    await second.ask('catalogueOpen');
    await hand.release('catalogueOpen');
    assert.equal((await second.ask('apps')).catalogue.state, 'read');
  } finally {
    await second.end();
  }
});

test('a log being appended to is read up to its last whole line', () => {
  const folder = scratch('keldra-held-');
  const calls = join(folder, 'calls');
  writeFileSync(calls, '{"method":"root","params":null}\n{"meth');
  assert.deepEqual(requestsIn(calls), [{ method: 'root', params: null }]);
  writeFileSync(calls, '{"method":"root"');
  assert.deepEqual(requestsIn(calls), []);
  assert.deepEqual(wholeLines(join(folder, 'none')), []);
});
