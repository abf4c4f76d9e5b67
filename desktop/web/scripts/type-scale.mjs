// The type scale: text is drawn at the sizes src/lib/look/tokens.css names (--type-…), so a size
// written raw in a component, or a size token tokens.css does not define, fails the check. A size
// worked out in code ("{size}px"), a relative one (em, %) and a calc over tokens stay allowed. So
// that no size gets past in another form, a number inside the braces ("{13}px") is refused, and so
// is a size through any other custom property, but a factor of tokens.css (a plain number, as
// --ordinal) and one the component's markup sets from code (style:--size="{size}px").
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const src = join(web, 'src');
const tokensFile = join(src, 'lib/look/tokens.css');

const files = (folder) => readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
  const path = join(folder, entry.name);
  if (entry.isDirectory()) return files(path);
  return /\.(svelte|css|ts|html)$/.test(entry.name) ? [path] : [];
});

const tokens = readFileSync(tokensFile, 'utf8');
const defined = new Set([...tokens.matchAll(/(--type-[\w-]+)\s*:/g)].map((m) => m[1]));
/** The factors of tokens.css: custom properties whose value is a plain number. */
const factors = new Set([...tokens.matchAll(/(--[\w-]+)\s*:\s*-?\d*\.?\d+\s*;/g)].map((m) => m[1]));

/**
 * The custom properties a file's markup sets from code only (style:--name="{expression}…" with no
 * number in the braces), and never in its styles: a size through one is worked out in code.
 */
function setFromCode(text) {
  const markup = new Set([...text.matchAll(/style:(--[\w-]+)\s*=\s*("[^"]*"|'[^']*'|\{[^}]*\})/g)]
    .filter((m) => m[2].includes('{') && !numberInBraces(m[2])).map((m) => m[1]));
  for (const [, name] of text.matchAll(/(?<![\w-])(--[\w-]+)\s*:/g)) markup.delete(name);
  for (const [, name, value] of text.matchAll(/style:(--[\w-]+)\s*=\s*("[^"]*"|'[^']*'|\{[^}]*\})/g))
    if (!value.includes('{') || numberInBraces(value)) markup.delete(name);
  return markup;
}

/** Whether an expression in braces holds a number: a size written in code is still a raw size. */
function numberInBraces(value) {
  return [...value.matchAll(/\{([^}]*)\}/g)].some((m) => /(?<![\w$.])\.?\d/.test(m[1]));
}
const absolute = /\d(px|pt|pc|rem|cm|mm|in|q|vw|vh|vmin|vmax)\b|^\s*\d+(\.\d+)?\s*$/i;
const keyword = /^\s*(xx-small|x-small|small|medium|large|x-large|xx-large|xxx-large|smaller|larger)\s*$/i;

/** What is wrong with a size value, or null: the value with its tokens and code taken out. */
function refusal(value, fromCode) {
  for (const [, name] of value.matchAll(/var\(\s*(--[\w-]+)/g)) {
    if (name.startsWith('--type-')) {
      if (!defined.has(name)) return `${name} is not a size of tokens.css`;
    } else if (!factors.has(name) && !fromCode.has(name)) {
      return `a size through ${name}: use a --type-… token of tokens.css`;
    }
  }
  if (numberInBraces(value)) return 'a number in code: use a --type-… token of tokens.css';
  if (value.includes('{')) return null; // worked out in code
  const bare = value.replace(/var\([^)]*\)/g, '');
  if (absolute.test(bare) || keyword.test(bare)) return 'a raw size: use a --type-… token of tokens.css';
  return null;
}

const refused = [];
for (const file of files(src)) {
  if (file === tokensFile) continue;
  const text = readFileSync(file, 'utf8');
  const lineOf = (index) => text.slice(0, index).split('\n').length;
  const fromCode = setFromCode(text);
  const found = [
    // a declaration, in a style block or an inline style
    ...[...text.matchAll(/(?<![\w-])font-size\s*:\s*([^;}"'\n]+)/g)].map((m) => [m.index, m[1]]),
    // Svelte's style directive
    ...[...text.matchAll(/style:font-size\s*=\s*("[^"]*"|'[^']*'|\{[^}]*\})/g)].map((m) => [m.index, m[1].replace(/^["']|["']$/g, '')]),
    // the shorthand, when it gives a size
    ...[...text.matchAll(/(?<![\w-])font\s*:\s*([^;}"'\n]+)/g)].filter((m) => !/^\s*inherit\b/.test(m[1])).map((m) => [m.index, m[1]]),
    // a size set from script
    ...[...text.matchAll(/\.fontSize\s*=\s*(['"`][^'"`]*['"`])/g)].map((m) => [m.index, m[1].slice(1, -1)]),
  ];
  for (const [index, value] of found) {
    const why = refusal(value.trim(), fromCode);
    if (why) refused.push(`${relative(web, file)}:${lineOf(index)}: font-size ${value.trim()}: ${why}`);
  }
}
if (refused.length) {
  console.error(`type scale:\n${refused.join('\n')}`);
  process.exitCode = 1; // not exit(): a long list written to a pipe would be cut short
}
