// The development relay: lets the page run in a plain browser. It serves the built page on
// http://127.0.0.1:1431 and takes WebSocket connections on ws://127.0.0.1:1430, each from the
// page's own origin and with the token printed at start; every connection gets its own
// quorvel-server, each message goes to it as one request line and each line it writes comes back
// as one message. It binds 127.0.0.1 only and is never part of the shipped program.
//
// Usage: node relay/relay.mjs [--server <quorvel-server>] [--page <build folder>]
//                             [--port <ws port>] [--page-port <http port>]
// Port 0 takes a free port; the address printed then names the socket's port (`port=`), which the
// page reads, so that several relays can run side by side.
import { isUtf8 } from 'node:buffer';
import { spawn } from 'node:child_process';
import { randomBytes, timingSafeEqual } from 'node:crypto';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { WebSocketServer } from 'ws';
import { bytePieces, pieces } from './pieces.mjs';

const here = dirname(fileURLToPath(import.meta.url));
/** @param {string} name @param {string} fallback */
const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
};
const serverPath = resolve(option('--server', join(here, '../../../build/bin/quorvel-server')));
const pageFolder = resolve(option('--page', join(here, '../build')));
const port = Number(option('--port', '1430'));
const pagePort = Number(option('--page-port', '1431'));
const host = '127.0.0.1';
const token = randomBytes(18).toString('base64url');
// Filled once the page server listens: its port is only known then when 0 was asked for.
/** @type {Set<string>} */
const origins = new Set();

/** @type {Record<string, string | undefined>} */
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.json': 'application/json', '.png': 'image/png', '.svg': 'image/svg+xml', '.ttf': 'font/ttf',
  '.woff2': 'font/woff2', '.txt': 'text/plain; charset=utf-8',
};

/**
 * A request's address, or null when it is not a URL.
 * @param {string | undefined} url @param {string} base
 */
function addressOf(url, base) {
  try {
    return new URL(url ?? '/', base);
  } catch (error) {
    if (error instanceof TypeError) return null;
    throw error;
  }
}

/**
 * The decoded path of a request's address, or null when it does not decode (a malformed % escape).
 * @param {string | undefined} url
 */
function requestPath(url) {
  const address = addressOf(url, `http://${host}`);
  if (!address) return null;
  try {
    return decodeURIComponent(address.pathname);
  } catch (error) {
    if (error instanceof URIError) return null;
    throw error;
  }
}

const pages = createServer((request, response) => {
  const path = requestPath(request.url);
  if (path === null) {
    response.writeHead(400).end();
    return;
  }
  let file = normalize(join(pageFolder, path === '/' ? 'index.html' : path));
  if (!file.startsWith(pageFolder + sep) || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
  createReadStream(file).pipe(response);
});

/** @param {string | null | undefined} given */
function tokenMatches(given) {
  const a = Buffer.from(given ?? ''), b = Buffer.from(token);
  return a.length === b.length && timingSafeEqual(a, b);
}

const relay = new WebSocketServer({
  host, port,
  verifyClient: (/** @type {{ origin: string, req: import('node:http').IncomingMessage }} */ { origin, req }) =>
    origins.has(origin) && tokenMatches(addressOf(req.url, `ws://${host}`)?.searchParams.get('token')),
});

relay.on('connection', (socket) => {
  const server = spawn(serverPath, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  running.add(server);
  server.on('exit', () => { running.delete(server); if (stopping && running.size === 0) process.exit(0); });
  server.on('error', (error) => { console.error(`relay: cannot start ${serverPath}: ${error.message}`); socket.close(); });
  // Lines are cut from the bytes as read; a line of valid UTF-8 goes on as those bytes, anything else
  // as its text with the invalid bytes replaced, as a decoder would.
  /** @type {Buffer[]} */
  let begun = [];
  /** @param {Buffer} line */
  const send = (line) => {
    if (line.at(-1) === 0x0d) line = line.subarray(0, -1);
    if (isUtf8(line)) for (const piece of bytePieces(line)) socket.send(piece, { binary: false });
    else for (const piece of pieces(line.toString('utf8'))) socket.send(piece);
  };
  server.stdout.on('data', (/** @type {Buffer} */ chunk) => {
    let at = 0;
    for (let end = chunk.indexOf(0x0a); end >= 0; end = chunk.indexOf(0x0a, at)) {
      const tail = chunk.subarray(at, end);
      send(begun.length ? Buffer.concat([...begun, tail]) : tail);
      begun = [];
      at = end + 1;
    }
    if (at < chunk.length) begun.push(chunk.subarray(at));
  });
  server.stdout.on('end', () => {
    if (begun.length) send(Buffer.concat(begun));
    begun = [];
  });
  server.on('exit', () => socket.close());
  socket.on('message', (data) => server.stdin.write(String(data) + '\n'));
  socket.on('close', () => server.stdin.end());
});

// Told to stop (SIGTERM), the relay ends every server's input, as a closed page does, and exits once
// each has ended: whoever stopped it knows then that none is left.
/** @type {Set<import('node:child_process').ChildProcess>} */
const running = new Set();
let stopping = false;
process.on('SIGTERM', () => {
  stopping = true;
  if (running.size === 0) process.exit(0);
  for (const server of running) server.stdin?.end();
});

/**
 * The port a listening server took.
 * @param {{ address(): import('node:net').AddressInfo | string | null }} server
 */
function portOf(server) {
  const address = server.address();
  if (address === null || typeof address === 'string') throw new Error(`relay: not listening on a port (${address})`);
  return address.port;
}

let listening = 0;
const ready = () => {
  if (++listening < 2) return;
  const shownPort = portOf(pages), socketPort = portOf(relay);
  origins.add(`http://${host}:${shownPort}`).add(`http://localhost:${shownPort}`);
  const portPart = socketPort === 1430 ? '' : `&port=${socketPort}`;
  console.log(`relay ready: open http://${host}:${shownPort}/?relay=${token}${portPart}`);
};
pages.listen(pagePort, host, ready);
relay.on('listening', ready);
