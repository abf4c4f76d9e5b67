// The development relay: an address it cannot read is a bad request to its page server and a refused
// connection to its socket, and the relay goes on serving.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { join } from 'node:path';
import { after, before, root, scratch, test } from './harness.mjs';

let relay, port, socketPort;

before(async () => {
  const page = scratch('keldra-relay-');
  writeFileSync(join(page, 'index.html'), '<!doctype html><title>relay</title>');
  relay = spawn('node', [join(root, 'desktop/web/relay/relay.mjs'), '--server', '/bin/false', '--page', page,
    '--port', '0', '--page-port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  [port, socketPort] = await new Promise((resolve, reject) => {
    relay.stdout.on('data', (data) => {
      const found = String(data).match(/open http:\/\/127\.0\.0\.1:(\d+)\/.*&port=(\d+)/);
      if (found) resolve([Number(found[1]), Number(found[2])]);
    });
    relay.on('exit', () => reject(new Error('the relay ended')));
  });
});

after(() => new Promise((resolve) => {
  if (relay.exitCode !== null) return resolve();
  relay.on('exit', resolve);
  relay.kill();
}));

/** Sends one raw request for `target` and answers the status code of the reply. */
function statusOf(target, { to = port, headers = 'Connection: close\r\n' } = {}) {
  return new Promise((resolve, reject) => {
    const socket = connect(to, '127.0.0.1', () => {
      socket.write(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n${headers}\r\n`);
    });
    let reply = '';
    socket.on('data', (data) => { reply += data; });
    socket.on('end', () => resolve(Number(reply.match(/^HTTP\/1\.1 (\d+)/)?.[1])));
    socket.on('error', reject);
  });
}

test('a malformed escape in the address is a bad request, and the relay keeps serving', async () => {
  for (const target of ['/%E0%A4%A', '/%', '/fonts/%zz.ttf', 'http://[']) assert.equal(await statusOf(target), 400, target);
  assert.equal(relay.exitCode, null);
  assert.equal(await statusOf('/'), 200);
  assert.equal(await statusOf('/missing.js'), 404);
  assert.equal(await statusOf('/%2e%2e/%2e%2e/etc/passwd'), 404);
});

test('a socket asked for at an address that is not a URL is refused, and the relay keeps serving', async () => {
  const upgrade = 'Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n' +
    `Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: http://127.0.0.1:${port}\r\n`;
  for (const target of ['http://[', '/?token=%E0%A4%A']) {
    assert.equal(await statusOf(target, { to: socketPort, headers: upgrade }), 401, target);
  }
  assert.equal(relay.exitCode, null);
  assert.equal(await statusOf('/'), 200);
});
