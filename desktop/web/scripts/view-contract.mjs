// The view contract: every view type of the page against the view the real server answers
// (tests/web/fixtures/views, written by the program tests from quorvel-server over a seeded folder).
// Each fixture is written out as an object literal that `satisfies` its slot's type and the compiler
// checks the lot, so a key the server renames, drops or adds that the type does not know fails the
// check. The views are the server's list (tests/web/fixtures/requests.json): the page's slots
// (views.ts) are checked to be exactly those, and each needs its fixture.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { compilerOutput } from './compiler-output.mjs';
import { serverList } from './server-list.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const lib = join(web, 'src/lib');
const fixtures = resolve(web, '../../tests/web/fixtures/views');
const tsc = join(web, 'node_modules/typescript/bin/tsc');

/** The views the server answers, in its order. */
const { views } = serverList();

/** @param {string} text */
const fail = (text) => {
  console.error(`view contract: ${text}`);
  process.exit(1);
};
/** @param {Iterable<string>} names */
const sorted = (names) => JSON.stringify([...names].sort());

const written = readdirSync(fixtures).filter((name) => name.endsWith('.json')).map((name) => name.slice(0, -5));
if (sorted(written) !== sorted(views)) fail(`the fixtures ${sorted(written)} are not the server's views ${sorted(views)}`);

const folder = mkdtempSync(join(tmpdir(), 'keldra-view-contract-'));
let refused = '';
try {
  const listed = views.map((view) => JSON.stringify(view)).join(' | ');
  const lines = [
    `import type { Slots } from ${JSON.stringify(join(lib, 'views'))};`,
  ];
  // A name in the error is a slot the server does not answer, or a view of the server without a slot.
  /** @type {[number, string][]} */
  const starts = [[lines.length + 1, 'a slot of views.ts the server does not answer'], [lines.length + 2, 'a view of the server without a slot in views.ts']];
  /** @param {string} names */
  const none = (names) => `[${names}] extends [never] ? true : ${names}`;
  lines.push(`export const unanswered: ${none(`Exclude<keyof Slots, ${listed}>`)} = true;`);
  lines.push(`export const unkept: ${none(`Exclude<${listed}, keyof Slots>`)} = true;`);
  views.forEach((view) => {
    const fixture = readFileSync(join(fixtures, `${view}.json`), 'utf8').trim();
    starts.push([lines.join('\n').split('\n').length + 1, `${view}.json`]);
    lines.push(`export const ${view} = ${fixture} satisfies NonNullable<Slots[${JSON.stringify(view)}]>;`);
  });
  writeFileSync(join(folder, 'contract.ts'), lines.join('\n') + '\n');
  writeFileSync(join(folder, 'tsconfig.json'), JSON.stringify({
    compilerOptions: {
      strict: true, noEmit: true, module: 'esnext', moduleResolution: 'bundler', target: 'es2022', skipLibCheck: true, types: [],
    },
    files: ['contract.ts'],
  }));
  try {
    execFileSync(process.execPath, [tsc, '-p', folder, '--pretty', 'false'], { encoding: 'utf8' });
  } catch (failure) {
    // "contract.ts(412,7): error ..." names the fixture that holds line 412.
    refused = compilerOutput(failure).replace(/\S*contract\.ts\((\d+),\d+\)/g, (_, /** @type {string} */ line) =>
      `${starts.filter(([start]) => start <= Number(line)).at(-1)?.[1]}`);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
if (refused) fail(`the page's views are not the server's (tests/web/fixtures):\n${refused}`);
