#pragma once
// A view's glyphs as the page reads them: one object of code points under the names the page draws
// them by. Each view gives its table of names and glyphs, in the order they are written, and this one
// writer writes it, as text or as a value tree.
#include <initializer_list>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel {

struct NamedGlyph {
    const char* name;
    Ph glyph;
};
using GlyphTable = std::initializer_list<NamedGlyph>;

// Through a JSONStream or a JSONTree.
template <typename Out>
void putGlyphs(Out& out, GlyphTable glyphs) {
    out.beginObject(glyphs.size());
    for (const NamedGlyph& entry : glyphs)
        out.field(entry.name, rawValue(entry.glyph));
    out.endObject();
}

// As a value tree: `json` becomes the object.
void glyphsToJSON(JSON& json, GlyphTable glyphs);

}  // namespace quorvel
