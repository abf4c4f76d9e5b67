/*
 * Turns a glyph table into a JSON value through the shared writer.
 */
#include "QuorvelModels/Glyphs/GlyphTable.h"

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

void glyphsToJSON(JSON& json, GlyphTable glyphs) {
    JSONTree out(json);
    putGlyphs(out, glyphs);
}

}  // namespace quorvel
