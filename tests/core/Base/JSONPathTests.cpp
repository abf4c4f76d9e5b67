/*
 * Checks two ways to read parsed JSON of uncertain shape. JSONPath::at follows array positions and
 * answers a pointer into the value, or null when a step leads nowhere; JSONPath::array answers a
 * reference to an array or throws a ParseError that carries the name it was given. array also
 * takes the pointer at answers, so a failed walk turns into a named error. Both run on the ordered
 * JSON type and on AnswerJSON::Value, then on stored store answers; the parsed value must outlive
 * the pointers and references taken from it.
 */
#include "QuorvelCore/Base/JSONPath.h"

#include <gtest/gtest.h>

#include "support/AnswerValues.h"
#include "support/Fixtures.h"

#include <limits>
#include <string>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/HTMLText.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"

namespace JSONPathTests {

using namespace quorvel;

std::string storeFile(const std::string& name) {
    return fixtures::storeFixture(name);
}

// The data of one AF_initDataCallback block of a Google Play page.
JSON playDataBlock(const std::string& page, const std::string& key) {
    // The closing quote is part of the search, so the key "ds:5" does not match a block whose key
    // is "ds:50".
    const size_t block = page.find("AF_initDataCallback({key: '" + key + "'");
    // This makes a JSON null, in which every walk answers nullptr, so a test that asks for an
    // unknown block stops at its first ASSERT_NE.
    if (block == std::string::npos)
        return nullptr;
    // The 5 is the length of "data:", which puts start on the first byte of the value.
    const size_t start = page.find("data:", block) + 5;
    // The call around the data is script with unquoted names, not JSON, so the slice has to stop
    // just before the next argument.
    const size_t end = page.find(", sideChannel: {}});", start);
    return parseJSON(std::string_view(page).substr(start, end - start));
}

TEST(JSONPathAt, Walks) {
    // The object at position 1 has a member named "0", to show that a position is not taken as a
    // member name.
    const JSON value = parseJSON(R"([[1, [null, "deep"]], {"0": "object"}, null, "text", []])");
    struct Case {
        const char* path;
        const JSON* reached;
        std::optional<JSON> expected;
    };
    // A null at the end answers nullptr just as a position that does not exist, so callers cannot
    // tell the two apart. An empty array does count as a value. Negative positions do not count
    // back from the end, and the largest uint64_t must not wrap round to a valid index.
    const Case cases[] = {
        {"none", JSONPath::at(value), value},
        {"0,0", JSONPath::at(value, 0, 0), JSON(1)},
        {"0,1,1", JSONPath::at(value, 0, 1, 1), JSON("deep")},
        {"0,1", JSONPath::at(value, 0, 1), parseJSON(R"([null, "deep"])")},
        {"4", JSONPath::at(value, 4), JSON::array()},
        {"0,1,0: null at the end", JSONPath::at(value, 0, 1, 0), std::nullopt},
        {"2: null at the end", JSONPath::at(value, 2), std::nullopt},
        {"2,0: through null", JSONPath::at(value, 2, 0), std::nullopt},
        {"1,0: through an object with a member \"0\"", JSONPath::at(value, 1, 0), std::nullopt},
        {"3,0: through a text", JSONPath::at(value, 3, 0), std::nullopt},
        {"0,0,0: through a number", JSONPath::at(value, 0, 0, 0), std::nullopt},
        {"-1", JSONPath::at(value, -1), std::nullopt},
        {"0,-1", JSONPath::at(value, 0, -1), std::nullopt},
        {"5: one past the end", JSONPath::at(value, 5), std::nullopt},
        {"4,0: into an empty array", JSONPath::at(value, 4, 0), std::nullopt},
        {"largest unsigned", JSONPath::at(value, std::numeric_limits<uint64_t>::max()), std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.expected) {
            // Fatal, since the next line dereferences the pointer.
            ASSERT_NE(c.reached, nullptr) << c.path;
            EXPECT_EQ(*c.reached, *c.expected) << c.path;
        } else {
            EXPECT_EQ(c.reached, nullptr) << c.path;
        }
    }
}

TEST(JSONPathAt, TakesPositionsAsArgumentsAndAnswersIntoTheValue) {
    const JSON value = parseJSON(R"([[10, 20], [30]])");
    // Addresses are compared, not contents: the answer has to be the element itself and not a
    // copy.
    EXPECT_EQ(JSONPath::at(value, 0, 1), &value[0][1]);
    EXPECT_EQ(JSONPath::at(value), &value);
    // Positions may differ in integer type within one call.
    EXPECT_EQ(JSONPath::at(value, size_t{1}, int16_t{0}), &value[1][0]);
    // Walks continue from an earlier answer; an absent start stays absent.
    EXPECT_EQ(JSONPath::at(JSONPath::at(value, 1), 0), &value[1][0]);
    EXPECT_EQ(JSONPath::at(JSONPath::at(value, 2), 0), nullptr);
    // The type is spelled out because a bare nullptr gives the compiler nothing to deduce it from.
    EXPECT_EQ(JSONPath::at<JSON>(nullptr), nullptr);
    // A default JSON is null, so even a walk of no steps answers nullptr, while the same walk over
    // a real value answers the value itself.
    const JSON null;
    EXPECT_EQ(JSONPath::at(null), nullptr);
}

// The readers of outside answers walk the map-based value: the same paths reach the same values.
TEST(JSONPathAt, WalksTheMapBasedValueAlike) {
    const std::string text = R"([[1, [null, "deep"]], {"b": [2], "a": 3}, null, "text", []])";
    const JSON ordered = parseJSON(text);
    const AnswerJSON::Value mapped = *AnswerJSON::parse(text);
    // Both sides become plain nlohmann::json, which sorts its members, so the object written with
    // "b" before "a" compares equal whichever order each type keeps. Two absent answers are alike;
    // one absent answer against a value is not.
    auto same = [](const JSON* a, const AnswerJSON::Value* b) {
        return a == nullptr ? b == nullptr : b != nullptr && nlohmann::json(*a) == AnswerJSON::toNlohmann(*b);
    };
    EXPECT_TRUE(same(JSONPath::at(ordered), JSONPath::at(mapped)));
    EXPECT_TRUE(same(JSONPath::at(ordered, 0, 1, 1), JSONPath::at(mapped, 0, 1, 1)));
    EXPECT_TRUE(same(JSONPath::at(ordered, 0, 1, 0), JSONPath::at(mapped, 0, 1, 0)));
    EXPECT_TRUE(same(JSONPath::at(ordered, 1, 0), JSONPath::at(mapped, 1, 0)));
    EXPECT_TRUE(same(JSONPath::at(ordered, 4, 0), JSONPath::at(mapped, 4, 0)));
    EXPECT_EQ(JSONPath::at(mapped, 0, 1, 1), &mapped[0][1][1]);
    EXPECT_EQ(JSONPath::at(mapped, -1), nullptr);
    EXPECT_EQ(JSONPath::at<AnswerJSON::Value>(nullptr, 0), nullptr);

    EXPECT_EQ(&JSONPath::array(mapped, "value"), &mapped);
    EXPECT_EQ(JSONPath::array(JSONPath::at(mapped, 0), "first").size(), 2u);
    // Caught by hand rather than with EXPECT_THROW, which would check the type but not the name
    // the error carries.
    try {
        JSONPath::array(JSONPath::at(mapped, 1), "object");
        ADD_FAILURE() << "an object was taken as an array";
    } catch (const ParseError& error) {
        EXPECT_EQ(error, ParseError::missing("object"));
    }
}

TEST(JSONPathArray, AnswersArraysAndThrowsMissingForEverythingElse) {
    const JSON root = parseJSON(R"({"results": [1, 2], "empty": [], "none": null, "object": {},
                                   "text": "[]", "number": 3})");
    EXPECT_EQ(JSONPath::array(root["results"], "results"), (std::vector<JSON>{1, 2}));
    EXPECT_TRUE(JSONPath::array(&root["empty"], "empty").empty());

