// The linter's rules (eslint.config.js) over the page's own files with a fault planted in each: every
// plant refused, by the rule meant for it, and the file as it is let through.
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
/** @type {ESLint} */
let eslint;
// A module of each ending a page script can have, each reading a parsed text's field: written before the
// type service first reads the page's project, which then holds them, and removed after. Each has a name
// of its own, as the compiler takes one module of a name, its TypeScript before its JavaScript.
const endings = [
  ['.ts', 'export function deep(text: string): unknown { return JSON.parse(text).size; }\n'],
  ['.mts', 'export function deep(text: string): unknown { return JSON.parse(text).size; }\n'],
  ['.cts', 'export function deep(text: string): unknown { return JSON.parse(text).size; }\n'],
  ['.js', '/** @param {string} text @returns {unknown} */\nexport function deep(text) { return JSON.parse(text).size; }\n'],
  ['.mjs', '/** @param {string} text @returns {unknown} */\nexport function deep(text) { return JSON.parse(text).size; }\n'],
  ['.cjs', '/** @param {string} text @returns {unknown} */\nexport function deep(text) { return JSON.parse(text).size; }\n'],
];
/** @param {string} ending */
const plantedModule = (ending) => `src/lib/lint-planted-${process.pid}-${ending.slice(1)}${ending}`;
afterAll(() => { for (const [ending] of endings) rmSync(join(web, plantedModule(ending)), { force: true }); });
// One linter for the file: the first lint loads the page's types, which takes a while on a busy machine.
// Where CI is set the type service would take every file to be read once, as in a lint of the tree, and
// keep its first text; here a file is linted planted and then as it is, so each text must be read anew.
beforeAll(() => {
  for (const [ending, text] of endings) writeFileSync(join(web, plantedModule(ending)), text);
  eslint = new ESLint({
    cwd: web,
    overrideConfig: { languageOptions: { parserOptions: { disallowAutomaticSingleRunInference: true } } },
  });
}, 300_000);

/**
 * What the linter says of `path` (under web) with `from` replaced by `to` in its text, each "rule: message".
 * @param {string} path @param {string} from @param {string} to @param {[string, string][]} [more] other replacements
 */
async function saysOf(path, from, to, more = []) {
  let text = readFileSync(join(web, path), 'utf8');
  for (const [a, b] of [[from, to], ...more]) {
    if (a && !text.includes(a)) throw new Error(`${path} no longer holds ${JSON.stringify(a)}: plant elsewhere`);
    text = text.replace(a, b);
  }
  const [result] = await eslint.lintText(text, { filePath: join(web, path) });
  return (result?.messages ?? []).map((m) => `${m.ruleId ?? 'eslint'}: ${m.message}`);
}

const hover = "call('nicheHover', params).then((view) => { if (view) onview(view); })";
const openings = 'src/lib/screens/Niche/OpeningsList.svelte';

