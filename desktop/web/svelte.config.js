import adapter from '@sveltejs/adapter-static';
import { vitePreprocess } from '@sveltejs/vite-plugin-svelte';

/** @type {import('@sveltejs/kit').Config} */
export default {
  preprocess: vitePreprocess(),
  kit: {
    // One static page: the shell serves build/ from its asset table.
    adapter: adapter({ pages: 'build', assets: 'build', strict: true }),
    // Absolute paths: the shell serves every file from the root of its own scheme.
    paths: { relative: false },
    inlineStyleThreshold: 0,
    // Every ending of a script the build may read is type-checked, as it is linted (eslint.config.js).
    typescript: {
      config: (config) => {
        /** @type {unknown} */
        const include = config.include;
        if (Array.isArray(include)) include.push(...['mts', 'cts', 'mjs', 'cjs'].map((ending) => `../src/**/*.${ending}`));
      },
    },
  },
};
