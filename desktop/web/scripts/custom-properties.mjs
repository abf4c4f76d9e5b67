// The custom properties the page defines, wherever it defines them: in a stylesheet, in a component's
// <style>, on an element from markup (`style:--x`, `style="--x: …"`, a component's `--x=` prop) or from
// script (`setProperty('--x', …)`). The stylesheet linter (stylelint.config.js) refuses a var() of any
// other name in a style, and markup-properties.mjs one in markup or script: a value naming an undefined
// property without a fallback is dropped by the browser, and the element keeps what it inherits (a
// heading in the text face rather than the display face, a chart's line in no colour).
import { join, relative } from 'node:path';
import { parse, parseCss } from 'svelte/compiler';
import { filesUnder } from './page-files.mjs';
import { web } from './page-sources.mjs';

const customProperty = /^--[\w-]+$/;
// A declaration of a style attribute's text, the text of an expression in it replaced.
const declared = /(?:^|;)\s*(--[\w-]+)\s*:/g;
const setFromScript = /\.setProperty\(\s*(['"`])(--[\w-]+)\1/g;
const htmlStyle = /\bstyle\s*=\s*(["'])(.*?)\1/gs;

/**
 * @param {unknown} node
 * @param {string} key
 * @returns {unknown}
 */
const field = (node, key) => (node !== null && typeof node === 'object' && key in node ? Reflect.get(node, key) : undefined);

/**
 * Calls `visit` on every object in the tree under `node`.
 * @param {unknown} node
 * @param {(node: object) => void} visit
 * @param {Set<object>} [seen]
 */
function walk(node, visit, seen = new Set()) {
  if (node === null || typeof node !== 'object' || seen.has(node)) return;
  seen.add(node);
  if (!Array.isArray(node)) visit(node);
  for (const value of Object.values(node)) walk(value, visit, seen);
}

/**
 * The names a parsed component or stylesheet defines.
 * @param {unknown} ast
 * @param {Set<string>} names
 */
function definedInTree(ast, names) {
  walk(ast, (node) => {
    const type = field(node, 'type');
    const name = field(node, 'name');
    const property = field(node, 'property');
    if (type === 'Declaration' && typeof property === 'string' && customProperty.test(property)) names.add(property);
    else if (type === 'Atrule' && name === 'property') {
      const prelude = field(node, 'prelude');
      if (typeof prelude === 'string' && customProperty.test(prelude.trim())) names.add(prelude.trim());
    } else if (type === 'StyleDirective' && typeof name === 'string' && customProperty.test(name)) names.add(name);
    else if (type === 'Attribute' && typeof name === 'string') {
      if (customProperty.test(name)) names.add(name);
      const value = field(node, 'value');
      if (name === 'style' && Array.isArray(value)) {
        const text = value.map((part) => {
          const data = field(part, 'data');
          return typeof data === 'string' ? data : '0';
        }).join('');
        for (const [, found] of text.matchAll(declared)) if (found) names.add(found);
      }
    }
  });
}

/**
 * Every custom property the files define, by name.
 * @param {{ path: string, text: string }[]} files
 * @returns {Set<string>}
 */
export function definedIn(files) {
  /** @type {Set<string>} */
  const names = new Set();
  for (const { path, text } of files) {
    if (path.endsWith('.css')) definedInTree(parseCss(text), names);
    else if (path.endsWith('.svelte')) definedInTree(parse(text, { modern: true, filename: path }), names);
    else if (path.endsWith('.html'))
      for (const [, , style] of text.matchAll(htmlStyle)) for (const [, found] of (style ?? '').matchAll(declared)) if (found) names.add(found);
    for (const [, , found] of text.matchAll(setFromScript)) if (found) names.add(found);
  }
  return names;
}

// A var() without a fallback; one whose name is built in code is not read.
const use = /var\(\s*(--[\w-]+)\s*\)/g;

/**
 * The var()s of markup and script, outside the stylesheets and components' styles (the stylesheet
 * linter's), that name a property `defined` lacks, each "path: --name".
 * @param {{ path: string, text: string }[]} files
 * @param {Set<string>} defined
 * @returns {string[]}
 */
export function unknownOutsideStyles(files, defined) {
  return files.flatMap(({ path, text }) => {
    if (path.endsWith('.css')) return [];
    let outside = text;
    if (path.endsWith('.svelte')) {
      const css = parse(text, { modern: true, filename: path }).css;
      if (css) outside = text.slice(0, css.start) + text.slice(css.end);
    }
    return [...outside.matchAll(use)].flatMap(([, name]) => (name && !defined.has(name) ? [`${path}: ${name}`] : []));
  });
}

/** The page's own files, under src/ and static/, by their paths inside desktop/web. */
export function pageFiles() {
  return [...filesUnder(join(web, 'src')), ...filesUnder(join(web, 'static'))]
    .map((file) => ({ ...file, path: relative(web, file.path) }));
}
