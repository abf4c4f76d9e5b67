// parse reads an answer with a forward walk over its tokens and leaves whatever the walk does not
// read itself to the read of the whole tree: for every answer it must answer what the tree read
// answers, the same page or the same error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/Base/ParseError.h"
#include "support/Fixtures.h"
#include "support/TestPaths.h"

namespace quorvel {
namespace {

using AppStoreNativeSearch::Detail::parseForward;
using AppStoreNativeSearch::Detail::parseTree;
using Outcome = std::variant<SearchPage, ParseError>;

template <typename Read>
Outcome outcome(Read&& read) {
    try {
        return read();
    } catch (const ParseError& error) {
        return error;
    }
}

// Whether the walk read the answer itself; and that parse answers what the tree read does.
bool walks(const std::string& body, std::string_view term = "chess",
           const std::optional<std::string>& storefront = "143441") {
    const Outcome tree = outcome([&] { return parseTree(body, term, storefront); });
    const Outcome chosen = outcome([&] { return AppStoreNativeSearch::parse(body, term, storefront); });
    EXPECT_EQ(chosen.index(), tree.index()) << body;
    if (chosen.index() == tree.index()) {
        if (const auto* page = std::get_if<SearchPage>(&tree)) {
            EXPECT_EQ(std::get<SearchPage>(chosen), *page) << body;
        } else {
            EXPECT_EQ(std::get<ParseError>(chosen), std::get<ParseError>(tree)) << body;
        }
    }
    const std::optional<SearchPage> walked = parseForward(body, term, storefront);
    if (walked) {
        EXPECT_TRUE(std::holds_alternative<SearchPage>(tree)) << body;
        if (const auto* page = std::get_if<SearchPage>(&tree)) {
            EXPECT_EQ(*walked, *page) << body;
        }
    }
    return walked.has_value();
}

// A small answer of two results, the first app's details and more members of the details given.
std::string answer(
    std::string_view app =
        R"({"name": "A", "subtitle": "s", "artwork": {"url": "https://is1-ssl.mzstatic.com/)"
        R"(image/{w}x{h}{c}.{f}", "width": 512}, "userRating": {"value": 4.5, "ratingCount": 10}})",
    std::string_view more = "") {
    return R"({"pageData": {"term": "chess", "bubbles": [{"name": "software", "totalCount": 2, )"
           R"("results": [{"id": "12"}, {"id": "13"}]}]}, "storePlatformData": {"native-search-lockup": )"
           R"({"meta": {"storefront": {"id": "143441"}}, "results": {"12": )" +
           std::string(app) + R"(, "13": {"name": "B", "offers": [{"price": 0, "free": true}]})" +
           std::string(more) + "}}}}";
}

TEST(AppStoreNativeSearchWalk, ReadsTheRecordedAnswersItself) {
    EXPECT_TRUE(walks(fixtures::handMade("appstore-native", "search-small.json"), "habit tracker"));
    EXPECT_TRUE(walks(fixtures::handMade("appstore-native", "search-250.json"), "photo editor"));
    EXPECT_TRUE(walks(answer()));
    EXPECT_TRUE(walks(" \n" + answer() + "\r\n\t "));
    const SearchPage page = AppStoreNativeSearch::parse(answer(), "chess", "143441");
    EXPECT_EQ(page.ids, (std::vector<std::string>{"12", "13"}));
    ASSERT_EQ(page.top.size(), 2u);
    EXPECT_EQ(page.top[0].subtitle, "s");
    EXPECT_EQ(page.faces.at("12").icon, "https://is1-ssl.mzstatic.com/image/128x128bb.png");
    EXPECT_EQ(page.faces.at("12").rating, 4.5);
    EXPECT_EQ(page.faces.at("12").ratingCount, 10);
}

TEST(AppStoreNativeSearchWalk, ValuesOfOtherTypesReadAsTheTreeReadsThem) {
    const std::string cases[] = {
        answer(
            R"({"name": 5, "subtitle": null, "artwork": [], "userRating": {"value": "4", "ratingCount": 12.0}})"),
        answer(R"({"name": "A", "userRating": {"value": 18446744073709551, "ratingCount": -3}})"),
        answer("[1, 2]"),
        answer("null"),
        answer(R"({"name": "A"})", R"(, "999": {"name": "not a result"}, "1234567890123": {}, "": 1)"),
    };
    for (const std::string& body : cases)
        EXPECT_TRUE(walks(body)) << body;
}

