// The stand-ins' views against the page's view types, as the server's own views are held against
// them by the page's type check: a stand-in that writes a key the type does not know, or a value of
// another type, fails here, so the browser tests never run on a view the server cannot answer. The
// methods they answer are the page's request map's (standin-requests.mjs).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { root, scratch, test } from './harness.mjs';
import { standinStates } from './standin-states.mjs';
import { mapped } from './standin-requests.mjs';

const web = join(root, 'desktop/web');
const lib = join(web, 'src/lib');

// The views the server answers, each typed by its slot in the page (views.ts).
const views = JSON.parse(readFileSync(join(root, 'tests/web/fixtures/requests.json'), 'utf8')).views;

test('every view of the stand-ins is one the page’s types accept, every method one of its request map', () => {
  const states = standinStates();
  const unknown = [...new Set(states.map(([, view]) => view))].filter((view) => !views.includes(view));
  assert.deepEqual(unknown, [], 'views the server does not answer');

  const folder = scratch('keldra-standin-contract-');
  try {
    const lines = [`import type { Slots } from ${JSON.stringify(join(lib, 'views'))};`,
      `import type { Requests } from ${JSON.stringify(join(lib, 'requests'))};`,
      'type Same<A, B> = (<T>() => T extends A ? 1 : 2) extends (<T>() => T extends B ? 1 : 2) ? true : false;'];
    // The stand-ins answer the methods standin-requests.mjs reads from the map's text: all of the map's.
    const labels = [[lines.length + 1, 'the methods standin-requests.mjs reads from the page’s request map']];
    lines.push(`export const methods: Same<keyof Requests, ${[...mapped].map((name) => JSON.stringify(name)).join(' | ')}> = true;`);
    states.forEach(([label, view, value], i) => {
      labels.push([lines.length + 1, `${label} (${view})`]);
      lines.push(`export const s${i} = ${JSON.stringify(value)} satisfies NonNullable<Slots[${JSON.stringify(view)}]>;`);
    });
    writeFileSync(join(folder, 'standins.ts'), lines.join('\n') + '\n');
    writeFileSync(join(folder, 'tsconfig.json'), JSON.stringify({
      compilerOptions: { strict: true, noEmit: true, module: 'esnext', moduleResolution: 'bundler', target: 'es2022', skipLibCheck: true, types: [] },
      files: ['standins.ts'],
    }));
    let refused = '';
    try {
      execFileSync(process.execPath, [join(web, 'node_modules/typescript/bin/tsc'), '-p', folder, '--pretty', 'false'], { encoding: 'utf8' });
    } catch (failure) {
      // "standins.ts(12,7): error ..." names the stand-in state written on line 12.
      refused = String(failure.stdout || failure).replace(/\S*standins\.ts\((\d+),\d+\)/g, (_, line) =>
        labels.filter(([start]) => start <= Number(line)).at(-1)?.[1] ?? `line ${line}`);
    }
    // One line per fault, however many rows repeat it.
    assert.equal([...new Set(refused.split('\n').filter(Boolean))].join('\n'), '', 'the page’s types refuse a stand-in’s view');
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
