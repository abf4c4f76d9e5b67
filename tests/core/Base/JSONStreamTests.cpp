// The streaming writer against the tree: the same calls go to a JSONStream and to a JSONTree, and
// the stream's text must be what writeJSON makes of the tree, and what the library's dump makes of it.
#include "QuorvelCore/Base/JSONStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStreamTree.h"

namespace JSONStreamTests {

using namespace quorvel;

// One document, written through either writer.
template <typename Out>
void document(Out& out, const std::vector<std::string>& texts) {
    out.beginObject(8);
    out.field("id", int64_t{-42})
        .field("big", std::numeric_limits<uint64_t>::max())
        .field("glyph", uint32_t{0xE08C});
    out.optional("absent", std::optional<std::string>()).optional("present", std::optional<double>(0.1255));
    out.key("reals");
    out.beginArray();
    for (double real : {2.5, 1e20, -0.0, 0.1, 1.0 / 3, 5e-324, 123456789.0})
        out.value(real);
    out.endArray();
    out.key("empty");
    out.beginObject();
    out.endObject();
    out.key("none");
    out.beginArray();
    out.endArray();
    out.key("rows");
    out.beginArray(texts.size());
    for (const std::string& text : texts) {
        out.beginObject(3);
        out.field("text", text).field("flag", text.size() % 2 == 0).field("nothing", nullptr);
        out.key("nested");
        out.beginArray();
        out.beginArray();
        out.value(text);
        out.endArray();
        out.beginObject();
        out.endObject();
        out.endArray();
        out.endObject();
    }
    out.endArray();
    out.key("key \"quoted\"/é");
    out.value("last");
    out.endObject();
}

TEST(JSONStream, WritesWhatTheTreeWriterAndTheLibraryWriteOfTheSameCalls) {
    std::vector<std::string> texts = {"",
                                      "plain",
                                      "Économie ↑3",
                                      "a\u00A0b\u202Fc",
                                      "tab\there\nline \"q\" \\ end",
                                      "\x01\x1F\x7F",
                                      "https://example.com/a/b",
                                      "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 fr",
                                      "bad \xff byte",
                                      "long plain text over many words of eight bytes é"};
    // Each byte at each place of texts short and long (short ones are read in words of four).
    for (int c = 0; c < 0x100; ++c)
        for (size_t size = 1; size <= 10; ++size)
            for (size_t at = 0; at < size; ++at) {
                std::string text(size, 'k');
                text[at] = static_cast<char>(c);
                texts.push_back(text);
            }
    for (int c = 0; c < 0x100; ++c)
        texts.push_back("abcdefghij" + std::string(1, static_cast<char>(c)) + "klmnopqrstu");

    JSON tree;
    JSONTree building(tree);
    document(building, texts);
    for (const bool slashes : {false, true}) {
        JSONStyle style;
        style.escapeSlashes = slashes;
        JSONStream stream(style);
        document(stream, texts);
        EXPECT_EQ(stream.text(), writeJSON(tree, style)) << "slashes escaped: " << slashes;
    }
    JSONStream stream;
    document(stream, texts);
    EXPECT_EQ(stream.text(), tree.dump(-1, ' ', false, JSON::error_handler_t::replace));

    // The tree itself written into a stream, inside other members, gives the tree writer's text.
    JSONStream carrying;
    carrying.beginArray();
    write(carrying, tree);
    carrying.value(int64_t{1});
    carrying.endArray();
    EXPECT_EQ(carrying.text(), "[" + writeJSON(tree) + ",1]");
}

TEST(JSONStream, ValuesAtTheTopAndNumbersThatAreNotFinite) {
    JSONStream text;
    text.value("alone");
    EXPECT_EQ(text.take(), "\"alone\"");

    JSONStream lenient;
    lenient.beginArray();
    lenient.value(std::nan(""));
    lenient.value(std::numeric_limits<double>::infinity());
    lenient.endArray();
    EXPECT_EQ(lenient.text(), "[null,null]");

    JSONStyle refusing;
    refusing.refuseNonFinite = true;
    JSONStream strict(refusing);
    strict.beginArray();
    EXPECT_THROW(strict.value(-std::numeric_limits<double>::infinity()), JSONError);
}

}  // namespace JSONStreamTests
