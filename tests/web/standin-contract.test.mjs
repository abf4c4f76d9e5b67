// The stand-ins' views against the page's view types, as the server's own views are held against
// them by the page's type check: a stand-in that writes a key the type does not know, or a value of
// another type, fails here, so the browser tests never run on a view the server cannot answer.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { root } from './harness.mjs';
import { standinStates } from './standin-states.mjs';

const web = join(root, 'desktop/web');
const lib = join(web, 'src/lib');

// The page's type of each view, read from the table of the page's own contract check.
const viewTypes = Object.fromEntries([...readFileSync(join(web, 'scripts/view-contract.mjs'), 'utf8')
  .matchAll(/^\s+(\w+): \['([\w/]+)', '(\w+)'\],$/gm)].map(([, view, module, type]) => [view, [module, type]]));

test('every view of the stand-ins is one the page’s types accept', () => {
  const states = standinStates();
  const unknown = [...new Set(states.map(([, view]) => view))].filter((view) => !(view in viewTypes));
  assert.deepEqual(unknown, [], 'views without a type in the page’s contract');

  const folder = mkdtempSync(join(tmpdir(), 'keldra-standin-contract-'));
  try {
    const types = Object.keys(viewTypes);
    const lines = types.map((view, i) => `import type { ${viewTypes[view][1]} as T${i} } from ${JSON.stringify(join(lib, viewTypes[view][0]))};`);
    const labels = [];
    states.forEach(([label, view, value], i) => {
      labels.push([lines.length + 1, `${label} (${view})`]);
      lines.push(`export const s${i} = ${JSON.stringify(value)} satisfies T${types.indexOf(view)};`);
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
