// The server's list (tests/web/fixtures/requests.json, written from its request tables by the model
// tests), read and held to its shape, so that a list the contracts cannot read fails by name.
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

/**
 * @typedef {{ params: Record<string, string>, answer: string }} ServedRequest a method: each parameter's
 *   kind ("text", "integer?", "text|texts?", …) and what it answers ("done", "view <name>", a record's name)
 * @typedef {{ requests: Record<string, ServedRequest>, records: Record<string, unknown>, views: string[],
 *   same: Record<string, unknown> }} ServerList the list; `same`: the line of a view answered as an earlier answer's text
 */

export const listFile = resolve(dirname(fileURLToPath(import.meta.url)), '../../../tests/web/fixtures/requests.json');

/** @param {unknown} value @returns {value is Record<string, unknown>} */
const isObject = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);

/** @param {unknown} value @returns {value is ServedRequest} */
const isServed = (value) => isObject(value) && typeof value.answer === 'string' && isObject(value.params)
  && Object.values(value.params).every((kind) => typeof kind === 'string');

/** @param {unknown} list @returns {list is ServerList} */
function isServerList(list) {
  return isObject(list) && isObject(list.requests) && Object.values(list.requests).every(isServed)
    && isObject(list.records) && Array.isArray(list.views) && list.views.every((view) => typeof view === 'string')
    && isObject(list.same);
}

/** The server's list, or an error naming the file when it is not of the list's shape. */
export function serverList() {
  /** @type {unknown} */
  const list = JSON.parse(readFileSync(listFile, 'utf8'));
  if (!isServerList(list)) throw new Error(`${listFile}: not the server's list of requests, records, views and the same line`);
  return list;
}
