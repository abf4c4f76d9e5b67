// The request contract: the page's request map (src/lib/requests.ts) against the requests the real
// server serves (tests/web/fixtures/requests.json, written from its request tables by the model
// tests), both ways. Every served method is in the map with the parameters the server reads, each of
// the type its kind is sent as and optional exactly when the server does without it (an optional one
// may be null too, which the server reads as absent); every method answers in the map what its row
// names: Done for "done", the view's slot for "view <name>", and for a record the page's type that
// `Records` gives its name ("?" after it: or null; "[]": a list of it; "text": a string); every
// name of `Records` is one the list names; and every method of the map is served. Each record is
// held field by field to what the server writes: the list holds one of each as the server writes a
// default one, and it must satisfy the page's type, widened to the JSON types (a field the page
// lacks, one it wants that the server does not write, or one of another type fails). The list is
// written out as types and the compiler compares them with the map's; so is the line of a view answered
// as an earlier answer's text, against `SameAnswer`, which the bridge reads. No call of the page gets past
// the map: the bridge's calls take the map's parameters, and the linter (eslint.config.js) refuses
// the `any` and the cast that would make a call's method, parameters or answer over.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { compilerOutput } from './compiler-output.mjs';
import { serverList } from './server-list.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const lib = join(web, 'src/lib');
const tsc = join(web, 'node_modules/typescript/bin/tsc');
const { requests, records: samples, same } = serverList();

/** What the page sends for each kind the server reads. @type {Record<string, string>} */
const sent = { text: 'string', integer: 'number', number: 'number', flag: 'boolean', texts: 'string[]' };

/**
 * The parameters' type: "text|texts?" is an optional `string | string[]`.
 * @param {Record<string, string>} params
 */
function paramsType(params) {
  const names = Object.keys(params);
  if (!names.length) return 'None';
  return `{ ${names.map((name) => {
    const kind = params[name];
    const types = kind.replace(/\?$/, '').split('|').map((one) => sent[one] ?? `unknown kind ${one}`);
    return `${JSON.stringify(name)}${kind.endsWith('?') ? '?' : ''}: ${types.join(' | ')}`;
  }).join('; ')} }`;
}

/**
 * The page's type of an answer as the list names it.
 * @param {string} answer
 * @returns {string}
 */
function answerType(answer) {
  if (answer === 'done') return 'Done';
  if (answer === 'text') return 'string';
  if (answer.startsWith('view ')) return `Slots[${JSON.stringify(answer.slice(5))}]`;
  if (answer.endsWith('?')) return `${answerType(answer.slice(0, -1))} | null`;
  if (answer.endsWith('[]')) return `Array<${answerType(answer.slice(0, -2))}>`;
  return `Records[${JSON.stringify(answer)}]`;
}

/** The records an answer names, without "?" and "[]". @param {string} answer */
const recordOf = (answer) => answer.replace(/(\?|\[\])+$/, '');

/** @param {string} text */
const fail = (text) => {
  console.error(`request contract: ${text}`);
  process.exit(1);
};

const folder = mkdtempSync(join(tmpdir(), 'keldra-request-contract-'));
let refused = '';
try {
  const served = Object.keys(requests).map((name) => JSON.stringify(name)).join(' | ');
  /** @param {string} names */
  const none = (names) => `[${names}] extends [never] ? true : ${names}`;
  const lines = [
    `import type { Done, None, Records, Requests, SameAnswer } from ${JSON.stringify(join(lib, 'requests'))};`,
    `import type { Slots } from ${JSON.stringify(join(lib, 'views'))};`,
    'type Same<A, B> = (<T>() => T extends A ? 1 : 2) extends (<T>() => T extends B ? 1 : 2) ? true : false;',
    '// An optional parameter may be sent as null: the server reads null as absent.',
    'type Sent<P> = { [K in keyof P]: undefined extends P[K] ? Exclude<P[K], null> : P[K] };',
    '// A record as JSON types: the server writes a sample, not every value a field may take.',
    'type Wide<T> = T extends string ? string : T extends number ? number : T extends boolean ? boolean',
    '  : T extends readonly (infer E)[] ? Wide<E>[] : T extends object ? { [K in keyof T]: Wide<T[K]> } : T;',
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
  records.forEach((name, i) => {
    if (!(name in samples)) {
      labels.set(lines.length + 1, `${name}: the server's list holds no sample of it`);
      lines.push(`export const r${i}: 'a sample' = 'none';`);
      return;
    }
    labels.set(lines.length + 1, `${name}: the server writes ${JSON.stringify(samples[name])}, which the page's type does not hold field by field`);
    lines.push(`export const r${i} = ${JSON.stringify(samples[name])} satisfies Wide<Records[${JSON.stringify(name)}]>;`);
    // An empty type takes any object: each field the server writes must be one the page's type names.
    labels.set(lines.length + 1, `${name}: the server writes fields the page's type does not name`);
    lines.push(`export const k${i}: ${none(`Exclude<keyof typeof r${i}, keyof Records[${JSON.stringify(name)}]>`)} = true;`);
  });
  // The line of a view answered as an earlier answer's text, which the bridge reads: the same fields.
  labels.set(lines.length + 1, `the server writes the same answer as ${JSON.stringify(same)}, which SameAnswer does not hold field by field`);
  lines.push(`export const same = ${JSON.stringify(same)} satisfies Wide<SameAnswer>;`);
  labels.set(lines.length + 1, 'the server writes fields in the same answer that SameAnswer does not name');
  lines.push(`export const sameKeys: ${none('Exclude<keyof typeof same, keyof SameAnswer>')} = true;`);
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
    refused = compilerOutput(failure).split('\n').filter(Boolean).map((line) => {
      const at = /\S*contract\.ts\((\d+),\d+\): error \w+: (.*)/.exec(line);
      return at ? `${labels.get(Number(at[1])) ?? `line ${at[1]}`} (${at[2]})` : line;
    }).join('\n');
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
if (refused) fail(`the page's request map (src/lib/requests.ts) is not the server's list (tests/web/fixtures/requests.json):\n${refused}`);
