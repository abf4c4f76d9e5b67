// Every browser test is declared through the harness's test(), and every hook through its before() and
// after(): within the test limit, a test stopping what it started however it ends. One declared with
// node:test's own would run without a limit. Its temporary folders come from scratch(), which removes them.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { root, test } from './harness.mjs';

/** The names a script imports from node:test (at the start of a line) that declare a test or a hook. */
export function ownDeclarations(text) {
  return [...text.matchAll(/^import\s*\{([^}]*)\}\s*from\s*['"](node:)?test['"]/gm)]
    .flatMap((m) => m[1].split(',').map((name) => name.trim().split(/\s+as\s+/)[0]))
    .filter((name) => ['test', 'it', 'default', 'before', 'after', 'beforeEach', 'afterEach'].includes(name))
    .concat([...text.matchAll(/^import\s+(\w+)\s+from\s*['"](node:)?test['"]/gm)].map(() => 'default'));
}

test('every browser test file declares its tests and hooks through the harness', () => {
  const folder = join(root, 'tests/web');
  const own = readdirSync(folder).filter((name) => name.endsWith('.test.mjs'))
    .filter((name) => ownDeclarations(readFileSync(join(folder, name), 'utf8')).length > 0);
  assert.deepEqual(own, []);
});

test('every browser test file makes its temporary folders through the harness, which removes them', () => {
  const folder = join(root, 'tests/web');
  const own = readdirSync(folder).filter((name) => name.endsWith('.test.mjs'))
    .filter((name) => /\bmkdtempSync\s*\(\s*join\s*\(\s*tmpdir\s*\(/.test(readFileSync(join(folder, name), 'utf8')));
  assert.deepEqual(own, []);
});

test('a test declared with node:test\'s own is found, in each form', () => {
  for (const [text, found] of [
    ["import { after, test } from 'node:test';", ['after', 'test']],
    ["import { it as check } from 'node:test';", ['it']],
    ["import test from 'node:test';", ['default']],
    ["import { afterEach as each } from 'node:test';", ['afterEach']],
    ["import { describe } from 'node:test';\nimport { after, before, test } from './harness.mjs';", []],
  ]) assert.deepEqual(ownDeclarations(text), found, text);
});
