import { sveltekit } from '@sveltejs/kit/vite';
import { defineConfig } from 'vitest/config';
import { pageSources } from './scripts/page-sources.mjs';

export default defineConfig({
  // Every module the build reads is one the linter reads (scripts/page-sources.mjs), a worker's too:
  // a worker's modules are bundled apart, by the worker's plugins alone.
  plugins: [pageSources(), sveltekit()],
  worker: { plugins: () => [pageSources()] },
  build: { assetsInlineLimit: 0 },
  test: { include: ['src/**/*.test.ts', 'scripts/**/*.test.mjs'], environment: 'node' },
});
