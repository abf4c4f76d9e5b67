// The module hook of harness-hold.mjs: node:test resolves for the harness alone.
let harness = '';

/** Why `importer` may not have node:test. */
export const refusal = (importer) => `${importer} imports node:test: a browser test declares its tests and hooks through `
  + 'tests/web/harness.mjs, which holds them within its limits and stops what they started';

export function initialize(data) {
  harness = data.harness;
}

export async function resolve(specifier, context, next) {
  const found = await next(specifier, context);
  if (found.url === 'node:test' && context.parentURL !== harness) throw new Error(refusal(context.parentURL ?? 'the entry'));
  return found;
}
