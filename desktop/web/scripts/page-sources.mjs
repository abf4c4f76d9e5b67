// What the page's build reads, held to what the linter reads (eslint.config.js): every script module
// the build compiles is a file of this folder, outside the folders the linter leaves, with an ending it
// reads. A module imported from elsewhere in the checkout, or a `.tsx`, would reach the page unlinted.
import { dirname, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
/** The endings of the page's scripts, each read by the linter. */
export const endings = ['.ts', '.mts', '.cts', '.js', '.mjs', '.cjs', '.svelte'];
/** The folders the linter leaves: the packages, SvelteKit's generated files, the build and the copied assets. */
export const unread = ['node_modules/', '.svelte-kit/', 'build/', 'static/'];
// What a bundler compiles as a script, whatever its ending says.
const script = /\.(?:[cm]?[jt]sx?|svelte)$/;

/**
 * Why the build may not read the module `id` (a path, with or without a query), or null where it may: the
 * packages and SvelteKit's own files come as they are, a virtual module is no file, and data and
 * styles carry no types.
 * @param {string} id
 */
export function unlinted(id) {
  if (id.startsWith('\0') || !id.startsWith('/')) return null;
  const path = id.split('?')[0];
  if (!script.test(path)) return null;
  const inside = relative(web, path);
  if (inside.startsWith('..') || inside.startsWith('/'))
    return 'the page imports a module from outside desktop/web, where the linter does not read it: move it into the page';
  if (inside.startsWith('node_modules/') || inside.startsWith('.svelte-kit/')) return null;
  if (unread.some((folder) => inside.startsWith(folder)))
    return `the page imports a module from a folder the linter leaves (${unread.join(', ')}): move it into src/`;
  if (!endings.some((ending) => inside.endsWith(ending)))
    return `the page imports a module of an ending the linter does not read: give it one of ${endings.join(' ')}`;
  return null;
}

/** The build's plugin: every module it reads is held to unlinted(), and one that fails it fails the build. */
export function pageSources() {
  return {
    name: 'keldra-page-sources',
    enforce: /** @type {const} */ ('pre'),
    /** @param {string} _code @param {string} id @this {{ error(message: string): never }} */
    transform(_code, id) {
      const why = unlinted(id);
      if (why) this.error(why);
      return null;
    },
  };
}
