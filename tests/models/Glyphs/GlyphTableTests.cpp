// A view's glyphs written from its table: the names in the table's order, each glyph's code point,
// the same as text and as a value tree.
#include "QuorvelModels/Glyphs/GlyphTable.h"

#include <gtest/gtest.h>

#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"

using namespace quorvel;

namespace GlyphTableTests {

// The table as text, written as a view writes it and through a value tree; both must agree.
std::string written(GlyphTable table) {
    JSONStream stream;
    putGlyphs(stream, table);
    JSON tree;
    glyphsToJSON(tree, table);
    EXPECT_EQ(writeJSON(tree), stream.text());
    return stream.text();
}

}  // namespace GlyphTableTests

TEST(GlyphTable, WritesEachNameWithItsCodePointInTheTablesOrder) {
    using GlyphTableTests::written;
    EXPECT_EQ(written({}), "{}");
    EXPECT_EQ(written({{"check", Ph::check}}), R"({"check":57730})");
    // Kept in the table's order, not sorted.
    EXPECT_EQ(written({{"x", Ph::x}, {"check", Ph::check}, {"appStore", Ph::appStoreLogo}}),
              R"({"x":58614,"check":57730,"appStore":59764})");
    // One glyph may go under two names.
    EXPECT_EQ(written({{"tick", Ph::check}, {"done", Ph::check}}), R"({"tick":57730,"done":57730})");
}
