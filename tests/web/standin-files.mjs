// The files a test and its stand-ins share while both run: a log one side appends to and the other
// reads, or a file one side replaces and the other reads. Read as whole lines only, written whole.
import { readFileSync, renameSync, writeFileSync } from 'node:fs';

/** The text of `file`, or '' while there is no such file yet. */
function textOf(file) {
  try {
    return readFileSync(file, 'utf8');
  } catch (error) {
    if (error.code === 'ENOENT') return '';
    throw error;
  }
}

/**
 * The lines of `file` that are there whole, empty lines left out: a last line without its "\n" is
 * still being written, so it is not there yet.
 */
export function wholeLines(file) {
  const text = textOf(file);
  return text.slice(0, text.lastIndexOf('\n') + 1).split('\n').filter(Boolean);
}

/**
 * Writes `text` into `file` beside it, then renames it over: whoever reads `file` meanwhile reads
 * the old text or the new one, never part of it. Its folder sees the new name arrive.
 */
export function writeWhole(file, text) {
  const beside = `${file}.${process.pid}.part`;
  writeFileSync(beside, text);
  renameSync(beside, file);
}

/** The trimmed text of a file written whole (writeWhole), or '' while there is none. */
export function wholeText(file) {
  return textOf(file).trim();
}
