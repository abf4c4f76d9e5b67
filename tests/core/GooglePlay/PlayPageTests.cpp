/*
 * Checks the reading of Play's HTML pages, from raw bytes to the values taken out of them. Made-up
 * pages pin down the edge cases: finding a keyed data block between its markers, telling an error
 * page from a missing or malformed block, and repairing invalid UTF-8. Recorded pages show the
 * steps joined up: text() prepares the body, dataBlock() cuts out and parses one block, and the
 * parsed value is searched by path or for a details link. The page title is read separately,
 * without any block.
 */
#include <gtest/gtest.h>

#include <string>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/JSONPath.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/GooglePlay/PlayPage.h"
#include "support/AnswerValues.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::thrown;

// `data` goes in verbatim, with no escaping or check, so a caller can build a block with broken or
// empty JSON, or with marker text inside a string.
std::string block(const std::string& key, const std::string& data) {
    return "<script>AF_initDataCallback({key: '" + key + "', hash: '1', data:" + data +
           ", sideChannel: {}});</script>";
}

std::string stringAt(const AnswerJSON::Value& value, std::initializer_list<int> path) {
    const AnswerJSON::Value* at = &value;
    for (int position : path)
        at = JSONPath::at(at, position);
    return at != nullptr && at->is_string() ? at->get<std::string>() : "<none>";
}

TEST(PlayPageBlock, KeyMatchesOnlyItsOwnBlockWhateverTheOrder) {
    const std::string forty = block("ds:40", "[40]");
    const std::string four = block("ds:4", "[4]");
    // "ds:4" is a prefix of "ds:40", so the match has to include the quote that closes the key.
    // Both orders are tried because a prefix match would go wrong just when the longer key comes
    // first.
    EXPECT_EQ(PlayPage::dataBlock("ds:4", forty + four), testvalues::answerText("[4]"));
    EXPECT_EQ(PlayPage::dataBlock("ds:4", four + forty), testvalues::answerText("[4]"));
    EXPECT_EQ(PlayPage::dataBlock("ds:40", four + forty), testvalues::answerText("[40]"));
}

// The markers are found wherever they fall, past decoys that share their first and last bytes.
TEST(PlayPageBlock, FindsTheMarkersAtEveryOffset) {
    // These are near misses of each marker: a longer key, a key with another last character, and a
    // closing text that ends in "</scrip>" instead of "</script>".
    const std::string decoys =
        "AF_initDataCallback({key: 'ds:40'AF_initDataCallback({key: 'ds:X' ,>, sideChannel: {}});</scrip>";
    // `padding` shifts the opening marker and also lengthens the data, while `tail` changes how
    // far the closing marker lies from the end of the page.
    for (size_t padding = 0; padding < 40; ++padding) {
        for (size_t tail = 0; tail < 20; ++tail) {
            // The data holds a false closing text inside its own string, so the cut has to run on
            // to the real "</script>".
            const std::string data = "[\"" + std::string(padding, ',') + "\", sideChannel: {}});</scrip>\"]";
            const std::string page =
                std::string(padding, ',') + decoys + block("ds:4", data) + std::string(tail, '>');
            const std::optional<std::string_view> found = PlayPage::blockText("ds:4", page);
            ASSERT_TRUE(found) << padding << " " << tail;
            EXPECT_EQ(*found, data) << padding << " " << tail;
            // Drops the tail and one character more: with a tail of 3, the last four ">" go, and
            // the fourth belongs to "</script>". The block then has no end and must not be found.
            const std::string cut = page.substr(0, page.size() - tail - 1);  // the closing ">" lost
            EXPECT_FALSE(PlayPage::blockText("ds:4", cut)) << padding << " " << tail;
        }
    }
}

TEST(PlayPageBlock, AcceptsAnyTopLevelValue) {
    EXPECT_EQ(PlayPage::dataBlock("ds:1", block("ds:1", "\"text\"")), testvalues::answer("text"));
    EXPECT_EQ(PlayPage::dataBlock("ds:1", block("ds:1", "12")), testvalues::answer(12));
    EXPECT_EQ(PlayPage::dataBlock("ds:1", block("ds:1", "{\"a\":[1]}")),
              testvalues::answerText("{\"a\":[1]}"));
}

