// The request contract: the page's request map (src/lib/requests.ts) against the requests the real
// server serves (tests/web/fixtures/requests.json, written from its request tables by the model
// tests), both ways. Every served method is in the map with the parameters the server reads, each of
// the type its kind is sent as and optional exactly when the server does without it (an optional one
// may be null too, which the server reads as absent); every method answers in the map what its row
// names: Done for "done", the view's slot for "view <name>", and for a record the page's type that
// `Records` gives its name ("?" after it: or null; "[]": a list of it; "text": a string); every
// name of `Records` is one the list names; and every method of the map is served. The list is
// written out as types and the compiler compares them with the map's.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const lib = join(web, 'src/lib');
const tsc = join(web, 'node_modules/typescript/bin/tsc');
const { requests } = JSON.parse(readFileSync(resolve(web, '../../tests/web/fixtures/requests.json'), 'utf8'));

/** What the page sends for each kind the server reads. */
const sent = { text: 'string', integer: 'number', number: 'number', flag: 'boolean', texts: 'string[]' };

/** The parameters' type: "text|texts?" is an optional `string | string[]`. */
function paramsType(params) {
  const names = Object.keys(params);
  if (!names.length) return 'None';
  return `{ ${names.map((name) => {
    const kind = params[name];
    const types = kind.replace(/\?$/, '').split('|').map((one) => sent[one] ?? `unknown kind ${one}`);
    return `${JSON.stringify(name)}${kind.endsWith('?') ? '?' : ''}: ${types.join(' | ')}`;
  }).join('; ')} }`;
}

/** The page's type of an answer as the list names it. */
function answerType(answer) {
  if (answer === 'done') return 'Done';
  if (answer === 'text') return 'string';
  if (answer.startsWith('view ')) return `Slots[${JSON.stringify(answer.slice(5))}]`;
  if (answer.endsWith('?')) return `${answerType(answer.slice(0, -1))} | null`;
  if (answer.endsWith('[]')) return `Array<${answerType(answer.slice(0, -2))}>`;
  return `Records[${JSON.stringify(answer)}]`;
}

/** The records an answer names, without "?" and "[]". */
const recordOf = (answer) => answer.replace(/(\?|\[\])+$/, '');

const fail = (text) => {
  console.error(`request contract: ${text}`);
  process.exit(1);
};

const folder = mkdtempSync(join(tmpdir(), 'keldra-request-contract-'));
let refused = '';
try {
  const served = Object.keys(requests).map((name) => JSON.stringify(name)).join(' | ');
  const none = (names) => `[${names}] extends [never] ? true : ${names}`;
  const lines = [
    `import type { Done, None, Records, Requests } from ${JSON.stringify(join(lib, 'requests'))};`,
    `import type { Slots } from ${JSON.stringify(join(lib, 'views'))};`,
    'type Same<A, B> = (<T>() => T extends A ? 1 : 2) extends (<T>() => T extends B ? 1 : 2) ? true : false;',
    '// An optional parameter may be sent as null: the server reads null as absent.',
    'type Sent<P> = { [K in keyof P]: undefined extends P[K] ? Exclude<P[K], null> : P[K] };',
  ];
  // Each line's label, for the compiler's errors: a name in the first two is a method of the map
  // the server does not serve, or a served one the map lacks.
  const labels = new Map([[lines.length + 1, 'a method of the map the server does not serve'],
    [lines.length + 2, 'a method the server serves that the map lacks'],
    [lines.length + 3, 'a name of Records no method of the server answers']]);
  lines.push(`export const unserved: ${none(`Exclude<keyof Requests, ${served}>`)} = true;`);
  lines.push(`export const unmapped: ${none(`Exclude<${served}, keyof Requests>`)} = true;`);
  const records = [...new Set(Object.values(requests).map(({ answer }) => recordOf(answer)))]
    .filter((name) => name !== 'done' && name !== 'text' && !name.startsWith('view '));
  const named = records.map((name) => JSON.stringify(name)).join(' | ') || 'never';
  lines.push(`export const unanswered: ${none(`Exclude<keyof Records, ${named}>`)} = true;`);
  Object.entries(requests).forEach(([name, { params, answer }], i) => {
    const type = paramsType(params);
    labels.set(lines.length + 1, `${name}: the map's parameters are not the server's ${type}`);
    lines.push(`export const p${i}: Same<Sent<Requests[${JSON.stringify(name)}]['params']>, ${type}> = true;`);
    const expected = answerType(answer);
    labels.set(lines.length + 1, `${name}: the server answers ${answer}; the map's answer is not ${expected}` +
      (expected.includes('Records[') ? ' (or Records has no such name)' : ''));
    lines.push(`export const a${i}: Same<Requests[${JSON.stringify(name)}]['answer'], ${expected}> = true;`);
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
    // "contract.ts(12,14): error TS2322: ..." becomes the label of line 12 with the compiler's text.
    refused = String(failure.stdout || failure).split('\n').filter(Boolean).map((line) => {
      const at = /\S*contract\.ts\((\d+),\d+\): error \w+: (.*)/.exec(line);
      return at ? `${labels.get(Number(at[1])) ?? `line ${at[1]}`} (${at[2]})` : line;
    }).join('\n');
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
if (refused) fail(`the page's request map (src/lib/requests.ts) is not the server's list (tests/web/fixtures/requests.json):\n${refused}`);
