// Every browser test is declared through the harness's test(), and every hook through its before() and
// after(): within the test limit, a test stopping what it started however it ends. Held as the files run,
// not read from their text: node:test resolves for the harness alone (harness-hold.mjs), a limit above
// the harness's is refused as it is declared, and the runner (runner.mjs) fails a file by its name past
// its own limit, stopping what it started, when it ends with a process it started still running, or when
// it leaves anything in its temporary folder. The runner runs the files node --test would
// (browser-files.mjs).
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { pathToFileURL } from 'node:url';
import { browserFiles } from './browser-files.mjs';
import { root, scratch, test } from './harness.mjs';
import { runFile } from './runner.mjs';
import { wholeText } from './standin-files.mjs';

const harness = pathToFileURL(join(root, 'tests/web/harness.mjs')).href;
const held = 'imports node:test: a browser test declares its tests and hooks through tests/web/harness.mjs';
const left = 'in its temporary folder: make a test\'s folders with scratch() (harness.mjs)';

/** Runs the file `name` of `files` (each name and text) written into a folder of its own. */
async function runPlanted(files, name) {
  const folder = scratch('keldra-planted-');
  for (const [file, text] of Object.entries(files)) {
    mkdirSync(dirname(join(folder, file)), { recursive: true });
    writeFileSync(join(folder, file), text);
  }
  return runFile(join(folder, name));
}

test('a file that reaches node:test past the harness, or leaves a temporary folder, fails', async () => {
  const fsHead = "import { mkdtempSync } from 'node:fs';\nimport { tmpdir } from 'node:os';\nimport { join } from 'node:path';\n";
  const plants = [
    { what: 'node:test under a name of its own', said: held, text: "import * as t from 'node:test';\nt.test('x', () => {});\n" },
    { what: 'node:test imported as the file runs', said: held, text: "const { test } = await import('node:test');\ntest('x', () => {});\n" },
    { what: 'node:test required', said: held,
      text: "import { createRequire } from 'node:module';\nconst { test } = createRequire(import.meta.url)('node:test');\ntest('x', () => {});\n" },
    { what: 'node:test as a built-in module', said: 'process.getBuiltinModule imports node:test',
      text: "const { test } = process.getBuiltinModule('node:test');\ntest('x', () => {});\n" },
    { what: 'a default and named import', said: held, text: "import check, { after } from 'node:test';\ncheck('x', () => {});\nafter(() => {});\n" },
    { what: 'an indented import', said: held, text: "  import { test } from 'node:test';\n  test('x', () => {});\n" },
    { what: 'a helper that passes node:test on', said: held, text: "import { test } from './support/helper.mjs';\ntest('x', () => {});\n",
      more: { 'support/helper.mjs': "export { test, before } from 'node:test';\n" } },
    { what: 'a test that lifts its own limit', said: 'asks for a limit of Infinity ms, above the harness\'s',
      text: `import { test } from '${harness}';\ntest('x', { timeout: Infinity }, () => {});\n` },
    { what: 'a hook that lifts its own limit', said: 'asks for a limit of 3600000 ms, above the harness\'s',
      text: `import { before, test } from '${harness}';\nbefore(() => {}, { timeout: 3_600_000 });\ntest('x', () => {});\n` },
    { what: 'a temporary folder made through an alias', said: left,
      text: `import { mkdtempSync as made } from 'node:fs';\nimport { tmpdir } from 'node:os';\nimport { join } from 'node:path';\nimport { test } from '${harness}';\n`
        + "test('x', () => { made(join(tmpdir(), 'kept-')); });\n" },
    { what: 'fs.mkdtempSync(path.join(os.tmpdir(), …))', said: left,
      text: `import fs from 'node:fs';\nimport os from 'node:os';\nimport path from 'node:path';\nimport { test } from '${harness}';\n`
        + "test('x', () => { fs.mkdtempSync(path.join(os.tmpdir(), 'kept-')); });\n" },
    { what: 'a temporary folder at a template path', said: left,
      text: `${fsHead}import { test } from '${harness}';\ntest('x', () => { mkdtempSync(\`\${tmpdir()}/kept-\`); });\n` },
    { what: 'a temporary folder made through fs/promises', said: left,
      text: `import { mkdtemp } from 'node:fs/promises';\nimport { tmpdir } from 'node:os';\nimport { join } from 'node:path';\nimport { test } from '${harness}';\n`
        + "test('x', async () => { await mkdtemp(join(tmpdir(), 'kept-')); });\n" },
    { what: 'a test and a suite through the harness, its folder from scratch()', said: null,
      text: `${fsHead}import { describe, scratch, test } from '${harness}';\n`
        + "describe('s', () => { test('x', () => { mkdtempSync(join(scratch('kept-'), 'inner-')); }); });\n" },
    { what: 'a folder made and removed by the test itself', said: null,
      text: `${fsHead}import { rmSync } from 'node:fs';\nimport { test } from '${harness}';\n`
        + "test('x', () => { rmSync(mkdtempSync(join(tmpdir(), 'kept-')), { recursive: true }); });\n" },
  ];
  const results = await Promise.all(plants.map(({ text, more = {} }) => runPlanted({ 'a.test.mjs': text, ...more }, 'a.test.mjs')));
  plants.forEach(({ what, said }, i) => {
    const { ok, output, problems } = results[i];
    const told = `${output}\n${problems.join('\n')}`;
    if (said === null) assert.ok(ok, `${what}: ${told}`);
    else {
      assert.equal(ok, false, `${what} passed`);
      assert.ok(told.includes(said), `${what}: ${told}`);
    }
  });
});