TEST(PlayPageBlock, Failures) {
    struct Case {
        std::string what;
        std::string page;
        ParseError expected;
    };
    const std::string serverPage = "<title>Error 503 (Service Unavailable)!!1</title>";
    // The order of the checks shows in these cases. A 5xx status counts just when the block can't
    // be cut out, as with a key that has no data after it; a 404 is reported as a missing block.
    // Once a block is found, bad JSON is malformed even if an error page follows. The 5,000 nested
    // arrays are balanced, yet refused for their depth.
    const Case cases[] = {
        {"5xx error page", serverPage, ParseError::serverError(503)},
        {"4xx error page", "<title>Error 404 (Not Found)!!1</title>", ParseError::missing("ds:4")},
        {"plain page", "<html><body>nothing</body></html>", ParseError::missing("ds:4")},
        {"only a longer key", block("ds:40", "[1]"), ParseError::missing("ds:4")},
        {"no data", "AF_initDataCallback({key: 'ds:4', hash: '1'}); Error 500 (",
         ParseError::serverError(500)},
        {"no closing text", "AF_initDataCallback({key: 'ds:4', data:[1]});</script>",
         ParseError::missing("ds:4")},
        {"not JSON", block("ds:4", "[1, oops]"), ParseError::malformed("not JSON")},
        {"empty data", block("ds:4", ""), ParseError::malformed("not JSON")},
        {"block present on an error page", block("ds:4", "[1,") + serverPage,
         ParseError::malformed("not JSON")},
        {"nested far too deep", block("ds:4", std::string(5000, '[') + std::string(5000, ']')),
         ParseError::malformed("not JSON")},
    };
    for (const Case& c : cases) {
        auto error = thrown<ParseError>([&] { PlayPage::dataBlock("ds:4", c.page); });
        // An ASSERT, because the next line dereferences `error`, which is empty if nothing was
        // thrown.
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(*error, c.expected) << c.what << ": " << error->what();
    }
}

TEST(PlayPageBlock, BracketsInsideTextsDoNotCountAsNesting) {
    // The JSON string holds 5,000 brackets and one escaped quote, hence the 5,001 characters
    // below. A depth check that took the escaped quote for the end of the string would misread
    // what follows.
    const std::string deepText = "[\"" + std::string(5000, '[') + "\\\"\"]";
    EXPECT_EQ(PlayPage::dataBlock("ds:4", block("ds:4", deepText))[0].get<std::string>().size(), 5001u);
}

// One object of 60,000 keys: each key costs a linear search in an insertion-ordered value, which
// took seconds; the block's value is map-based.
TEST(PlayPageBlock, ReadsAnObjectOfManyKeys) {
    std::string members;
    for (int i = 0; i < 60000; ++i)
        members += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i);
    const AnswerJSON::Value value = PlayPage::dataBlock("ds:5", block("ds:5", "[{" + members + "}]"));
    const AnswerJSON::Value* object = AnswerJSON::object(JSONPath::at(value, 0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->size(), 60000u);
    EXPECT_EQ(AnswerJSON::integer(AnswerJSON::member(object, "k59999")), 59999);
}

