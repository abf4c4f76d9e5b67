// The files the page is made of, for the checks that read them all (type-scale.mjs, custom-properties.mjs).
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

/**
 * Every file under `folder` the page is made of (its components, styles, scripts, markup and images,
 * not its unit tests), as { path, text }.
 * @param {string} folder
 * @returns {{ path: string, text: string }[]}
 */
export function filesUnder(folder) {
  if (!existsSync(folder)) return [];
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return filesUnder(path);
    return /\.(svelte|css|ts|js|mjs|cjs|html|svg)$/.test(entry.name) && !/\.test\.ts$/.test(entry.name)
      ? [{ path, text: readFileSync(path, 'utf8') }] : [];
  });
}
