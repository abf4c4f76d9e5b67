// The methods a stand-in may answer: those of the page's request map (desktop/web/src/lib/requests.ts),
// which the page's check holds to what the real server serves. Read from the map's text, one method
// a line; the stand-in contract test holds what is read here to the map's type.
import { appendFileSync, readFileSync, watch } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { wholeLines } from './standin-files.mjs';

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

// The work held for the test ($STANDIN_RELEASE, see `held`). The stand-ins (the relay starts one for
// each page) and the test's `release` share two files, each only appended to and read as whole lines:
// - beside the release file, `.held`: "start <stand-in>" as a stand-in starts, "held <piece> <method>"
//   as it holds a piece of work for a request of that method, and "done <piece>" once the work ran;
// - the release file: the pieces the test lets go of, one a line.
// A piece is "<stand-in>.<number>", the stand-in its process id.
const holding = { file: process.env.STANDIN_RELEASE, queued: [], count: 0, request: null };
const note = (line) => appendFileSync(`${holding.file}.held`, line + '\n');
if (holding.file) {
  note(`start ${process.pid}`);
  // Unreferenced: the stand-in still ends with its input.
  watch(dirname(holding.file), () => {
    const released = new Set(wholeLines(holding.file));
    const due = holding.queued.filter((piece) => released.has(piece.name));
    if (!due.length) return;
    holding.queued = holding.queued.filter((piece) => !released.has(piece.name));
    for (const piece of due) during(piece.request, piece.work);
    for (const announce of new Set(due.map((piece) => piece.announce))) announce();
    for (const piece of due) note(`done ${piece.name}`);
  }).unref();
}

/**
 * Handles `request` ({ method }) with `handle`: the work `held` holds meanwhile is that request's,
 * as is the work that work holds when it runs.
 */
export function during(request, handle) {
  const outer = holding.request;
  holding.request = request;
  try {
    return handle();
  } finally {
    holding.request = outer;
  }
}

/**
 * A stand-in's work that takes as long as the test wants, as a store's answer or the agent's takes
 * its own time: queued by the request being handled (`during`), so that the page shows the work
 * under way for as long as the test looks at it, and done when the test lets go of that request's
 * work (the harness's `release(method)`), then announced as a change. Work queued by work that is
 * let go belongs to the same request and waits for the next release of it. Without
 * $STANDIN_RELEASE (the contract test's walk of the views) the work stays queued.
 */
export function held(announce) {
  return (work) => {
    if (!holding.file) return;
    if (!holding.request) throw new Error('held work is queued by a request: handle it `during` the request');
    holding.count += 1;
    const piece = { name: `${process.pid}.${holding.count}`, request: holding.request, work, announce };
    holding.queued.push(piece);
    note(`held ${piece.name} ${piece.request.method}`);
  };
}

/**
 * The answer to the request being handled (`during`), held as work is (`held`): written when the
 * test lets go of that request's work, as a server's answer that takes its time, and at once
 * without $STANDIN_RELEASE. A handler returns what this answers, which tells the stand-in server
 * that the answer is not its to write.
 */
export function heldAnswer(answer) {
  const request = holding.request;
  if (!request) throw new Error('a held answer is that of a request: handle it `during` the request');
  const write = () => process.stdout.write(JSON.stringify({ id: request.id, ...answer }) + '\n');
  if (holding.file) held(() => {})(write);
  else write();
  return { answered: 'later' };
}
