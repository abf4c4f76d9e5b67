// What the browser tests share: the development relay in front of a server program, and Debian's
// chromium through playwright-core. Each relay takes free ports, so test runs on one machine do not
// collide.
import { execFileSync, spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from '../../desktop/web/node_modules/playwright-core/index.mjs';

export const root = join(dirname(fileURLToPath(import.meta.url)), '../..');

/** Starts the relay in front of `server` with `environment` added; answers the page's address and a stop. */
export async function startRelay(server, environment = {}) {
  const relay = spawn('node', [join(root, 'desktop/web/relay/relay.mjs'), '--server', server, '--port', '0', '--page-port', '0'], {
    env: { ...process.env, ...environment }, stdio: ['ignore', 'pipe', 'inherit'],
  });
  const address = await new Promise((resolve, reject) => {
    relay.stdout.on('data', (data) => {
      const found = String(data).match(/open (http:\S+)/);
      if (found) resolve(found[1]);
    });
    relay.on('exit', () => reject(new Error('the relay ended')));
  });
  const stop = () => new Promise((resolve) => {
    if (relay.exitCode !== null) return resolve();
    relay.on('exit', resolve);
    relay.kill();
  });
  return { address, stop };
}

/** Debian's chromium, found on PATH. */
export function launchBrowser() {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
  return chromium.launch({ executablePath, args: ['--disable-gpu', '--no-first-run'] });
}