describe('the linter', () => {
  it.each([
    ['the parameters of a request as any', openings, hover,
      "const p: any = params; call('nicheHover', p).then((view) => { if (view) onview(view); })", '@typescript-eslint/no-explicit-any'],
    ['the method of a request as any', openings, hover,
      "const m: any = 'nicheHover'; call(m, params).then((view) => { if (view) onview(view); })", '@typescript-eslint/no-explicit-any'],
    ['the bridge made over into any', openings, hover,
      "(bridge() as any).call('nicheHover', params).then((view: NicheView | null) => { if (view) onview(view); })", '@typescript-eslint/no-unsafe-call'],
    ['a cast inside an answer\'s callback', openings, hover,
      "call('nicheHover', params).then((view) => onview(view as NicheView))", 'no-restricted-syntax: A cast in an answer\'s callback'],
    ['a cast of an answer', openings, hover,
      "(call('nicheHover', params) as Promise<NicheView>).then((view) => { if (view) onview(view); })", 'no-restricted-syntax: A cast of a call\'s answer'],
    ['a narrowing cast of an answer held in a variable', 'src/lib/exportTable.ts', "name = await call('exportName');",
      "const answer = await call('exportName');\n    name = answer as string;", '@typescript-eslint/no-unsafe-type-assertion: Unsafe type assertion: type \'string\' is more narrow'],
    ['a narrowing cast of an event\'s target in a component', 'src/lib/screens/Niche/NicheControls.svelte', 'const target = event.target;',
      'const target = event.target as HTMLElement | null;', '@typescript-eslint/no-unsafe-type-assertion: Unsafe type assertion: type \'HTMLElement | null\' is more narrow'],
    ['a cast of a call\'s parameters', openings, hover,
      "call('nicheHover', { ...params, inside: 1 as unknown as boolean }).then((view) => { if (view) onview(view); })", 'no-restricted-syntax: A cast in a call of the bridge'],
    ['a cast to any on a type-scale prop', 'src/lib/chrome/SwitcherEntryButton.svelte', 'size={11}', 'size={12.3 as any}', '@typescript-eslint/no-explicit-any'],
    ['a step forced by a cast', 'src/lib/screens/Overview/CategoryPanel.svelte', 'size={12.5}', 'size={12.3 as TypeSize}', 'no-restricted-syntax: A cast gets a size past the type scale'],
    ['a cast to any inside typeSize', 'src/lib/look/FramedChip.svelte', 'typeSize(size)', 'typeSize(size as any)', '@typescript-eslint/no-explicit-any'],
    ['a comment that silences the compiler', 'src/lib/look/typeScale.ts', 'export', '// @ts-ignore\nexport', '@typescript-eslint/ban-ts-comment'],
    ['a file the compiler is told not to check', 'src/lib/look/typeScale.ts', 'export', '// @ts-nocheck\nexport', '@typescript-eslint/ban-ts-comment'],
    ['an expected error without a reason', 'src/lib/look/typeScale.ts', 'export', '// @ts-expect-error\nexport', '@typescript-eslint/ban-ts-comment'],
    ['a cast through unknown', 'src/lib/screens/Apps/appsRules.ts', 'export function', 'export const made = 1 as unknown as string;\nexport function', 'no-restricted-syntax: A cast through another'],
    ['a Function passed on', 'src/lib/look/typeScale.ts', 'export', 'export function later(run: Function) { setTimeout(run, 0); }\nexport',
      '@typescript-eslint/no-unsafe-function-type'],
    ['a parsed text assigned over a typed value', 'src/lib/look/typeScale.ts', 'export',
      'export const shown = { size: 1 };\nexport function load(text: string) { Object.assign(shown, JSON.parse(text)); }\nexport', 'no-restricted-syntax: JSON.parse\'s value comes as any'],
    ['a parsed text passed on by a promise', 'src/lib/look/typeScale.ts', 'export',
      'export function load(text: string, apply: (s: { size: number }) => void) { void Promise.resolve(text).then(JSON.parse).then(apply); }\nexport', 'no-restricted-syntax: JSON.parse\'s value comes as any'],
    ['a body read by .json() into a typed callback', 'src/lib/look/typeScale.ts', 'export',
      "export function load(apply: (s: { size: number }) => void) { void fetch('/x').then((r) => r.json()).then(apply); }\nexport", 'no-restricted-syntax: A body read by .json()'],
    ['a .json() passed on as a callback', 'src/lib/look/typeScale.ts', 'export',
      "export function load(apply: (s: { size: number }) => void) { void fetch('/x').then((r) => r).then((r) => r.json).then((read) => read().then(apply)); }\nexport", 'no-restricted-syntax: A body read by .json()'],
    ['JSON\'s parse taken out by name', 'src/lib/look/typeScale.ts', 'export',
      'export const shown = { size: 1 };\nexport function load(text: string) { const { parse } = JSON; Object.assign(shown, parse(text)); }\nexport', 'no-restricted-syntax: JSON.parse\'s value comes as any'],
    ['JSON\'s parse by a computed name', 'src/lib/look/typeScale.ts', 'export',
      "export const shown = { size: 1 };\nexport function load(text: string) { Object.assign(shown, JSON['parse'](text)); }\nexport", 'no-restricted-syntax: JSON.parse\'s value comes as any'],
    ['JSON reached through globalThis', 'src/lib/look/typeScale.ts', 'export',
      'export const shown = { size: 1 };\nexport function load(text: string) { Object.assign(shown, globalThis.JSON.parse(text)); }\nexport', 'no-restricted-syntax: JSON.parse\'s value comes as any'],
    ['JSON held under another name', 'src/lib/look/typeScale.ts', 'export',
      'export const shown = { size: 1 };\nexport function load(text: string) { const J = JSON; Object.assign(shown, J.parse(text)); }\nexport', 'no-restricted-syntax: JSON.parse\'s value comes as any'],
    ['a body read by a computed json', 'src/lib/look/typeScale.ts', 'export',
      "export function load(apply: (s: { size: number }) => void) { void fetch('/x').then((r) => r['json']()).then(apply); }\nexport", 'no-restricted-syntax: A body read by .json()'],
    ['an any in a check script', 'scripts/server-list.mjs', 'const list = JSON.parse', 'const list = JSON.parse(readFileSync(listFile, \'utf8\')).requests;\n  const kept = JSON.parse', '@typescript-eslint/no-unsafe-member-access'],
  ])('refuses %s', async (_, path, from, to, refusal) => {
    // The bridge itself is the server module's: the plant that makes it over imports it.
    const more = /** @type {[string, string][]} */ (to.includes('bridge()') ? [["import { call, send } from '../../server';", "import { bridge, call, send } from '../../server';"]] : []);
    expect((await saysOf(path, from, to, more)).join('\n')).toContain(refusal);
  }, 300_000);

  it.each(endings.map(([ending]) => [ending]))('reads a page module ending in %s with the page\'s types', async (ending) => {
    const said = (await saysOf(plantedModule(ending), '', '')).join('\n');
    expect(said).toContain('@typescript-eslint/no-unsafe-member-access');
    expect(said).toContain('no-restricted-syntax: JSON.parse\'s value comes as any');
  }, 300_000);

  it('lets no comment turn a rule off, in script or in markup', async () => {
    const planted = await saysOf(openings, hover, `// eslint-disable-next-line\nconst p: any = params; ${hover.replace('params', 'p')}`);
    expect(planted.join('\n')).toContain('@typescript-eslint/no-explicit-any');
    expect(planted.join('\n')).toContain("has no effect because you have 'noInlineConfig'");
    const markup = await saysOf('src/lib/chrome/SwitcherEntryButton.svelte', '{#if entry.notOut}<FramedChip text={notOutChip} size={11}',
      '<!-- eslint-disable -->{#if entry.notOut}<FramedChip text={notOutChip} size={12.3 as any}');
    expect(markup.join('\n')).toContain('@typescript-eslint/no-explicit-any');
  }, 300_000);

  it('lets the planted files through as they are', async () => {
    for (const path of [openings, 'src/lib/chrome/SwitcherEntryButton.svelte', 'src/lib/look/typeScale.ts', 'scripts/server-list.mjs',
      'src/lib/exportTable.ts', 'src/lib/screens/Niche/NicheControls.svelte'])
      expect(await saysOf(path, '', '')).toEqual([]);
  }, 300_000);
});
