// The views the real server answers over a seeded folder (fixtures/views, written by the program
// tests from quorvel-server), as the stand-ins' base views: a stand-in lays what its tests need on
// top, and every key it does not write is the server's own.
import { readFileSync } from 'node:fs';

const folder = new URL('./fixtures/views/', import.meta.url);

const texts = new Map();

/** A fresh copy of the server's view. */
export function fixtureView(name) {
  if (!texts.has(name)) texts.set(name, readFileSync(new URL(`${name}.json`, folder), 'utf8'));
  return JSON.parse(texts.get(name));
}

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const whole = Symbol('whole');

/** `value` laid over the server's as it is, not merged: a map keyed by ids, or a state's own object. */
export const replaced = (value) => Object.defineProperty({ ...value }, whole, { value: true });

/**
 * `base` with `patch` laid over it: objects merge key by key; lists, texts, numbers and objects made
 * with `replaced` are replaced; a key the patch sets to undefined is left out.
 */
export function over(base, patch) {
  if (!isObject(base) || !isObject(patch) || patch[whole]) return patch;
  const merged = { ...base };
  for (const [key, value] of Object.entries(patch)) {
    if (value === undefined) delete merged[key];
    else merged[key] = over(base[key], value);
  }
  return merged;
}

/** The server's view of that name with `patch` laid over it. */
export const onFixture = (name, patch) => over(fixtureView(name), patch);

/** Each of `views` (by name, null while not shown) laid over the server's view of that name. */
export const onFixtures = (views) =>
  Object.fromEntries(Object.entries(views).map(([name, view]) => [name, view == null ? view : onFixture(name, view)]));
