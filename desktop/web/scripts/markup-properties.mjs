// The var()s of the page's markup and scripts, which the stylesheet linter does not read, held to the
// custom properties the page defines (custom-properties.mjs).
import { definedIn, pageFiles, unknownOutsideStyles } from './custom-properties.mjs';

const files = pageFiles();
const unknown = unknownOutsideStyles(files, definedIn(files));
if (unknown.length) {
  console.error(`a var() of a custom property the page defines nowhere is dropped: define it or give a fallback:\n  ${unknown.join('\n  ')}`);
  process.exitCode = 1;
}