    // The text "[]" looks like an array but is still a string, and a null member is refused just
    // as an absent one.
    for (const char* member : {"none", "object", "text", "number"}) {
        try {
            JSONPath::array(root[member], "results");
            ADD_FAILURE() << member << " was taken as an array";
        } catch (const ParseError& error) {
            EXPECT_EQ(error, ParseError::missing("results")) << member;
        }
    }
    EXPECT_THROW(JSONPath::array<JSON>(nullptr, "pageData"), ParseError);
    try {
        // The root is an object, so the walk answers nullptr, and array reports the name of what
        // was wanted, not the position.
        JSONPath::array(JSONPath::at(root, 0), "storefront");
        ADD_FAILURE();
    } catch (const ParseError& error) {
        EXPECT_EQ(error, ParseError::missing("storefront"));
    }
}

TEST(JSONPathStoreAnswers, GooglePlayDetailsBlock) {
    const JSON data = playDataBlock(storeFile("play-details/minecraft-en-us-2026.html"), "ds:5");
    const JSON* app = JSONPath::at(data, 1, 2);
    ASSERT_NE(app, nullptr);
    const JSON* name = JSONPath::at(*app, 0, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "Minecraft: Dream it, Build it!");
    ASSERT_NE(JSONPath::at(data, 0, 0, 0), nullptr);
    // An empty array is reached like any other value; one step further there is nothing.
    EXPECT_TRUE(JSONPath::at(data, 0, 0, 0)->empty());
    EXPECT_EQ(JSONPath::at(data, 0, 0, 0, 0), nullptr);  // past the end of an empty array
    EXPECT_EQ(JSONPath::at(data, 1, 0), nullptr);        // a null there

    // These numbers are places in the stored page's nested arrays and hold for that layout alone.
    const JSON* recentChanges = JSONPath::at(*app, 144, 1, 1);
    ASSERT_NE(recentChanges, nullptr);
    EXPECT_EQ(HTMLText::decodeEntities(recentChanges->get<std::string>()),
              "What's new in 26.32: Various bug fixes!");

    const JSON* description = JSONPath::at(*app, 72, 0, 1);
    ASSERT_NE(description, nullptr);
    // Parsing the JSON removes its own escapes but leaves HTML entities inside the strings, so the
    // text needs this second decoding.
    const std::string text = HTMLText::decodeEntities(description->get<std::string>());
    EXPECT_NE(text.find("If you're more tech-inclined"), std::string::npos);
    EXPECT_NE(text.find("*Realms & Realms Plus: Try a free"), std::string::npos);
}

TEST(JSONPathStoreAnswers, LookupResults) {
    const JSON lookup = parseJSON(storeFile("appstore-lookup/mac-slack-lookup-2018.json"));
    // A reference into lookup, not a copy, so lookup has to stay alive while results is used.
    const auto& results = JSONPath::array(lookup["results"], "results");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["trackId"], 803453959);
    EXPECT_EQ(results[0]["kind"], "mac-software");
    // The member is there but is not an array, which is refused under the name the caller passes,
    // not the member's own.
    EXPECT_THROW(JSONPath::array(lookup["resultCount"], "results"), ParseError);
}

}  // namespace JSONPathTests
