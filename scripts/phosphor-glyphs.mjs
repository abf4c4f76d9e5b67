// Writes QuorvelModels/Glyphs/Ph.h and Ph.cpp, the models' table of the icon font's glyphs, from
// the character map of the font the page carries (desktop/web/node_modules/@phosphor-icons/web, its
// regular face's style sheet). Run it after changing the font's release:
//   node scripts/phosphor-glyphs.mjs
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const css = readFileSync(join(root, 'desktop/web/node_modules/@phosphor-icons/web/src/regular/style.css'), 'utf8');
const release = JSON.parse(readFileSync(join(root, 'desktop/web/node_modules/@phosphor-icons/web/package.json'), 'utf8')).version;

// Older names the font keeps for some icons: constants equal to the icon's own case.
const shortcuts = new Map([
  ['activity', 'pulse'], ['archiveBox', 'boxArrowDown'], ['archiveTray', 'trayArrowDown'], ['caduceus', 'asclepius'],
  ['circleWavy', 'seal'], ['circleWavyCheck', 'sealCheck'], ['circleWavyQuestion', 'sealQuestion'],
  ['circleWavyWarning', 'sealWarning'], ['fileDotted', 'fileDashed'], ['fileSearch', 'fileMagnifyingGlass'],
  ['folderDotted', 'folderDashed'], ['folderNotch', 'folder'], ['folderNotchMinus', 'folderMinus'],
  ['folderNotchOpen', 'folderOpen'], ['folderNotchPlus', 'folderPlus'], ['folderSimpleDotted', 'folderSimpleDashed'],
  ['lemniscate', 'infinity'], ['textBolder', 'textB'],
]);
const keywords = new Set(['export', 'delete', 'function', 'switch', 'register', 'default', 'new', 'this', 'union', 'not', 'and', 'or']);
const camel = (name) => name.replace(/-([a-z0-9])/g, (_, c) => c.toUpperCase());
const identifier = (name) => (keywords.has(name) ? name + '_' : name);

const cases = new Map();
for (const [, name, code] of css.matchAll(/\.ph\.ph-([a-z0-9-]+):before\s*\{\s*content:\s*"\\([0-9a-f]+)"/g)) {
  const c = camel(name);
  if (!shortcuts.has(c)) cases.set(c, parseInt(code, 16));
}
// Names in ascending order of their characters' code values (capitals before small letters).
const names = [...cases.keys()].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
const hex = (n) => '0x' + n.toString(16).toUpperCase();

const header = `#pragma once
// The glyphs of the icon font the page carries (release ${release}), by the font's own names in
// lower camel case; the value of each is its code point, which is what a view sends. Written by
// scripts/phosphor-glyphs.mjs from the font's character map: do not edit by hand.
#include <cstdint>
#include <optional>
#include <span>

namespace quorvel {

enum class Ph : uint32_t {
${names.map((n) => `    ${identifier(n)} = ${hex(cases.get(n))},`).join('\n')}

    // Older names of the same glyphs: equal to the case they name, and not in allCases.
${[...shortcuts].map(([s, c]) => `    ${s} = ${identifier(c)},`).join('\n')}
};

namespace Phs {

// Every case once, in the order of the names.
std::span<const Ph> allCases();
// The case with this code point, or nothing.
std::optional<Ph> fromRawValue(uint32_t codePoint);

}  // namespace Phs

constexpr uint32_t rawValue(Ph glyph) { return static_cast<uint32_t>(glyph); }

}  // namespace quorvel
`;

const source = `// Written by scripts/phosphor-glyphs.mjs from the icon font's character map: do not edit by hand.
#include "QuorvelModels/Glyphs/Ph.h"

#include <algorithm>
#include <array>

namespace quorvel::Phs {

namespace {

constexpr std::array<Ph, ${names.length}> cases = {
${names.map((n) => `    Ph::${identifier(n)},`).join('\n')}
};

// The code points in ascending order, for the look-up by value.
constexpr std::array<uint32_t, ${names.length}> codePoints = {
${[...cases.values()].sort((a, b) => a - b).map((v) => `    ${hex(v)},`).join('\n')}
};

}  // namespace

std::span<const Ph> allCases() { return cases; }

std::optional<Ph> fromRawValue(uint32_t codePoint) {
    if (!std::binary_search(codePoints.begin(), codePoints.end(), codePoint))
        return std::nullopt;
    return static_cast<Ph>(codePoint);
}

}  // namespace quorvel::Phs
`;

writeFileSync(join(root, 'QuorvelModels/Glyphs/Ph.h'), header);
writeFileSync(join(root, 'QuorvelModels/Glyphs/Ph.cpp'), source);
console.log(`${names.length} glyphs of release ${release}`);