/** Whether the process `pid` is still running (a killed child not yet reaped is not). */
function running(pid) {
  try {
    return !/^\d+ \(.*\) Z/s.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch (error) {
    if (error.code === 'ENOENT') return false;
    throw error;
  }
}

test('a file kept alive after its tests pass fails by its name, and what it started is stopped', async () => {
  const fixtures = join(root, 'tests/web/fixtures/left');
  const past = 'did not end within';
  const plants = [
    { what: 'a server left listening', file: 'server.mjs' },
    { what: 'a child left running', file: 'child.mjs', child: true },
    { what: 'a child left running in a process group of its own', file: 'child.mjs', child: true, env: { PLANT_APART: '1' } },
    { what: 'a timer left pending', file: 'timer.mjs' },
  ];
  await Promise.all(plants.map(async ({ what, file, child, env = {} }) => {
    const ready = join(scratch('keldra-left-'), 'ready');
    // Past its limit once its test has passed: that the file does not end then is the fault.
    const passed = (output) => /^ok 1 - leaves/m.test(output);
    const result = await runFile(join(fixtures, file), { over: passed, env: { ...env, PLANT_READY: ready } });
    assert.equal(result.ok, false, what);
    assert.ok(passed(result.output), `${what}: ${result.output}`);
    assert.match(result.problems.join('\n'), new RegExp(past), what);
    if (child) assert.equal(running(Number(wholeText(ready))), false, `${what}: the child still runs`);
  }));
  // The limit itself, on a plant that never ends, counts from the file's start.
  const ready = join(scratch('keldra-left-'), 'ready');
  const bounded = await runFile(join(fixtures, 'timer.mjs'), { limit: 1000, env: { PLANT_READY: ready } });
  assert.equal(bounded.ok, false);
  assert.match(bounded.problems.join('\n'), /did not end within 1 s: it and what it started were stopped/);
});

test('a file that ends with a process it started still running fails by its name, and the process is stopped', async () => {
  // Out of the file's group, session and environment (no mark), the file ending as its test passes.
  const fixtures = join(root, 'tests/web/fixtures/left');
  // One that ends by itself as the file ends passes.
  const plants = [
    { what: 'a detached child with its environment cleared', way: 'detached', fails: true },
    { what: 'the orphan of a shell that ended, its environment cleared', way: 'orphan', fails: true },
    { what: 'a child that ends once the file has', way: 'follows', fails: false },
  ];
  // Every plant ends, and what it left is stopped, before any is judged: none is left behind by this test
  // when the runner fails.
  const outcomes = await Promise.all(plants.map(async ({ way }) => {
    const ready = join(scratch('keldra-left-'), 'ready');
    const result = await runFile(join(fixtures, 'orphan.mjs'), { env: { PLANT_WAY: way, PLANT_READY: ready } });
    const pid = Number(wholeText(ready));
    const stillRuns = running(pid);
    if (stillRuns) process.kill(pid, 'SIGKILL');
    return { result, pid, stillRuns };
  }));
  plants.forEach(({ what, fails }, i) => {
    const { result, pid, stillRuns } = outcomes[i];
    assert.match(result.output, /^ok 1 - leaves a process running/m, what);
    assert.equal(stillRuns, false, `${what}: the process still runs`);
    if (!fails) {
      assert.ok(result.ok, `${what}: ${result.problems.join('\n')}`);
      return;
    }
    assert.equal(result.ok, false, `${what} passed`);
    assert.match(result.problems.join('\n'), new RegExp(`left a process running after it ended \\(still running 10 s later\\), stopped now: ${pid} `), what);
  });
});

test('the runner runs the files node --test takes in a folder, in every name and subfolder', async () => {
  const names = ['a.test.mjs', 'b-test.mjs', 'c_test.mjs', 'test-d.mjs', 'test.mjs', 'e.test.js', 'f.test.cjs', 'sub/g.test.mjs',
    'test/h.mjs', 'test/deeper/i.cjs', '.hidden/j.test.mjs', 'standin-k.mjs', 'harness.mjs', 'l.spec.mjs', 'test/m.txt',
    'node_modules/n.test.mjs', 'o.test.ts'];
  const folder = scratch('keldra-named-');
  for (const name of names) {
    mkdirSync(dirname(join(folder, name)), { recursive: true });
    writeFileSync(join(folder, name), name.endsWith('.cjs') ? `console.log('ran ${name}');\n` : `process.stdout.write('ran ${name}\\n');\n`);
  }
  const output = await new Promise((resolve) => {
    const { NODE_TEST_CONTEXT: _, ...env } = process.env;
    execFile(process.execPath, ['--test', '--test-reporter=tap', folder], { env }, (_error, stdout) => resolve(stdout));
  });
  const ranByNode = [...output.matchAll(/^# ran (\S+)$/gm)].map((m) => m[1]).sort();
  assert.ok(ranByNode.includes('test/deeper/i.cjs'), output);
  assert.deepEqual(browserFiles(folder).map((path) => relative(folder, path)), ranByNode);
});

