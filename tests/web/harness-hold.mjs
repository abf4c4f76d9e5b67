// Loaded into every browser test file's process before the file (runner.mjs, `--import`): node:test
// reaches a test only through the harness (harness.mjs), which declares each test and hook within its
// limits and stops what a test started. Held where modules resolve, so that no spelling of an import
// gets past it: static or dynamic, under any name, through a helper that passes it on, or required.
import Module, { register } from 'node:module';
import { refusal } from './harness-hold-hooks.mjs';

register('./harness-hold-hooks.mjs', import.meta.url, { data: { harness: new URL('./harness.mjs', import.meta.url).href } });

// require() and process.getBuiltinModule() do not pass the module hooks; the harness requires nothing.
const load = Module._load;
Module._load = function loadHeld(request, parent, ...rest) {
  if (request === 'node:test') throw new Error(refusal(parent?.filename ?? 'a script'));
  return load.call(this, request, parent, ...rest);
};
const builtin = process.getBuiltinModule;
if (builtin) {
  process.getBuiltinModule = (id) => {
    if (id === 'node:test' || id === 'test') throw new Error(refusal('process.getBuiltinModule'));
    return builtin(id);
  };
}
