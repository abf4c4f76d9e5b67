// The methods a stand-in may answer: those of the page's request map (desktop/web/src/lib/requests.ts),
// which the page's check holds to what the real server serves. Read from the map's text, one method
// a line; the stand-in contract test holds what is read here to the map's type.
import { existsSync, readFileSync, watch, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const map = readFileSync(join(here, '../../desktop/web/src/lib/requests.ts'), 'utf8');
const body = map.slice(map.indexOf('export interface Requests {'), map.indexOf('\n}', map.indexOf('export interface Requests {')));

/** Every method quorvel-server serves, as its request tables list them (fixtures/requests.json). */
export const served = new Set(Object.keys(JSON.parse(readFileSync(join(here, 'fixtures/requests.json'), 'utf8')).requests));

/** Every method of the page's request map. */
export const mapped = new Set([...body.matchAll(/^ {2}(\w+): /gm)].map((m) => m[1]));

/** A stand-in's table of handlers, refused at once when it names a method the page's map does not have. */
export function answering(handlers) {
  const unknown = Object.keys(handlers).filter((method) => !mapped.has(method));
  if (unknown.length) throw new Error(`a stand-in answers ${unknown.join(', ')}, which the page's request map does not have`);
  return handlers;
}

/** The method itself, refused at once when the page's map does not have it. */
export function method(name) {
  if (!mapped.has(name)) throw new Error(`a stand-in answers ${name}, which the page's request map does not have`);
  return name;
}

/**
 * A stand-in's work that ends on the request's own events, as the server's does, never after a
 * while: queued by the request, done once the page has read the view its change brought (the view
 * that shows the work under way), then announced as a change, which the page reads again.
 */
export function afterRead(announce) {
  const queued = [];
  return {
    queue: (work) => { queued.push(work); },
    read: () => {
      if (!queued.length) return;
      const due = queued.splice(0);
      process.nextTick(() => {
        for (const work of due) work();
        announce();
      });
    },
  };
}

// The work held for the test ($STANDIN_RELEASE, see `held`): each piece numbered as it is queued,
// on from the pieces of the stand-ins started before this one (the relay starts one for each page).
// Beside the file, "<the last number> <how many this stand-in holds>" for the test's `release()`:
// what an earlier page's stand-in still held when it ended is no work to wait for.
const count = (file) => (existsSync(file) ? Number(readFileSync(file, 'utf8').trim().split(' ')[0] || 0) : 0);
const holding = { file: process.env.STANDIN_RELEASE, queued: [], count: 0 };
const noteHeld = () => {
  if (holding.file) writeFileSync(`${holding.file}.held`, `${holding.count} ${holding.queued.length}`);
};
if (holding.file) {
  holding.count = count(`${holding.file}.held`);
  noteHeld();
  // Unreferenced: the stand-in still ends with its input.
  watch(dirname(holding.file), () => {
    const upTo = count(holding.file);
    const due = holding.queued.filter((piece) => piece.number <= upTo);
    if (!due.length) return;
    holding.queued = holding.queued.filter((piece) => piece.number > upTo);
    for (const piece of due) piece.work();
    noteHeld();
    for (const announce of new Set(due.map((piece) => piece.announce))) announce();
  }).unref();
}

/**
 * A stand-in's work that takes as long as the test wants, as a store's answer or the agent's takes
 * its own time: queued by the request, so that the page shows the work under way for as long as
 * the test looks at it, and done when the test lets go of it (the harness's `release()`, which
 * writes into $STANDIN_RELEASE how much of the held work it has seen), then announced as a change.
 * Work queued by work that is let go waits for the next release. Without $STANDIN_RELEASE (the
 * contract test's walk of the views) the work stays queued.
 */
export function held(announce) {
  return (work) => {
    holding.count += 1;
    holding.queued.push({ number: holding.count, work, announce });
    noteHeld();
  };
}
