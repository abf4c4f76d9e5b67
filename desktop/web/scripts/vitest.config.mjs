// The check scripts' own tests, run after the page's (package.json's "test"), without SvelteKit's
// plugin: it writes .svelte-kit/ anew as a run starts, and the linter's test reads the page's types
// through the tsconfig there, which a rewrite in the middle of a lint has been seen to empty.
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  root: resolve(dirname(fileURLToPath(import.meta.url)), '..'),
  test: { include: ['scripts/**/*.test.mjs'], environment: 'node' },
});
