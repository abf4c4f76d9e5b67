/*
 * Checks how JSON answers are read, both as a tree of values and as a tape whose elements are
 * looked up in place. The expected results come from other readers where possible: nlohmann for
 * what is accepted and what a text means, the record helpers for decoding errors, and the tree
 * itself for the tape. Lookups answer nothing when a shape differs, so they can be chained without
 * checks in between. Several tests parse one text after releasing another, because the memory is
 * reused and old content must not show through. Since nlohmann is consulted at run time, a change
 * in its behaviour moves those expectations along with it.
 */
#include "QuorvelCore/Base/AnswerJSON.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/AppStore/AppStoreWebSearch.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "support/AnswerValues.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using AnswerJSON::Value;
using testvalues::thrown;

// For texts that must parse. On failure it records the text and hands back a null value, so the
// calling test goes on with failing lookups instead of reading an empty optional.
Value read(std::string_view text) {
    std::optional<Value> value = AnswerJSON::parse(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(Value());
}

// The whole text must be one valid value: anything after it, a trailing comma or bytes that are
// not UTF-8 make the parse answer nothing. 1.8e308 lies just above the largest double, about
// 1.797e308, and is refused instead of becoming infinity.
TEST(AnswerJSONParse, AnswersNothingForWhatIsNotJSON) {
    const std::string cases[] = {
        "",
        "   ",
        "<html><body>Service Unavailable</body></html>",
        R"({"results": [)",
        R"({"a": 1,})",
        R"({'a': 1})",
        "NaN",
        R"({"a": 1} {"b": 2})",
        "[1] x",
        "\"\xFF\"",
        "\"\xC3\"",
        // Beyond a double, wherever it stands.
        "1e999",
        "-1e999",
        "1.8e308",
        R"({"results": [{"trackId": 1, "averageUserRating": 1E400}]})",
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(AnswerJSON::parse(text)) << text;
}

TEST(AnswerJSONParse, ReadsABareTopLevelValue) {
    // Kept in a variable of its own because the last case is a view into it. The view covers
    // "[1]", while the full text would be refused for its second array.
    const std::string larger = "[1][2]";
    const std::pair<std::string_view, nlohmann::json> cases[] = {
        {"42", 42},
        {"-7", -7},
        {" 3.5\n", 3.5},
        {"18446744073709551615", std::numeric_limits<uint64_t>::max()},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {R"("text")", "text"},
        {"true", true},
        // A null answer is read, not taken for a failure.
        {"null", nullptr},
        {"[]", nlohmann::json::array()},
        // Only the view's bytes are read, never what follows them.
        {std::string_view(larger).substr(0, 3), nlohmann::json::array({1})},
    };
    // Compared as nlohmann values, so one table can hold expectations of different types.
    // 18446744073709551615 fits only an unsigned 64-bit integer and must not turn into a rounded
    // double.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(AnswerJSON::toNlohmann(read(text)), expected) << text;
}

TEST(AnswerJSONParse, ReadsEveryKeyOfAHugeObjectAndTheLastOfARepeatedKey) {
    // 50,001 members are written under 50,000 names, so the size shows whether a repeated name is
    // counted once.
    constexpr int count = 50'000;
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Completes the comma left by the loop, and changes key7 from a number to a text so that the
    // later member is easy to tell from the first.
    text += R"("key7":"again"})";

    const Value value = read(text);
    ASSERT_TRUE(value.is_object());
    EXPECT_EQ(value.size(), static_cast<size_t>(count));
    EXPECT_EQ(AnswerJSON::integer(AnswerJSON::member(&value, "key0")), 0);
    EXPECT_EQ(AnswerJSON::integer(AnswerJSON::member(&value, "key49999")), 49'999);
    EXPECT_EQ(AnswerJSON::optionalText(AnswerJSON::member(&value, "key7")), "again");
    EXPECT_EQ(AnswerJSON::member(&value, "key50000"), nullptr);
}

// A lookup that does not fit gives a null pointer or an empty optional, never an exception, and
// takes a null pointer as input. That makes chains such as `member(at("absent"), "inner")` valid.
TEST(AnswerJSONLookups, AnswerNothingWhenTheShapeDiffers) {
    const Value value = read(R"({
        "object": {"inner": "deep"}, "text": "café", "empty": "", "null": null, "list": [1],
        "largest": 9223372036854775807, "smallest": -9223372036854775808,
        "beyond": 9223372036854775808, "unsignedMax": 18446744073709551615,
        "whole": 12.0, "fraction": 2.5, "digits": "12"
    })");
    auto at = [&](const char* key) { return AnswerJSON::member(&value, key); };

    EXPECT_EQ(AnswerJSON::optionalText(AnswerJSON::member(at("object"), "inner")), "deep");
    EXPECT_EQ(AnswerJSON::member(at("absent"), "inner"), nullptr);
    // A list is not searched by position, even when the name looks like an index.
    EXPECT_EQ(AnswerJSON::member(at("list"), "0"), nullptr);
    EXPECT_EQ(AnswerJSON::member(at("text"), "text"), nullptr);
    EXPECT_EQ(AnswerJSON::member(nullptr, "object"), nullptr);
    EXPECT_EQ(AnswerJSON::object(at("object")), at("object"));
    EXPECT_EQ(AnswerJSON::object(at("list")), nullptr);
    EXPECT_EQ(AnswerJSON::object(nullptr), nullptr);

    // One row holds the answers of the typed helpers for one member; nullopt means that the helper
    // must refuse it.
    struct Case {
        const char* key;
        std::optional<std::string> text;
        std::optional<double> number;
        std::optional<int64_t> integer;
        std::optional<std::string> integerText;
    };
    // The rows around 9223372036854775807 test the limit of a signed 64-bit integer. One more
    // gives no integer, but its digits stay available as text and its value as a double. A real
    // such as 12.0 is not an integer here, and the text "12" is not taken for a number.
    const Case cases[] = {
        {"text", "café", std::nullopt, std::nullopt, std::nullopt},
        {"empty", "", std::nullopt, std::nullopt, std::nullopt},
        {"digits", "12", std::nullopt, std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"list", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"absent", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"largest", std::nullopt, 9223372036854775807.0, std::numeric_limits<int64_t>::max(),
         "9223372036854775807"},
        {"smallest", std::nullopt, -9223372036854775808.0, std::numeric_limits<int64_t>::min(),
         "-9223372036854775808"},
        {"beyond", std::nullopt, 9223372036854775808.0, std::nullopt, "9223372036854775808"},
        {"unsignedMax", std::nullopt, 18446744073709551615.0, std::nullopt, "18446744073709551615"},
        {"whole", std::nullopt, 12.0, std::nullopt, std::nullopt},
        {"fraction", std::nullopt, 2.5, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const Value* found = at(c.key);
        EXPECT_EQ(AnswerJSON::optionalText(found), c.text) << c.key;
        // The pointer form and the copying form must agree on what a text is; the empty text is
        // one, so its pointer is not null.
        EXPECT_EQ(AnswerJSON::text(found) != nullptr, c.text.has_value()) << c.key;
        EXPECT_EQ(AnswerJSON::number(found), c.number) << c.key;
        EXPECT_EQ(AnswerJSON::integer(found), c.integer) << c.key;
        EXPECT_EQ(AnswerJSON::integerText(found), c.integerText) << c.key;
    }
}

// A single element of the wrong type empties the result, so a caller never works on part of a
// list. An empty result therefore does not tell a mismatch from a list that was empty or absent.
TEST(AnswerJSONLookups, ListsAreTakenWholeOrNotAtAll) {
    const Value value = read(R"({
        "objects": [{"id": 1}, {"id": 2}], "mixedObjects": [{"id": 1}, "2"],
        "texts": ["iPhone15", "iPad13"], "mixedTexts": ["a", 1], "empty": [], "object": {"0": "a"}
    })");
    auto at = [&](const char* key) { return AnswerJSON::member(&value, key); };

    const std::vector<const Value*> objects = AnswerJSON::objects(at("objects"));
    ASSERT_EQ(objects.size(), 2u);
    // The pointers lead into the tree itself, in the order of the list, so they are valid only
    // while that tree lives.
    EXPECT_EQ(objects[0], &(*at("objects"))[0]);
    EXPECT_EQ(objects[1], &(*at("objects"))[1]);
    EXPECT_EQ(AnswerJSON::texts(at("texts")), (std::vector<std::string>{"iPhone15", "iPad13"}));

    for (const char* key : {"mixedObjects", "mixedTexts", "empty", "object", "absent"}) {
        EXPECT_TRUE(AnswerJSON::objects(at(key)).empty()) << key;
        EXPECT_TRUE(AnswerJSON::texts(at(key)).empty()) << key;
    }
    EXPECT_TRUE(AnswerJSON::objects(at("texts")).empty());
    EXPECT_TRUE(AnswerJSON::texts(at("objects")).empty());
}

// A number beyond a double in a field a reader would only skip still makes the whole answer
// unreadable, with each reader's own text; the same answer with a small number is not.
TEST(AnswerJSONReaders, ANumberBeyondADoubleIsEachReadersNotJSONError) {
    // Builds a small page with the JSON inside a script element. The number goes into a member
    // named "extra", beside the parts that make the page a valid search answer.
    auto webPage = [](const std::string& number) {
        return R"(<html><script type="application/json" id="serialized-server-data">)"
               R"({"data": [{"data": {"pageMetrics": {"instructions": [{"data": {"fields": )"
               R"({"searchTerm": "notes"}}}]}, "shelves": [{"contentType": "searchResult", "items": []}], )"
               R"("extra": )" +
               number + "}}]}</script></html>";
    };
    // Each entry puts the number into the smallest answer its reader accepts, so the same two
    // numbers can be tried on all of them.
    const std::pair<const char*, std::function<void(const std::string&)>> readers[] = {
        {"lookup",
         [](const std::string& number) {
             ITunesLookup::parse(R"({"results": [{"trackId": 1, "trackName": "A", "price": )" + number +
                                 "}]}");
         }},
        {"native search",
         [](const std::string& number) {
             AppStoreNativeSearch::parse(R"({"pageData": {"term": "notes", )"
                                         R"("bubbles": [{"name": "software", "results": []}], "x": )" +
                                             number + "}}",
                                         "notes", {});
         }},
        {"web search page",
         [&](const std::string& number) { AppStoreWebSearch::page(webPage(number), "notes"); }},
        {"web search ids", [&](const std::string& number) { AppStoreWebSearch::parse(webPage(number)); }},
    };
    // The init-capture gives the inner lambda an ordinary reference, because not every compiler
    // can capture a structured binding by name.
    for (const auto& [name, reader] : readers) {
        EXPECT_EQ(thrown<ParseError>([&reader = reader] { reader("1e999"); }),
                  ParseError::malformed("not JSON"))
            << name;
        // 1e99 fits a double and the same answer is then read without an error, so the failure
        // above comes from the number alone and not from the rest of the text.
        EXPECT_EQ(thrown<ParseError>([&reader = reader] { reader("1e99"); }), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The texts where simdjson and nlohmann could part ways: each is read as nlohmann reads it.
TEST(AnswerJSONParse, ReadsTheEdgesAsNlohmannDoes) {
    // 2000 levels go past simdjson's default depth limit of 1024, so this text needs another way
    // of being read.
    const std::string deep = std::string(2000, '[') + std::string(2000, ']');
    // The numbers test sign, size and type: 100000000000000000000 is beyond 64-bit integers and
    // 1e-400 is too small for a double. The strings test lone surrogates, a surrogate written as
    // bytes, a code point above U+10FFFF, control characters and a byte order mark.
    const std::string cases[] = {
        "-0",
        "-0.0",
        "0",
        "[-0, 0.0, -0e5]",
        "100000000000000000000",
        "-9223372036854775809",
        "1e-400",
        "12.0",
        "1E2",
        R"("\u00e9\ud83d\ude00")",
        R"("\ud800")",
        R"("\udc00")",
        R"("a\u0000b")",
        R"({"a": 1, "a": 2, "b": {"a": 3}})",
        "\"\x01\"",
        "\"\x7f\"",
        "[1,]",
        "{\"a\" 1}",
        "\xEF\xBB\xBF[]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        deep,
    };
    for (const std::string& text : cases) {
        // The last argument turns nlohmann's exceptions off; a refused text then comes back as a
        // discarded value.
        const nlohmann::json reference = nlohmann::json::parse(text, nullptr, false);
        const std::optional<Value> ours = AnswerJSON::parse(text);
        // Stops at the first disagreement about acceptance, since the comparison below needs both
        // results.
        ASSERT_EQ(ours.has_value(), !reference.is_discarded()) << text;
        if (ours) {  // dump tells 12 from 12.0 and -0.0 from 0
            EXPECT_EQ(AnswerJSON::toNlohmann(*ours).dump(), reference.dump()) << text;
        }
    }
}

// Depth counts arrays and objects that are open at once, and the limit itself is still allowed. In
// `{"a": [{"b": [1]}]}` the innermost array is the fourth level and exceeds 3; with a plain 1 in
// its place the depth is 3, as a number adds no level.
TEST(AnswerJSONParse, RefusesNestingPastTheGivenDepth) {
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(AnswerJSON::parse(nested(256), 256));
    EXPECT_FALSE(AnswerJSON::parse(nested(257), 256));
    EXPECT_FALSE(AnswerJSON::parse(R"({"a": [{"b": [1]}]})", 3));
    EXPECT_TRUE(AnswerJSON::parse(R"({"a": [{"b": 1}]})", 3));
    // Past simdjson's own limit the depth is still counted.
    EXPECT_FALSE(AnswerJSON::parse(nested(3000), 2999));
    EXPECT_TRUE(AnswerJSON::parse(nested(3000), 3000));
}

TEST(AnswerJSONTree, ACopiedPartKeepsTheWholeAnswer) {
    Value part;
    {
        const Value whole = read(R"({"data": {"name": "Notes", "list": [1, "two"]}, "other": 1})");
        // `whole` is destroyed at the end of this block. The copied part must share ownership of
        // what it points into, or the lookups below would read freed memory.
        part = *AnswerJSON::member(&whole, "data");
    }
    EXPECT_EQ(AnswerJSON::optionalText(AnswerJSON::member(&part, "name")), "Notes");
    const Value copy = part;
    // The pointer belongs to the tree, not to the caller, and stays the same on repeated calls.
    const std::string* name = AnswerJSON::text(AnswerJSON::member(&copy, "name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "Notes");
    // The same text is handed out once, however often it is asked for.
    EXPECT_EQ(AnswerJSON::text(AnswerJSON::member(&copy, "name")), name);
    // The list mixes a number with a text, so it gives no texts at all, not just "two".
    EXPECT_EQ(AnswerJSON::texts(AnswerJSON::member(&part, "list")), std::vector<std::string>{});
    // Keeping the whole answer alive does not widen the part: names outside "data" are not found
    // through it.
    EXPECT_EQ(AnswerJSON::member(&part, "other"), nullptr);
}

// Four members are written under three names. Both ways of walking through them must leave out the
// first "a" and give 4 for it.
TEST(AnswerJSONTree, MembersInNameOrderKeepTheLastOfARepeatedName) {
    const Value value = read(R"({"b": 1, "a": 2, "c": 3, "a": 4})");
    EXPECT_EQ(value.size(), 3u);
    std::vector<std::pair<std::string, int64_t>> seen;
    // The -1 stands out in the comparison if a member is not an integer, without stopping the
    // walk.
    for (const auto& [name, member] : AnswerJSON::sortedMembers(&value))
        seen.emplace_back(std::string(name), AnswerJSON::integer(member).value_or(-1));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int64_t>>{{"a", 4}, {"b", 1}, {"c", 3}}));
    // A value that is not an object has no members, and the walk over it is simply empty.
    EXPECT_TRUE(AnswerJSON::sortedMembers(AnswerJSON::member(&value, "a")).empty());

    // Gathered in a map, because this walk is not asked to keep any particular order.
    std::map<std::string, int64_t> items;
    for (const auto& [name, member] : value.items())
        items[name] = AnswerJSON::integer(&member).value_or(-1);
    EXPECT_EQ(items, (std::map<std::string, int64_t>{{"a", 4}, {"b", 1}, {"c", 3}}));
    EXPECT_TRUE(AnswerJSON::member(&value, "b")->items().empty());
}

// A text counts as UTF-8 exactly when the repair leaves it unchanged. The bytes include a sequence
// cut short, an encoded surrogate, a code point that is too large and an overlong form, next to
// valid texts.
TEST(AnswerJSONText, IsUTF8AgreesWithTheRepair) {
    for (std::string_view bytes : {"", "plain", "caf\xC3\xA9", "\xC3", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                   "\xC0\xAF", "\xF0\x9F\x98\x80"})
        EXPECT_EQ(AnswerJSON::isUTF8(bytes), repairedUTF8(bytes) == bytes) << bytes;
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// More lenient than `integer`: a real without a fraction is accepted, so 12.0 gives 12 and -3e2
// gives -300. The range is uneven for reals: -9223372036854775808 is exactly a double and fits,
// while 9223372036854775808 is one more than the largest int64_t and must be refused before any
// conversion, which would be undefined.
TEST(AnswerJSONLookups, AWholeNumberIsAnIntegerOrAnIntegralRealInRange) {
    const std::pair<std::string_view, std::optional<int64_t>> cases[] = {
        {"12", 12},
        {"12.0", 12},
        {"-3e2", -300},
        {"12.5", std::nullopt},
        {"\"12\"", std::nullopt},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"-9.223372036854775808e18", std::numeric_limits<int64_t>::min()},
        {"9.223372036854775808e18", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"1e300", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const Value value = read(text);
        EXPECT_EQ(AnswerJSON::wholeNumber(&value), expected) << text;
    }
    EXPECT_EQ(AnswerJSON::wholeNumber(nullptr), std::nullopt);
}

// A parse reuses the nodes of the tree released before it: nothing of that tree may show through.
TEST(AnswerJSONTree, AParseOnTheLastOnesNodesKeepsNothingOfIt) {
    // Forty members named k0 to k39, enough for the object to be indexed. Each holds an old text
    // and an old number at a place the next parse may take over.
    std::string large = "{";
    for (int i = 0; i < 40; ++i)
        large += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\":[\"old\",{\"deep\":" + std::to_string(i) +
                 "}]";
    large += "}";
    // An indexed object, the same shape with its string copied out, and a tree nlohmann builds ("-0").
    const std::string_view earlier[] = {large, R"({"k1":["old"],"k2":null,"k3":{"deep":false}})",
                                        R"({"k1":["old"],"k2":-0,"k3":{"deep":false}})"};
    // `old` goes out of scope before the next parse, since nodes can be reused only once their
    // tree is released.
    for (std::string_view first : earlier) {
        {
            const Value old = read(first);
            ASSERT_TRUE(old.is_object()) << first;
            // Asking for the string also creates its stored copy, which is what could wrongly
            // survive into the next tree.
            EXPECT_EQ((*old.find("k1"))[0].str(), "old");
        }
        const Value next = read(R"({"k1":["new"],"k2":null,"k3":{"deep":true}})");
        ASSERT_EQ(next.size(), 3u) << first;
        // This name stood only in the large object, so finding it would mean that an old index is
        // still in use.
        EXPECT_EQ(next.find("k0"), nullptr);
        ASSERT_TRUE(next.find("k1")->is_array());
        ASSERT_EQ(next.find("k1")->size(), 1u);
        EXPECT_EQ((*next.find("k1"))[0].str(), "new");
        EXPECT_TRUE(next.find("k2")->is_null());
        // One earlier text has false in this very place, so the value must come from the new text.
        EXPECT_TRUE(AnswerJSON::member(next.find("k3"), "deep")->boolean());
        EXPECT_EQ(AnswerJSON::toNlohmann(next),
                  nlohmann::json::parse(R"({"k1":["new"],"k2":null,"k3":{"deep":true}})"));
    }
}

// What a decoding answers, or the kind and text of the DecodingError it throws.
template <typename Decode>
std::string outcome(Decode decode) {
    try {
        // The prefix keeps a decoded value apart from an error, which starts with the number of
        // its kind. Exceptions of other types pass through and fail the test.
        return "= " + decode();
    } catch (const DecodingError& error) {
        return std::to_string(static_cast<int>(error.kind())) + " " + error.what();
    }
}

// Runs each text through two decoders, the one for records and the one for answers, and compares
// results and errors alike. The texts include numbers outside the range, values of the wrong type,
// a null member, a missing member and a repeated one.
TEST(AnswerJSONRecords, DecodeAsTheRecordHelpersDoWithTheSameErrors) {
    const std::string_view texts[] = {
        "7",     "7.0",  "-3e2", "7.5", "1e19",         "18446744073709551615", "-9223372036854775808",
        "\"x\"", "true", "null", "[1]", R"({"k":"v"})", R"({"k":null})",        R"({"k":1,"k":"last"})",
        "{}",
    };
    for (std::string_view text : texts) {
        const JSON ordered = parseJSON(text);
        const Value answer = read(text);
        // Takes the two decodings as functions, so each one runs inside `outcome` and an error in
        // either becomes part of the comparison.
        auto both = [&](const char* what, auto viaOrdered, auto viaAnswer) {
            EXPECT_EQ(outcome(viaAnswer), outcome(viaOrdered)) << what << " of " << text;
        };
        both(
            "string", [&] { return decodeString(ordered); },
            [&] { return AnswerJSON::decodeString(answer); });
        both(
            "integer", [&] { return std::to_string(decodeInt64(ordered)); },
            [&] { return std::to_string(AnswerJSON::decodeInt64(answer)); });
        both(
            "boolean", [&] { return std::to_string(decodeBool(ordered)); },
            [&] { return std::to_string(AnswerJSON::decodeBool(answer)); });
        // For values that are not objects, and for an object without "k", the two helpers must
        // fail with the same kind and the same words. Where the member exists, its type name is
        // compared.
        both(
            "required member", [&] { return std::string(jsonTypeName(requiredMember(ordered, "k"))); },
            [&] { return std::string(AnswerJSON::typeName(AnswerJSON::requiredMember(answer, "k"))); });
        both(
            "optional member",
            [&] {
                const JSON* found = optionalMember(ordered, "k");
                // A dumped JSON text would stand in quotation marks, so the bare word "none"
                // cannot be mistaken for a member's value.
                return found ? found->dump() : "none";
            },
            [&] {
                const Value* found = AnswerJSON::optionalMember(answer, "k");
                return found ? AnswerJSON::toNlohmann(*found).dump() : "none";
            });
    }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

using AnswerJSON::Element;
using AnswerJSON::Tape;

// The tape read in place accepts and reads exactly what the tree does, on the texts where simdjson
// and nlohmann part ways too: "-0" stays nlohmann's integer, texts simdjson refuses are nlohmann's.
TEST(AnswerJSONTape, ReadsWhatTheTreeReads) {
    // Combines two difficulties in one text: nesting beyond simdjson's default limit and a "-0" at
    // the innermost level.
    const std::string deep = std::string(2000, '[') + "-0" + std::string(2000, ']');
    // The refused texts at the end matter as much as the others: the tape must turn down exactly
    // what the tree turns down.
    const std::string cases[] = {
        "-0",
        "-0.0",
        "0",
        "[-0, 0.0, -0e5, -0E-2]",
        R"({"a": -0, "b": [1, -0]})",
        "100000000000000000000",
        "[1, 100000000000000000000, -0]",
        "-9223372036854775809",
        "1e-400",
        "12.0",
        "1E2",
        "18446744073709551615",
        R"("\u00e9\ud83d\ude00")",
        R"({"a": 1, "a": 2, "b": {"a": 3}})",
        R"({"": [], "x": {}})",
        "null",
        "true",
        deep,
        "",
        "[1,]",
        "{\"a\" 1}",
        "1e999",
        R"({"a": 1} {"b": 2})",
        "\"\xFF\"",
    };
    for (const std::string& text : cases) {
        const std::optional<Value> tree = AnswerJSON::parse(text);
        const std::optional<Tape> tape = Tape::parse(text);
        // An answer accepted by one reader and refused by the other ends the test here, before
        // either result is used.
        ASSERT_EQ(tape.has_value(), tree.has_value()) << text;
        if (tape) {  // dump tells 12 from 12.0 and -0.0 from 0
            EXPECT_EQ(AnswerJSON::toNlohmann(tape->root()).dump(), AnswerJSON::toNlohmann(*tree).dump())
                << text;
        }
    }
}

// Every lookup of an element answers what the tree's helper answers for the same value.
TEST(AnswerJSONTape, LookupsAnswerAsTheTreesHelpers) {
    // Holds one member for each kind of value and each numeric limit, plus a repeated name. A
    // member added here is compared without further work, because the loop takes its names from
    // the text.
    const std::string text = R"({
        "object": {"inner": "deep"}, "text": "café", "empty": "", "null": null, "list": [1],
        "largest": 9223372036854775807, "smallest": -9223372036854775808,
        "beyond": 9223372036854775808, "unsignedMax": 18446744073709551615, "negativeZero": -0,
        "realZero": -0.0, "whole": 12.0, "fraction": 2.5, "digits": "12", "yes": true,
        "texts": ["iPhone15", "iPad13"], "mixedTexts": ["a", 1], "noTexts": [], "repeated": 1, "repeated": "last"
    })";
    const Value tree = read(text);
    const std::optional<Tape> tape = Tape::parse(text);
    ASSERT_TRUE(tape);
    // Elements read from the tape in place, so the tape has to outlive `root` and whatever is
    // looked up through it.
    const Element root = tape->root();
    // Serves only as a list of the names; the expected values come from the tree. The name
    // "repeated" appears once in it, and both lookups must give the last value.
    const nlohmann::json keys = nlohmann::json::parse(text);
    for (const auto& [key, ignored] : keys.items()) {
        const Value* expected = AnswerJSON::member(&tree, key);
        const Element found = root[key];
        // A member written as null does exist, so this holds for "null" too; that is how it
        // differs from an absent one.
        ASSERT_TRUE(found.exists()) << key;
        EXPECT_EQ(found.kind(), expected->kind()) << key;
        EXPECT_EQ(found.text(), AnswerJSON::optionalText(expected)) << key;
        EXPECT_EQ(found.number(), AnswerJSON::number(expected)) << key;
        EXPECT_EQ(found.integer(), AnswerJSON::integer(expected)) << key;
        EXPECT_EQ(found.integerText(), AnswerJSON::integerText(expected)) << key;
        EXPECT_EQ(found.boolean(), expected->boolean()) << key;
        // The views point into the tape, so they are copied into strings for the comparison with
        // the tree's own strings.
        const std::vector<std::string_view> texts = found.texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end()), AnswerJSON::texts(expected)) << key;
        EXPECT_EQ(found.object().exists(), AnswerJSON::object(expected) != nullptr) << key;
        EXPECT_EQ(found.count(), expected->written()) << key;
    }
    // A comparison cannot tell -0.0 from 0.0, so the sign bit is read directly. The real -0.0
    // keeps its sign, while "-0" is the integer 0 and has none.
    EXPECT_TRUE(std::signbit(*root["realZero"].number()));
    EXPECT_FALSE(std::signbit(*root["negativeZero"].number()));

    // No value, and a value of another shape, answer nothing at every step.
    for (const Element none :
         {root["absent"], root["list"]["0"], root["text"]["text"], Element()["object"]}) {
        // An absent element still answers true to `is_null`, so code that must tell a written null
        // from a missing member has to ask `exists`.
        EXPECT_FALSE(none.exists());
        EXPECT_TRUE(none.is_null());
        EXPECT_EQ(none.text(), std::nullopt);
        EXPECT_EQ(none.number(), std::nullopt);
        EXPECT_TRUE(none.members().empty());
        EXPECT_TRUE(none.elements().empty());
    }
    EXPECT_EQ(root["object"]["inner"].text(), "deep");
}

// Several names are looked up together, and the results come in the order of the names asked for,
// not of the text. "na" is the beginning of "name", so a match must also compare the length.
TEST(AnswerJSONTape, PickTakesTheLastOfARepeatedNameInOnePass) {
    const std::optional<Tape> tape =
        Tape::parse(R"({"b": 1, "name": "first", "a": 2, "name": "last", "na": 3})");
    ASSERT_TRUE(tape);
    const auto [name, a, missing, na] = tape->root().pick<"name", "a", "missing", "na">();
    EXPECT_EQ(name.text(), "last");
    EXPECT_EQ(a.integer(), 2);
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(na.integer(), 3);
    EXPECT_EQ(tape->root()["name"].text(), "last");

    std::vector<std::string> written;
    for (const Element::Member& member : tape->root().members())
        written.emplace_back(member.key);
    // The plain walk hides nothing: it gives the members as written, with both entries called
    // "name". Taking the last one is the work of the lookups.
    EXPECT_EQ(written, (std::vector<std::string>{"b", "name", "a", "name", "na"}));
    // Picking from a number does not fail; the result has its usual length and holds absent
    // elements.
    EXPECT_FALSE(tape->root()["b"].pick<"b">()[0].exists());
}

// A pick compares names word by word at their length: names of every length class, names sharing a
// length, members that differ from a name in one byte anywhere, and names longer than a word compare.
TEST(AnswerJSONTape, PickFindsNamesOfEveryLengthAndNothingThatDiffersInOneByte) {
    // The order matters, because the position of a name is also the value its member carries. The
    // lengths run from 0 over 7, twice, and 8 to 24, 25 and beyond, on both sides of where a
    // comparison by words changes its steps.
    const std::string names[] = {"",
                                 "a",
                                 "abc",
                                 "kind",
                                 "trackId",
                                 "version",
                                 "abcdefgh",
                                 "trackName",
                                 "averageUserRating",
                                 "languageCodesISO2A",
                                 "abcdefghijklmnopqrstuvwx",
                                 "abcdefghijklmnopqrstuvwxy",
                                 "a name far longer than any word compare takes"};
    std::string members, nearMisses;
    for (size_t i = 0; i < std::size(names); ++i) {
        // The true members carry their index, from 0 upwards, and the altered ones -1, so a wrong
        // match shows in the value found.
        members += (i > 0 ? "," : "") + ("\"" + names[i] + "\":" + std::to_string(i));
        for (size_t at = 0; at < names[i].size(); ++at) {
            std::string near = names[i];
            // Flips the lowest bit of one byte: "abc" gives "`bc", "acc" and "abb". The new
            // character must be legal inside a JSON string, so a name with # or ] would break the
            // text, as those turn into a quotation mark and a backslash.
            near[at] = static_cast<char>(near[at] ^ 0x01);
            nearMisses += ",\"" + near + "\":-1";
        }
    }
    // The last match wins, so altered names placed after the true ones would replace them, and
    // placed before would be replaced. Both orders are tried; `substr(1)` drops the comma the list
    // starts with.
    for (const std::string& text :
         {"{" + members + nearMisses + "}", "{" + nearMisses.substr(1) + "," + members + "}"}) {
        const std::optional<Tape> tape = Tape::parse(text);
        ASSERT_TRUE(tape) << text;
        // The names are template arguments and cannot be taken from the array at run time. Both
        // lists must be kept the same, in the same order, for the index comparison below.
        const auto found =
            tape->root()
                .pick<"", "a", "abc", "kind", "trackId", "version", "abcdefgh", "trackName",
                      "averageUserRating", "languageCodesISO2A", "abcdefghijklmnopqrstuvwx",
                      "abcdefghijklmnopqrstuvwxy", "a name far longer than any word compare takes">();
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i].integer(), static_cast<int64_t>(i)) << names[i];
    }
    // Near names of other kinds: one character too many, one too few, and a difference in case
    // only.
    const std::optional<Tape> missing = Tape::parse(R"({"kinds": 1, "kin": 2, "trackID": 3})");
    ASSERT_TRUE(missing);
    for (const Element& element : missing->root().pick<"kind", "trackId", "version">())
        EXPECT_FALSE(element.exists());
}

// A tape parsed on the buffers the last one released shows nothing of it, whichever parser wrote it.
TEST(AnswerJSONTape, AParseOnTheLastOnesBuffersKeepsNothingOfIt) {
    // The first text is plain JSON, while the second has an integer beyond 64 bits and a "-0",
    // which lead to the other parser. The new text ends in "-0" as well.
    const std::string_view earlier[] = {R"({"k1":["old", 7],"k2":{"deep":1}})",
                                        R"({"k1":["old", 100000000000000000000],"k2":-0})"};
    const std::string next = R"({"k1":["new"],"k2":-0})";
    for (std::string_view first : earlier) {
        {
            // Released at the end of the block, so its buffers are free for the parse that
            // follows.
            const std::optional<Tape> old = Tape::parse(first);
            ASSERT_TRUE(old) << first;
            // The list mixes a text with a number and so gives no texts; reading it still walks
            // over the old content before the release.
            EXPECT_EQ(old->root()["k1"].texts(), std::vector<std::string_view>{}) << first;
            (void)old->root()["k2"].integer();
        }
        const std::optional<Tape> tape = Tape::parse(next);
        ASSERT_TRUE(tape);
        // Exactly one text must come back. A length or an element left from the earlier list of
        // two would change the result.
        EXPECT_EQ(tape->root()["k1"].texts(), std::vector<std::string_view>{"new"}) << first;
        EXPECT_EQ(tape->root()["k2"].integer(), 0) << first;
        EXPECT_EQ(AnswerJSON::toNlohmann(tape->root()), nlohmann::json::parse(next)) << first;
    }
}

}  // namespace
}  // namespace quorvel