// The recorded pages of every kind a Play reader cuts blocks from.
TEST(PlayPageBlock, ReadsTheBlocksOfRecordedPages) {
    const std::string panda = fixtures::storeFixture("play-search/panda-en-us-2026.html");
    const AnswerJSON::Value search = PlayPage::dataBlock("ds:4", PlayPage::text(panda));
    EXPECT_EQ(JSONPath::at(search, 0, 1)->size(), 2u);
    EXPECT_EQ(stringAt(search, {0, 1, 1, 3, 1, 0, 0}), "search_results_cluster_apps_range_1_20");
    // The search starts at one element of the block, not at its root, so a link elsewhere in the
    // block can't supply the answer.
    EXPECT_EQ(PlayPage::firstDetailsPackage(JSONPath::at(search, 0, 1, 0, 23)), "com.pandaexpress.app");

    const std::string minecraft = fixtures::storeFixture("play-details/minecraft-en-us-2026.html");
    const AnswerJSON::Value details = PlayPage::dataBlock("ds:5", PlayPage::text(minecraft));
    EXPECT_EQ(stringAt(details, {1, 2, 0, 0}), "Minecraft: Dream it, Build it!");
    EXPECT_EQ(PlayPage::firstDetailsPackage(&details), "com.mojang.minecraftpe");
    // The page also holds "ds:10", "ds:11" and "ds:12"; "ds:1" is its own block.
    EXPECT_EQ(stringAt(PlayPage::dataBlock("ds:1", minecraft), {0, 0, 0, 0, 0, 0}), "Library & devices");

    const std::string translate = fixtures::storeFixture("play-details/google-translate-en-us-2026.html");
    EXPECT_EQ(stringAt(PlayPage::dataBlock("ds:5", translate), {1, 2, 0, 0}), "Google Translate");

    const std::string mojang = fixtures::storeFixture("play-developer/mojang-developer-name-2026.html");
    const AnswerJSON::Value developer = PlayPage::dataBlock("ds:3", PlayPage::text(mojang));
    EXPECT_EQ(stringAt(developer, {0, 1, 0, 3, 1, 0, 0}), "search_results_cluster_apps_range_0_3");
    EXPECT_EQ(PlayPage::firstDetailsPackage(&developer), "com.mojang.minecraftpe");

    const std::string google =
        PlayPage::text(fixtures::storeFixture("play-developer/google-dev-numeric-2026.html"));
    const AnswerJSON::Value showcase = PlayPage::dataBlock("ds:3", google);
    EXPECT_EQ(PlayPage::firstDetailsPackage(&showcase), "com.google.android.apps.messaging");
    // The showcase's header block keeps its data in objects, which are not searched for links.
    const AnswerJSON::Value header = PlayPage::dataBlock("ds:5", google);
    EXPECT_TRUE(JSONPath::at(header, 1, 0)->is_object());
    EXPECT_EQ(PlayPage::firstDetailsPackage(&header), std::nullopt);
}

