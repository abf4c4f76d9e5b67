// The custom properties the page defines (custom-properties.mjs), each way it defines one; the var()s
// of markup and script held to them; and the stylesheet linter (stylelint.config.js) over the page's
// own files: a var() of a name defined nowhere planted in each kind of file is refused, and the files
// as they are let through.
import { readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import stylelint from 'stylelint';
import { describe, expect, it } from 'vitest';
import { definedIn, pageFiles, unknownOutsideStyles } from './custom-properties.mjs';
import { web } from './page-sources.mjs';

describe('the custom properties the page defines', () => {
  it.each([
    ['a stylesheet', 'look/a.css', ':root { --x: 1px; } @media (prefers-color-scheme: dark) { :root { --y: 2px; } }', ['--x', '--y']],
    ['a registered property', 'look/a.css', '@property --x { syntax: "<length>"; inherits: true; initial-value: 0px; }', ['--x']],
    ['a component\'s style', 'A.svelte', '<p class="a">x</p><style>.a { --x: 1px; } @media (width < 900px) { .a { --y: 2px; } }</style>', ['--x', '--y']],
    ['a style directive', 'A.svelte', '<script>let at = 3;</script><p style:--x="{at}px" style:color="red">x</p>', ['--x']],
    ['a style attribute', 'A.svelte', '<script>let at = 3;</script><p style="color: red; --x: {at}px;--y:0">x</p>', ['--x', '--y']],
    ['a component\'s style prop', 'A.svelte', '<script>import B from "./B.svelte";</script><B --x="3px" />', ['--x']],
    ['a script', 'a.ts', "export const set = (node: HTMLElement) => node.style.setProperty('--x', '3px');", ['--x']],
    ['the page\'s markup', 'app.html', '<body><div style="display: contents; --x: 0">%sveltekit.body%</div></body>', ['--x']],
    ['a use only', 'A.svelte', '<p class="a" style:color="var(--z)">--w: 1px</p><style>.a { color: var(--v); }</style>', []],
  ])('%s', (_, path, text, names) => {
    expect([...definedIn([{ path, text }])].sort()).toEqual(names);
  });
});

describe('the var()s of markup and script', () => {
  const defined = new Set(['--ink']);
  it.each([
    ['an SVG attribute', 'A.svelte', '<svg><path d="M0 0" fill="var(--inc)" stroke="var(--ink)" /></svg>', ['A.svelte: --inc']],
    ['a style directive', 'A.svelte', '<p style:color="var(--inc)">x</p>', ['A.svelte: --inc']],
    ['a prop\'s default', 'A.svelte', "<script>let { background = 'var(--paper)' } = $props();</script><p>{background}</p>", ['A.svelte: --paper']],
    ['a script', 'a.ts', 'export const edge = `calc(${8}px + var(--xl))`;', ['a.ts: --xl']],
    ['a fallback', 'A.svelte', '<p style:color="var(--inc, var(--ink))">x</p>', []],
    ['a name built in code', 'a.ts', 'export const size = (px: number) => `var(--type-${px})`;', []],
    ['a component\'s style, the stylesheet linter\'s', 'A.svelte', '<p class="a">x</p><style>.a { color: var(--inc); }</style>', []],
    ['a stylesheet, the stylesheet linter\'s', 'look/a.css', '.a { color: var(--inc); }', []],
  ])('%s', (_, path, text, unknown) => {
    expect(unknownOutsideStyles([{ path, text }], defined)).toEqual(unknown);
  });

  it('names none on the page as it is', () => {
    const files = pageFiles();
    expect(unknownOutsideStyles(files, definedIn(files))).toEqual([]);
  });
});

/**
 * What the linter says of `path` (under web) with `from` replaced by `to` in its text, each "rule: text".
 * @param {string} path @param {string} from @param {string} to
 */
async function saysOf(path, from, to) {
  const text = readFileSync(join(web, path), 'utf8');
  if (!text.includes(from)) throw new Error(`${path} no longer holds ${JSON.stringify(from)}: plant elsewhere`);
  const { results } = await stylelint.lint({ code: text.replace(from, to), codeFilename: join(web, path) });
  return results.flatMap((result) => result.warnings.map((w) => `${w.rule}: ${w.text.replace(` (${w.rule})`, '')}`));
}

const unknown = 'csstools/value-no-unknown-custom-properties: Unexpected custom property';

describe('the stylesheet linter', () => {
  it.each([
    ['a heading\'s face in a component', 'src/lib/screens/ToDo/ToDoScreen.svelte',
      '.headline { font-family: var(--archivo);', '.headline { font-family: var(--display);', '"--display" inside declaration "font-family"'],
    ['a colour in a global stylesheet', 'src/lib/look/base.css', 'var(--archivo)', 'var(--archivo-face)', '"--archivo-face" inside declaration "font-family"'],
    ['a value in the page\'s markup', 'src/app.html', 'style="display: contents"', 'style="display: var(--shown)"', '"--shown" inside declaration "display"'],
    ['a property used through another', 'src/lib/look/tokens.css', '--archivo: "Archivo", var(--text);', '--archivo: "Archivo", var(--texts);', '"--texts" inside declaration "--archivo"'],
    ['a disabling comment', 'src/lib/screens/ToDo/BetterCard.svelte',
      '.phrase { font-family: var(--archivo);', '/* stylelint-disable */ .phrase { font-family: var(--display);', '"--display" inside declaration "font-family"'],
  ])('refuses %s', async (_, path, from, to, message) => {
    expect(await saysOf(path, from, to)).toEqual([`${unknown} ${message}.`]);
  }, 60_000);

  it('lets through a fallback, and a property only a directive of another component defines', async () => {
    expect(await saysOf('src/lib/screens/ToDo/BetterCard.svelte', '.phrase { font-family: var(--archivo);',
      '.phrase { font-family: var(--display, var(--archivo));')).toEqual([]);
    expect(readFileSync(join(web, 'src/lib/look/tokens.css'), 'utf8')).not.toContain('--ring');
    expect(await saysOf('src/lib/screens/ToDo/BetterCard.svelte', '.phrase { font-family: var(--archivo);',
      '.phrase { outline-width: var(--ring); font-family: var(--archivo);')).toEqual([]);
  }, 60_000);

  it('lets the page through as it is', async () => {
    const { results } = await stylelint.lint({ files: 'src/**/*.{css,svelte,html}', cwd: web });
    const styled = pageFiles().map((file) => file.path).filter((path) => /\.(css|svelte|html)$/.test(path));
    expect(results.map((result) => relative(web, result.source ?? '')).sort()).toEqual(styled.sort());
    expect(results.flatMap((result) => result.warnings.map((w) => `${result.source}: ${w.text}`))).toEqual([]);
  }, 120_000);
});
