// The build's hold on what it reads (page-sources.mjs): a module from outside the page, from a folder the
// linter leaves or of an ending it does not read fails the build by name; the page's own, the packages
// and what is not a script pass.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { build, loadConfigFromFile } from 'vite';
import { afterAll, describe, expect, it } from 'vitest';
import { pageSources, unlinted, web } from './page-sources.mjs';

const outside = mkdtempSync(join(tmpdir(), 'keldra-page-sources-'));
afterAll(() => rmSync(outside, { recursive: true, force: true }));

/**
 * A build of `entry` alone with the page's hold, and its workers with the page's own worker options,
 * written nowhere. @param {string} entry
 */
const built = async (entry) => {
  const page = await loadConfigFromFile({ command: 'build', mode: 'production' }, join(web, 'vite.config.ts'), web, 'silent');
  return build({
    configFile: false, logLevel: 'silent', root: web, plugins: [pageSources()], worker: page?.config.worker,
    build: { write: false, rollupOptions: { input: entry } },
  });
};

describe('the page\'s sources', () => {
  it.each([
    ['a module outside the page', '/work/tests/plantout/outside.ts', 'from outside desktop/web'],
    ['a module beside the page in the checkout', join(web, '../shell.ts'), 'from outside desktop/web'],
    ['a module in the copied assets', join(web, 'static/loose.js'), 'a folder the linter leaves'],
    ['a module in the built page', join(web, 'build/_app/loose.js'), 'a folder the linter leaves'],
    ['a .tsx module', join(web, 'src/lib/Loose.tsx'), 'an ending the linter does not read'],
    ['a .jsx module with a query', join(web, 'src/lib/Loose.jsx?import'), 'an ending the linter does not read'],
  ])('refuses %s', (_, id, why) => {
    expect(unlinted(id)).toContain(why);
  });

  it.each([
    ['a component', join(web, 'src/lib/screens/Niche/OpeningsList.svelte')],
    ['a component\'s style', join(web, 'src/lib/screens/Niche/OpeningsList.svelte?svelte&type=style&lang.css')],
    ['a .mts module', join(web, 'src/lib/loose.mts')],
    ['a package', join(web, 'node_modules/svelte/src/index-client.js')],
    ['SvelteKit\'s generated entry', join(web, '.svelte-kit/generated/client-optimized/app.js')],
    ['a virtual module', '\0vite/preload-helper.js'],
    ['a style sheet', join(web, 'src/app.css')],
    ['a font', join(web, 'static/fonts/inter.woff2')],
  ])('lets through %s', (_, id) => {
    expect(unlinted(id)).toBeNull();
  });

  it('fails a build that imports a module from outside the page', async () => {
    const loose = join(outside, 'loose.ts');
    writeFileSync(loose, 'export const loose: number = JSON.parse(\'"not a number"\');\n');
    const entry = join(outside, 'entry.ts');
    writeFileSync(entry, `import { loose } from './loose';\nexport const shown = loose;\n`);
    await expect(built(entry)).rejects.toThrow(/from outside desktop\/web/);
  }, 120_000);

  it('fails a build whose worker imports a module from outside the page', async () => {
    const loose = join(outside, 'loose.ts');
    writeFileSync(loose, 'export const loose: number = JSON.parse(\'"not a number"\');\n');
    // The worker and the module that starts it are the page's; what the worker imports is not.
    const inside = mkdtempSync(join(web, 'src/lib/planted-worker-'));
    try {
      writeFileSync(join(inside, 'w.ts'), `import { loose } from '${loose.replace(/\.ts$/, '')}';\npostMessage(loose);\n`);
      const entry = join(inside, 'entry.ts');
      writeFileSync(entry, "export const worker = new Worker(new URL('./w.ts', import.meta.url), { type: 'module' });\n");
      await expect(built(entry)).rejects.toThrow(/from outside desktop\/web/);
    } finally {
      rmSync(inside, { recursive: true, force: true });
    }
  }, 120_000);

  it('builds the page\'s own modules', async () => {
    await expect(built(join(web, 'src/lib/look/typeScale.ts'))).resolves.toBeDefined();
  }, 120_000);
});