// Escapes in what the walk passes over are checked where they stand; the page is read as usual.
TEST(AppStoreNativeSearchWalk, EscapesInWhatItPassesOverAreChecked) {
    const std::string cases[] = {
        answer(R"({"name": "A", "description": "line\nline \"quoted\" \\ \/ \u00e9\t"})"),
        answer(R"({"name": "A"})", R"(, "notes": ["\b\f\r", {"k\u0041": "\\"}])"),
    };
    for (const std::string& body : cases)
        EXPECT_TRUE(walks(body)) << body;
    const std::string bad[] = {
        answer(R"({"name": "A", "description": "\x"})"),
        answer(R"({"name": "A", "description": "\u00g0"})"),
        answer(R"({"name": "A"})", R"(, "notes": {"a\q": 1})"),
    };
    for (const std::string& body : bad) {
        EXPECT_FALSE(walks(body)) << body;
        EXPECT_EQ(outcome([&] { return AppStoreNativeSearch::parse(body, "chess", "143441"); }).index(), 1u)
            << body;
    }
}

// The walk gives up on these and the tree read decides: the same page or the same error.
TEST(AppStoreNativeSearchWalk, LeavesWhatItDoesNotReadItselfToTheTreeRead) {
    const std::string cases[] = {
        // Repeated names the walk reads (the tree read takes the last).
        answer(R"({"name": "A", "name": "B"})"),
        answer(R"({"name": "A", "userRating": {"value": 1, "value": 2}})"),
        answer(R"({"name": "A"})", R"(, "12": {"name": "again"})"),
        R"({"pageData": {"term": "chess", "term": "go", "bubbles": []}})",
        // Escapes in names and texts it reads.
        answer(R"({"na\u006de": "A"})"),
        answer(R"({"name": "A \"quoted\""})"),
        answer(R"({"name": "A"})", R"(, "1\u0033": {"name": "escaped id"})"),
        // Numbers it is not sure of.
        answer(R"({"name": "A", "userRating": {"value": -0, "ratingCount": -0}})"),
        answer(R"({"name": "A", "userRating": {"value": 1, "ratingCount": 18446744073709551615}})"),
        answer(R"({"name": "A", "x": 123456789012345678901234567890})"),
        answer(R"({"name": "A", "x": 1e-300})"),
        // The lockup before the page data.
        R"({"storePlatformData": {}, "pageData": {"term": "chess", "bubbles": [{"name": "software", "results": []}]}})",
        // The answers the tree read refuses.
        R"({"pageData": {"term": "go", "bubbles": [{"name": "software", "results": []}]}})",
        R"({"pageData": {"term": "chess", "bubbles": [{"name": "news", "results": []}]}})",
        R"({"pageData": {"term": "chess", "bubbles": [{"name": "software", "results": [{"id": "1"}, {"id": "1"}]}]}})",
        R"({"pageData": {"term": "chess", "bubbles": [{"name": "software", "results": [{"id": 1}]}]}})",
        R"([{"pageData": {}}])",
        "",
    };
    for (const std::string& body : cases)
        EXPECT_FALSE(walks(body)) << body;
}

// The walk checks what it passes over as the tree read does, so a bad value anywhere is "not JSON".
TEST(AppStoreNativeSearchWalk, ABadValueItPassesOverIsNotJSON) {
    const std::string_view values[] = {
        "1e999",  "-1e999",  "01",         "1.",      "-",         "1.5x",          "tru",
        "nul",    "falsey",  "[1 2]",      "[1,]",    "{\"a\" 1}", "{\"a\": 1,}",   "[1}",
        "{1: 2}", R"(0"a")", R"(true"a")", R"("\q")", R"("\u12")", R"({"a\x": 1})", "\"a\" \"b\"",
    };
    for (const std::string_view value : values) {
        const std::string body = answer(R"({"name": "A"})", R"(, "offers": )" + std::string(value));
        EXPECT_FALSE(walks(body)) << body;
        EXPECT_EQ(outcome([&] { return AppStoreNativeSearch::parse(body, "chess", "143441"); }).index(), 1u)
            << body;
    }
    // Trailing bytes after the answer.
    EXPECT_FALSE(walks(answer() + " {}"));
}

// Every recorded store answer reads as the tree reads it, whatever it is an answer to.
TEST(AppStoreNativeSearchWalk, RecordedStoreAnswersReadAsTheTreeReadsThem) {
    size_t read = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(quorvel::testpaths::storeFixtures())) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        walks(bytes.str());
        ++read;
    }
    EXPECT_GT(read, 0u);
}

}  // namespace
}  // namespace quorvel
