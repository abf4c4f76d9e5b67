#include "QuorvelCore/Base/JSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "support/OutsizedJSON.h"

using namespace quorvel;
namespace outsized = quorvel::testing::outsized;

TEST(JSONWriter, Styles) {
    JSON value;
    value["zeta"] = "a/b";
    value["alpha"] = 1;
    value["list"] = JSON::array({true, nullptr, 2.5});
    value["empty"] = JSON::object();

    struct Case {
        JSONStyle style;
        const char* expected;
    };
    const Case cases[] = {
        {JSONStyle::compact(), R"({"zeta":"a/b","alpha":1,"list":[true,null,2.5],"empty":{}})"},
        {JSONStyle::sortedKeys(), R"({"alpha":1,"empty":{},"list":[true,null,2.5],"zeta":"a/b"})"},
        {{JSONStyle::Keys::declared, true, false},
         R"({"zeta":"a\/b","alpha":1,"list":[true,null,2.5],"empty":{}})"},
        {{JSONStyle::Keys::sorted, false, true},
         "{\n  \"alpha\" : 1,\n  \"empty\" : {},\n  \"list\" : [\n    true,\n    null,\n    2.5\n  ],\n"
         "  \"zeta\" : \"a/b\"\n}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writeJSON(value, c.style), c.expected);
}

TEST(JSONWriter, TextIsWrittenAsUTF8AndBadBytesAreReplaced) {
    EXPECT_EQ(writeJSON(JSON("mots-clés « x » \"q\"\n")), "\"mots-clés « x » \\\"q\\\"\\n\"");
    EXPECT_EQ(writeJSON(JSON(std::string("a\xff") + "b")),
              "\"a\xEF\xBF\xBD"
              "b\"");
}

TEST(JSONReader, MalformedInputThrowsJSONError) {
    for (std::string_view bad : {"{\"a\":", "[1e999]", "-1e400", "", "\xff"})
        EXPECT_THROW(parseJSON(bad), JSONError) << bad;
    EXPECT_EQ(parseJSON(R"({"b":1,"a":2})").begin().key(), "b");
}

// The reader builds its own tree from the parser's events: it must be the library's, member order
// and repeated names included.
TEST(JSONReader, ReadsWhatTheLibraryReads) {
    const std::string cases[] = {
        R"({"b":1,"a":2})",
        R"({"a":1,"b":[2,{"c":3}],"a":{"d":4}})",
        R"({"x":{"k":1,"k":2,"j":3},"x":[true,false,null]})",
        R"([[],{},[[{}]],{"":{"":[]}}])",
        R"({"n":[-0,12.0,1E2,18446744073709551615,-9223372036854775808,1e-400]})",
        R"("\u00e9\ud83d\ude00 «»")",
        "  [ 1 , \"two\" ]\n",
        "null",
        outsized::names(maxJSONMembers),
        outsized::arrays(maxJSONDepth),
        outsized::objects(maxJSONDepth),
    };
    for (const std::string& text : cases)
        EXPECT_EQ(parseJSON(text).dump(), JSON::parse(text).dump()) << text.substr(0, 80);
}

// Past the limits a document is refused as malformed is, before anything deep or large is built:
// copying a deep tree, or an object that grows after a deep member, recursed once per level.
TEST(JSONReader, RefusesDocumentsNestedTooDeepOrWithTooManyNames) {
    const std::string deep = outsized::arrays(100'000);
    const std::string cases[] = {
        outsized::arrays(maxJSONDepth + 1),
        outsized::objects(maxJSONDepth + 1),
        deep,
        R"({"x":)" + deep + R"(,"y":1})",
        R"({"id":)" + deep + R"(,"method":"m"})",
        R"({"a":{"b":)" + outsized::objects(100'000) + R"(},"c":[1]})",
        outsized::names(maxJSONMembers + 1),
        outsized::names(100'000),
        R"({"list":[)" + outsized::names(maxJSONMembers + 1) + "]}",
    };
    for (const std::string& text : cases)
        EXPECT_THROW(parseJSON(text), JSONError) << text.substr(0, 80);
    // A name given again counts again: the work of reading an object grows with the names it gives.
    std::string repeated = "{";
    for (size_t i = 0; i <= maxJSONMembers; ++i)
        repeated += std::string(i > 0 ? "," : "") + R"("same":1)";
    EXPECT_THROW(parseJSON(repeated + "}"), JSONError);
}

// The program's own files hold as many names as the user's data gives them, but no deeper nesting.
TEST(JSONReader, StoredDocumentsTakeAnyNumberOfNames) {
    const JSON wide = parseStoredJSON(outsized::names(20'000));
    EXPECT_EQ(wide.size(), 20'000u);
    EXPECT_EQ(wide, JSON::parse(outsized::names(20'000)));
    EXPECT_THROW(parseStoredJSON(outsized::arrays(maxJSONDepth + 1)), JSONError);
    EXPECT_THROW(parseStoredJSON("{\"a\":"), JSONError);
}

TEST(JSONHelpers, OptionalFieldsAreLeftOutAndNullReadsAsAbsent) {
    JSON object = JSON::object();
    putOptional(object, "present", std::optional<int>(3));
    putOptional(object, "absent", std::optional<int>());
    EXPECT_EQ(writeJSON(object), R"({"present":3})");
    EXPECT_EQ(getOptional<int>(parseJSON(R"({"x":null})"), "x"), std::nullopt);
    EXPECT_EQ(getOptional<int>(object, "present"), 3);
}

TEST(JSONWriter, NumbersThatAreNotFiniteAreNullUnlessTheStyleRefusesThem) {
    const JSON value = {{"share", std::nan("")}, {"far", INFINITY}};
    EXPECT_EQ(writeJSON(value), R"({"share":null,"far":null})");
    JSONStyle refusing;
    refusing.refuseNonFinite = true;
    EXPECT_THROW(writeJSON(value, refusing), JSONError);
    EXPECT_EQ(writeJSON(JSON{{"a", 1.5}}, refusing), R"({"a":1.5})");
}

TEST(JSONWriter, EveryByteIsWrittenAsTheLibraryWritesIt) {
    // Each byte alone and at every place of a longer text (the writer skips plain text in words of
    // eight), then multi-byte text good and bad, against the library.
    std::vector<std::string> texts;
    for (int c = 0; c < 0x100; ++c) {
        const std::string byte(1, static_cast<char>(c));
        texts.push_back(byte);
        for (size_t at = 0; at < 17; ++at)
            texts.push_back(std::string(at, 'a') + byte + std::string(17 - at, 'z'));
        texts.push_back("ééééé" + byte + "plain text after it");
    }
    for (const char* text : {"Économie ↑3", "\xC3", "ok\xE2\x86", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 fr",
                             "é\x01/", "twelve bytes\x7F then é and \"quoted\" \\ text\xFF"})
        texts.emplace_back(text);
    for (const std::string& text : texts) {
        const JSON value = text;
        EXPECT_EQ(writeJSON(value), value.dump(-1, ' ', false, JSON::error_handler_t::replace)) << text;
    }
}

TEST(JSONFields, WritesWhatKeyedAssignmentWrites) {
    JSON keyed = JSON::object();
    keyed["id"] = 3;
    putOptional(keyed, "absent", std::optional<std::string>());
    putOptional(keyed, "present", std::optional<std::string>("x"));
    keyed["list"] = std::vector<int>{1, 2};
    keyed["real"] = 0.1255;

    JSON reserved;
    JSON list = std::vector<int>{1, 2};
    JSONFields(reserved, 5)
        .add("id", 3)
        .optional("absent", std::optional<std::string>())
        .optional("present", std::optional<std::string>("x"))
        .add("list", std::move(list))
        .add("real", 0.1255);
    EXPECT_EQ(writeJSON(reserved), writeJSON(keyed));
    EXPECT_EQ(writeJSON(reserved), R"({"id":3,"present":"x","list":[1,2],"real":0.1255})");
    EXPECT_EQ(reserved, keyed);
}
