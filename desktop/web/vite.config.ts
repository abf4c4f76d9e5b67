import { sveltekit } from '@sveltejs/kit/vite';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  plugins: [sveltekit()],
  build: { assetsInlineLimit: 0 },
  // The check scripts' tests run apart, without this plugin (scripts/vitest.config.mjs).
  test: { include: ['src/**/*.test.ts'], environment: 'node' },
});