TEST(PlayPageText, ReplacesEachInvalidSequenceWithOneReplacementCharacter) {
    struct Case {
        std::string body;
        std::string text;
    };
    // A sequence that starts correctly but is cut short gives one U+FFFD, as E6 97 does. Where the
    // second byte can't follow the first, each byte is an error of its own: ED A0 80 gives three.
    // Some literals are split because a hex escape takes in every hex digit after it, so "\xFFb"
    // would be read as one escape. The text with a NUL needs its length of 3, or it would end
    // after "a".
    const Case cases[] = {
        {"plain é 日本 😀", "plain é 日本 😀"},
        {"a\xFF"
         "b",
         "a\uFFFD"
         "b"},
        {"a\xC3", "a\uFFFD"},  // cut short at the end
        {"\xE6\x97"
         "x",
         "\uFFFD"
         "x"},                                             // a three-byte sequence missing its last byte
        {"\xC0\xAF", "\uFFFD\uFFFD"},                      // overlong forms are two errors
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        // Long runs on either side of bad bytes, and sequences across eight-byte boundaries.
        {"0123456789abcdef\xFF"
         "0123456789abcdef",
         "0123456789abcdef\uFFFD"
         "0123456789abcdef"},
        {"abcdefg\xC3\xA9hijklm\xE2\x82"
         "z01234567\xF0\x9F\x98\x80",
         "abcdefg\u00E9hijklm\uFFFD"
         "z01234567\U0001F600"},
        {"01234567\x80\x80\x80\x80\x80\x80\x80\x80",
         "01234567\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayPage::text(c.body), c.text) << c.body;
}

// What reading a block gives: the block's JSON, or the error's text.
template <typename Read>
std::string blockOutcome(Read read) {
    // Turns a value or a ParseError into text, so that two readings can be compared whichever way
    // they end. JSON never starts with "error: ", so a failure can't equal a value. Other
    // exceptions pass through and fail the test.
    try {
        return AnswerJSON::toNlohmann(read()).dump();
    } catch (const ParseError& error) {
        return std::string("error: ") + error.what();
    }
}

TEST(PlayPageText, AReadingChecksThePageOnceAndAnswersAsTheRepairedPageDoes) {
    const struct {
        const char* what;
        std::string body;
        int reads;  // the first on the body itself
    } cases[] = {
        {"valid", "<title>t</title>" + block("ds:5", "[\"\u00e9\"]"), 1},
        {"bad byte outside the block", "<title>a\xFF</title>" + block("ds:5", "[\"x\"]"), 1},
        {"bad byte inside the block", block("ds:5", "[\"a\xFF\"]"), 2},
        {"bad byte in a block that stays malformed", block("ds:5", "[\xFF"), 2},
        {"bad byte and no block", "<p>\xFF</p>", 1},
        {"valid without a block", "<p>x</p>", 1},
    };
    for (const auto& c : cases) {
        int reads = 0;
        bool firstOnBody = false;
        const std::string ours = blockOutcome([&] {
            return PlayPage::readText("ds:5", c.body,
                                      [&](std::string_view page, std::optional<std::string_view> found) {
                                          // Compares addresses, not contents: a repaired copy lies
                                          // in a buffer of its own. The post-increment limits the
                                          // check to the first call.
                                          if (reads++ == 0)
                                              firstOnBody = page.data() == c.body.data();
                                          return PlayPage::dataBlock("ds:5", page, found);
                                      });
        });
        EXPECT_EQ(ours, blockOutcome([&] { return PlayPage::dataBlock("ds:5", PlayPage::text(c.body)); }))
            << c.what;
        EXPECT_EQ(reads, c.reads) << c.what;
        // A valid body is read once, in place. With a bad byte outside the block, or no block at
        // all, the single read gets another buffer than the body. With a bad byte inside the
        // block, the body itself is read first and a second read follows.
        EXPECT_EQ(firstOnBody, AnswerJSON::isUTF8(c.body) || c.reads == 2) << c.what;
    }
}

TEST(PlayPageServerError, ReadsTheFirstFiveHundredStatus) {
    EXPECT_EQ(PlayPage::serverError("<b>502.</b> Error 502 (Server Error)!!1"), 502);
    // The 404 is passed over and the search goes on to 503, the first 5xx; the later 500 is not
    // reached. The cases below show that the number needs three digits, a space and an opening
    // bracket after it.
    EXPECT_EQ(PlayPage::serverError("Error 404 (Not Found) Error 503 (x) Error 500 ("), 503);
    EXPECT_EQ(PlayPage::serverError("Error 503(Service)"), std::nullopt);
    EXPECT_EQ(PlayPage::serverError("Error 5a3 ("), std::nullopt);
    EXPECT_EQ(PlayPage::serverError("Error 50"), std::nullopt);
    EXPECT_EQ(PlayPage::serverError(""), std::nullopt);
}

TEST(PlayPageDetailsPackage, SearchesTextsAndArraysDepthFirst) {
    struct Case {
        std::string json;
        std::optional<std::string> package;
    };
    // Depth first means that a link deep inside the first element wins over one in a later
    // element, as "org.c" does in the second case. The package name ends at "&". Objects are not
    // entered, not even inside an array, and an invalid name such as "bad..name" gives nothing.
    const Case cases[] = {
        {R"(["x", ["/store/apps/details?id=com.a.b&hl=en"], "details?id=org.c"])", "com.a.b"},
        {R"([[[], [null, 3, ["details?id=org.c"]]], "details?id=com.a.b"])", "org.c"},
        {R"("https://play.google.com/store/apps/details?id=com.x_y.z1")", "com.x_y.z1"},
        {R"("details?id=bad..name")", std::nullopt},
        // Only the first link of a text is tried; a later element still counts.
        {R"(["details?id=nodots details?id=com.a.b", "details?id=com.c.d"])", "com.c.d"},
        {R"({"link": "details?id=com.a.b"})", std::nullopt},
        {R"([{"link": "details?id=com.a.b"}, 1, true, null])", std::nullopt},
        {R"("no link here")", std::nullopt},
        {"[]", std::nullopt},
    };
    for (const Case& c : cases) {
        const AnswerJSON::Value value = testvalues::answerText(c.json);
        EXPECT_EQ(PlayPage::firstDetailsPackage(&value), c.package) << c.json;
    }
    EXPECT_EQ(PlayPage::firstDetailsPackage(nullptr), std::nullopt);
}

TEST(PlayPageDetailsPackage, WalksDeepArraysWithoutRecursion) {
    // A recursive walk would need a stack frame for each of the 100,000 levels. The value is
    // parsed directly from text because dataBlock() already refuses 5,000 levels.
    constexpr size_t depth = 100000;
    const AnswerJSON::Value value = testvalues::answerText(
        std::string(depth, '[') + "\"details?id=com.deep.app\"" + std::string(depth, ']'));
    EXPECT_EQ(PlayPage::firstDetailsPackage(&value), "com.deep.app");
}

TEST(PlayPagePackage, Names) {
    // A name needs at least two parts joined by dots, none of them empty, made of ASCII letters,
    // digits and underscores. The first part must begin with a letter, but a later one may begin
    // with a digit, as in "com.1x".
    const std::pair<std::string, bool> cases[] = {
        {"com.example.app", true}, {"com.1x", true},   {"a.b", true},
        {"Com_x.Y_2", true},       {"com", false},     {"1com.x", false},
        {"com..x", false},         {"com.x.", false},  {".com.x", false},
        {"com.x-y", false},        {"com.é", false},   {"", false},
        {"_a.b", false},           {"com.x y", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PlayPage::isPackage(text), expected) << text;
}

TEST(PlayPageTitle, Matches) {
    struct Case {
        std::string title;
        std::string term;
        bool matches;
    };
    // The whole term has to match, so "photo editor pro" is not "photo editor". Case, accents,
    // full-width forms and repeated spaces make no difference. The store's own words may stand
    // before or after the term, but only in known wordings and with a proper separator:
    // "foto-Apps" without spaces fails.
    const Case cases[] = {
        {"Photo Editor - Apps on Google Play", "photo  editor", true},
        {"Apps on Google Play \u2013 \u00C9diteur photo", "editeur photo", true},
        {"photo editor pro - Apps on Google Play", "photo editor", false},
        {"foto, Google Play", "foto", true},
        {"panda - Android Apps on Google Play", "panda", true},
        {"where am i - Android Apps on Google Play", "Where am I", true},
        {"foto editor \u2014 Apps on Google Play", "foto editor", true},
        {"  Foto  ", "foto", true},
        {"\uFF26\uFF4F\uFF54\uFF4F - Apps on Google Play", "foto", true},  // full-width letters
        {"foto, Apps, Google Play", "foto", false},
        {"foto, Apps on Play", "foto", false},
        {"foto-Apps on Google Play", "foto", false},
        {"photo editer - Apps on Google Play", "photo editor", false},
        {"Google Play", "foto", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayPage::titleMatches(c.title, c.term), c.matches) << c.title << " / " << c.term;
}

TEST(PlayPageTitle, SearchedTerm) {
    struct Case {
        std::string page;
        std::optional<std::string> term;
    };
    const Case cases[] = {
        {"<title>foto editor \u2014 Apps on Google Play</title>", "foto editor"},
        {"<title>Google Play</title>", "Google Play"},
        {"<title>foo - bar \u2013 Apps</title>", "foo - bar"},
        {"<title>a \u2014 b - c</title>", "a \u2014 b"},
        {"<title id=\"t\">Tom &amp; Jerry - Apps on Google Play</title>", "Tom & Jerry"},
        {"<title> spaced  - x</title>", " spaced "},
        {"<html>no title</html>", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayPage::searchedTerm(c.page), c.term) << c.page;
    EXPECT_EQ(PlayPage::searchedTerm(fixtures::storeFixture("play-search/where-am-i-en-us-2026.html")),
              "where am i");
}

}  // namespace
}  // namespace quorvel
