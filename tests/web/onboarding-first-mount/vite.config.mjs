// Builds a test-only page that draws the first-run flow's app and countries steps on their own,
// from the server's "onboarding" view, so that the browser tests can shoot them without the frame.
import { svelte, vitePreprocess } from '../../../desktop/web/node_modules/@sveltejs/vite-plugin-svelte/src/index.js';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, '../../../desktop/web');

export default {
  root: here,
  publicDir: join(web, 'static'),
  logLevel: 'warn',
  plugins: [svelte({ preprocess: vitePreprocess() })],
  build: { outDir: process.env.MOUNT_OUT ?? join(here, '../../../build/onboarding-first-page'), emptyOutDir: true, assetsInlineLimit: 0 },
};
