#include "QuorvelCore/Base/JSON.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel;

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
        {{JSONStyle::Keys::declared, true, false}, R"({"zeta":"a\/b","alpha":1,"list":[true,null,2.5],"empty":{}})"},
        {{JSONStyle::Keys::sorted, false, true},
         "{\n  \"alpha\" : 1,\n  \"empty\" : {},\n  \"list\" : [\n    true,\n    null,\n    2.5\n  ],\n"
         "  \"zeta\" : \"a/b\"\n}"},
    };
    for (const auto& c : cases) EXPECT_EQ(writeJSON(value, c.style), c.expected);
}

TEST(JSONWriter, TextIsWrittenAsUTF8AndBadBytesAreReplaced) {
    EXPECT_EQ(writeJSON(JSON("mots-clés « x » \"q\"\n")), "\"mots-clés « x » \\\"q\\\"\\n\"");
    EXPECT_EQ(writeJSON(JSON(std::string("a\xff") + "b")), "\"a\xEF\xBF\xBD" "b\"");
}

TEST(JSONReader, MalformedInputThrowsJSONError) {
    for (std::string_view bad : {"{\"a\":", "[1e999]", "-1e400", "", "\xff"})
        EXPECT_THROW(parseJSON(bad), JSONError) << bad;
    EXPECT_EQ(parseJSON(R"({"b":1,"a":2})").begin().key(), "b");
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
