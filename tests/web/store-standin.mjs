// A stand-in for the stores and the maker's AI service, for the real server started with
// QUORVEL_STANDIN_HOST: plain node http on 127.0.0.1, on a port of the system's choice. The server sends
// every request here with the host it meant in the Host header; the test's own answer function says
// what each store answers, the connectivity probe is always answered, and anything else is a 404, which
// the server reads as the store refusing. Every request is kept, so a test can wait for one.
import { readFileSync } from 'node:fs';
import http from 'node:http';
import { join } from 'node:path';
import { root, stopAtEnd } from './harness.mjs';

/** A recorded store answer of tests/fixtures/stores (see its SOURCES.md). */
export function recorded(file) {
  return readFileSync(join(root, 'tests/fixtures/stores', file), 'utf8');
}

/**
 * Starts the stand-in. `answer(asked)` gets { host, method, path, query, headers, body } (query a
 * URLSearchParams, header names lower-case) and gives { status, type, body }, or a promise of one, or
 * nothing for a 404. Stopped as the test that started it ends, if the test has not stopped it.
 */
export async function startStoreStandin(answer = () => undefined) {
  const asked = [];
  const waiting = [];
  const server = http.createServer((request, response) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => {
      const url = new URL(request.url, 'http://standin');
      const entry = {
        host: request.headers.host, method: request.method, path: url.pathname, query: url.searchParams,
        headers: request.headers, body: Buffer.concat(chunks).toString('utf8'),
      };
      asked.push(entry);
      for (const wait of [...waiting]) if (wait.check(entry)) { waiting.splice(waiting.indexOf(wait), 1); wait.resolve(entry); }
      const probe = entry.host === 'captive.apple.com';
      Promise.resolve()
        .then(() => (probe ? { status: 200, type: 'text/html', body: 'Success' } : answer(entry)))
        .catch((error) => ({ status: 500, type: 'text/plain', body: String(error) }))
        .then((reply) => {
          reply ??= { status: 404, type: 'text/plain', body: 'not here' };
          if (response.destroyed) return;
          response.writeHead(reply.status ?? 200, { 'content-type': reply.type ?? 'application/json' });
          response.end(request.method === 'HEAD' ? undefined : reply.body);
        });
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const stop = () => new Promise((resolve) => {
    if (!server.listening) return resolve();
    server.closeAllConnections();
    server.close(resolve);
  });
  stopAtEnd(stop);
  return {
    host: `127.0.0.1:${server.address().port}`,
    asked,
    /** The first request, asked or still to come, for which check(entry) holds. */
    waitFor(check) {
      const seen = asked.find(check);
      return seen ? Promise.resolve(seen) : new Promise((resolve) => waiting.push({ check, resolve }));
    },
    stop,
  };
}

/** Whether `asked` is an App Store native search. */
export const isAppStoreSearch = (asked) => asked.host === 'search.itunes.apple.com' && asked.path.endsWith('/wa/search');

/**
 * The App Store's native search answer to `asked`, listing `apps` ({ id, name, subtitle, developer, ratings })
 * in order: the term and storefront asked for echoed, as the store does.
 */
export function appStoreSearch(asked, apps) {
  const term = asked.query.get('term');
  const storefront = (asked.headers['x-apple-store-front'] ?? '143441').split(',')[0];
  const results = Object.fromEntries(apps.map((app) => [app.id, {
    id: app.id, kind: 'iosSoftware', name: app.name, subtitle: app.subtitle ?? '', artistName: app.developer ?? 'Stand-in Apps',
    artwork: { url: 'https://is1-ssl.mzstatic.com/image/thumb/standin/{w}x{h}{c}.{f}', width: 1024, height: 1024 },
    userRating: { value: 4.5, ratingCount: app.ratings ?? 1200 },
  }]));
  return JSON.stringify({
    pageData: {
      componentName: 'search_page', term,
      bubbles: [{ name: 'software', totalCount: apps.length, results: apps.map((app) => ({ id: app.id, type: 'software', entity: 'software' })) }],
    },
    storePlatformData: {
      'native-search-lockup': {
        version: 2, isAuthenticated: false,
        meta: { storefront: { id: storefront }, language: { tag: 'en-us' } }, results,
      },
    },
  });
}

/** The AI service's answer carrying `text` (the model's JSON, as a string). */
export function aiAnswer(text) {
  return JSON.stringify({ text, usage: { input: 1200, output: 400 }, remaining: 40, resets_at: '2030-01-01T00:00:00Z' });
}

/** Whether `asked` is a question for the App Store's search hints. */
export const isAppStoreHints = (asked) => asked.host === 'search.itunes.apple.com' && asked.path.endsWith('/wa/hints');

/** The App Store's search hints answer (a property list) suggesting `terms` in order. */
export function appStoreHints(terms) {
  const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
  const hints = terms.map((term, priority) => `<dict><key>priority</key><integer>${priority}</integer>` +
    `<key>term</key><string>${escaped(term)}</string></dict>`).join('');
  return '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" ' +
    '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n' +
    `<plist version="1.0"><dict><key>hints</key><array>${hints}</array></dict></plist>`;
}
