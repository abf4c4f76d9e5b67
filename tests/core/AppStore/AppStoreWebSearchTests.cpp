/*
 * Checks the three calls that deal with App Store web search: building the page request, reading a
 * page into a SearchPage, and listing the ids of a shelf. Page bodies come from saved fixtures or
 * from small JSON texts that pageWith and pageWithData wrap into a page. Several tests hand the
 * same body to both readers, because they differ: page checks the echoed search term and drops
 * unusable and repeated ids, while parse keeps one slot for each item. Failures are compared as
 * ParseError values through pageError and listError. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreWebSearch.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "support/AppStorePages.h"
#include "support/DamagedCopies.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace AppStoreWebSearchTests {

using testvalues::thrown;
using IDs = std::vector<std::optional<std::string>>;

std::string fixture(const std::string& name) {
    return fixtures::handMade("appstore-web", name);
}

// The script text is passed on as it is and need not be valid JSON; the malformed cases below
// depend on that.
std::string pageWith(std::string_view script) {
    return testing::appStorePageWith(script);
}

// A page whose data[0].data object holds the given members besides a search term "notes".
std::string pageWithData(std::string_view members) {
    // The comma is added only when there are members, so pageWithData("") is still valid JSON and
    // reaches the missing shelves error instead of "not JSON". The search term is written in so
    // that the page reader gets past its term check.
    return pageWith(
        R"({"data": [{"data": {"pageMetrics": {"instructions": [{"data": {"fields": {"searchTerm": )"
        R"("notes"}}}]})" +
        std::string(members.empty() ? "" : ", ") + std::string(members) + "}}]}");
}

// Gives the ParseError that the page reader throws, or nullopt when it answers. The default term
// equals the one pageWithData writes, so an error then comes from the structure of the page and
// not from a term mismatch.
std::optional<ParseError> pageError(const std::string& body, std::string_view term = "notes") {
    return thrown<ParseError>([&] { AppStoreWebSearch::page(body, term); });
}

// Takes no term, because parse is given only the body and has nothing to compare an echoed term
// with.
std::optional<ParseError> listError(const std::string& body) {
    return thrown<ParseError>([&] { AppStoreWebSearch::parse(body); });
}

TEST(AppStoreWebSearchRequest, AsksTheCountryAndDevicePageWithTheDesktopBrowserAgent) {
    // The country is given in capitals and must arrive in the path as "fr"; the space must become
    // %20.
    std::optional<HTTPRequest> request = AppStoreWebSearch::request("notes app", "FR", Store::mac);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, "https://apps.apple.com/fr/mac/search?term=notes%20app");
    EXPECT_EQ(request->method, "GET");
    EXPECT_FALSE(request->body);
    // The whole map is compared, so an extra header fails the test just as a changed one does.
    const std::map<std::string, std::string> headers = {
        {"User-Agent",
         "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 "
         "Safari/605.1.15"},
    };
    EXPECT_EQ(request->headers, headers);
}

TEST(AppStoreWebSearchRequest, DeviceSegmentsAndEncodedTerms) {
    // Google Play has no page of its own here and falls back to the iphone segment. The last two
    // terms hold characters with a meaning in a query: a bare & or # would end the term early, and
    // a bare + can be read as a space.
    const std::tuple<std::string, Store, std::string> cases[] = {
        {"notes", Store::appStore, "https://apps.apple.com/us/iphone/search?term=notes"},
        {"notes", Store::iPad, "https://apps.apple.com/us/ipad/search?term=notes"},
        {"notes", Store::mac, "https://apps.apple.com/us/mac/search?term=notes"},
        {"notes", Store::googlePlay, "https://apps.apple.com/us/iphone/search?term=notes"},
        {"a&b=c#d+e", Store::appStore, "https://apps.apple.com/us/iphone/search?term=a%26b%3Dc%23d%2Be"},
        {"c++ ide", Store::mac, "https://apps.apple.com/us/mac/search?term=c%2B%2B%20ide"},
    };
    for (const auto& [term, device, url] : cases) {
        std::optional<HTTPRequest> request = AppStoreWebSearch::request(term, "us", device);
        // Stops the test before an empty optional is dereferenced on the next line.
        ASSERT_TRUE(request) << term;
        EXPECT_EQ(request->url, url);
    }
}

TEST(AppStoreWebSearchRequest, CountryThatIsNotTwoLettersBuildsNoRequest) {
    // The country becomes a path segment, so "../us" or "u/" would change the path. A length check
    // alone is not enough: "1s", "u/" and "u%" have two characters, and "é" is two bytes in UTF-8.
    for (std::string_view bad : {"", "u", "usa", "../us", "u/", "1s", "é", "u%"})
        EXPECT_FALSE(AppStoreWebSearch::request("notes", bad, Store::mac)) << bad;
}

TEST(AppStoreWebSearchPage, TakesTheFirst15DistinctIdsOfTheResultShelf) {
    SearchPage page = AppStoreWebSearch::page(fixture("search-mac-notes.html"), "notes");
    // The shelf has 18 items. Leaving out the one without a usable id and the second 123456789
    // gives 16, and the limit of 15 then cuts off the last, 1655500021.
    const std::vector<std::string> ids = {"1444383602", "123456789",  "987000001",  "1602110034",
                                          "1188000020", "1530000003", "1488800011", "1610200300",
                                          "1555000014", "1499900015", "1577000016", "1466600017",
                                          "1622200018", "1433300019", "1644400020"};
    EXPECT_EQ(page.ids, ids);
    // The total equals the number of ids kept, not the 18 items on the shelf.
    EXPECT_EQ(page.totalCount, 15);
    EXPECT_EQ(page.termEcho, "notes");
    EXPECT_EQ(page.spellCorrection, std::nullopt);
    EXPECT_EQ(page.storefront, std::nullopt);
    EXPECT_TRUE(page.faces.empty());
    // The indexing below goes up to top[14], so a shorter list has to stop the test here.
    ASSERT_EQ(page.top.size(), 15u);
    EXPECT_EQ(page.top[0], (SearchEntry{"1444383602", "Inkwell Notes", "Write, sketch and organise"}));
    EXPECT_EQ(page.top[1],
              (SearchEntry{"123456789", "Margin Pad", "Plain text notes"}));    // written as a number
    EXPECT_EQ(page.top[2], (SearchEntry{"987000001", "", "Notes for teams"}));  // no title
    // A missing title reads as empty text, while the third field keeps its absence as nullopt.
    EXPECT_EQ(page.top[3], (SearchEntry{"1602110034", "Ledger Jot", std::nullopt}));
    EXPECT_EQ(page.top[14].name, "Index Cards");
}

TEST(AppStoreWebSearchParse, ListsEveryItemOfTheResultShelfInPlace) {
    // Repeated ids stay, and an item without a usable id leaves nullopt in its slot, so an index
    // here is the item's position on the shelf. The page reader's list has lost those positions.
    const IDs ids = {"1444383602", "123456789",  "123456789",  std::nullopt, "987000001",  "1602110034",
                     "1188000020", "1530000003", "1488800011", "1610200300", "1555000014", "1499900015",
                     "1577000016", "1466600017", "1622200018", "1433300019", "1644400020", "1655500021"};
    EXPECT_EQ(AppStoreWebSearch::parse(fixture("search-mac-notes.html")), ids);
}

TEST(AppStoreWebSearch, APageWithoutAResultShelf) {
    const std::string body = fixture("search-no-results-shelf.html");
    // The asked term differs from the page's echo in case and in the number of spaces, and still
    // counts as the same search.
    SearchPage page = AppStoreWebSearch::page(body, "café noir");
    SearchPage expected;
    // No result shelf means an answer with a count of zero, not an error. The echo is kept as the
    // page spells it, capitals and double space included; everything else stays at its default.
    expected.totalCount = 0;
    expected.termEcho = "Café  Noir";
    EXPECT_EQ(page, expected);
    // The cross-check reads the first shelf instead; a text in the shelf list is not a shelf.
    EXPECT_EQ(AppStoreWebSearch::parse(body), (IDs{"1511000001", std::nullopt, "1511000002"}));
}

TEST(AppStoreWebSearchPage, SearchTermIsTheFirstInstructionThatNamesOne) {
    auto withInstructions = [](std::string_view list) {
        // The empty shelf list is valid, so only the instructions decide whether the page reader
        // throws.
        return pageWith(R"({"data": [{"data": {"shelves": [], "pageMetrics": {"instructions": )" +
                        std::string(list) + "}}}]}");
    };
    std::string body = withInstructions(
        R"([{"data": {"fields": {"searchTerm": 7}}}, {"data": {}}, {"data": {"fields": {"searchTerm": "Notes"}}},)"
        R"( {"data": {"fields": {"searchTerm": "other"}}}])");
    // The first instruction has a number as its term and the second has no fields; both are passed
    // over. "Notes" is taken next, and the later "other" is not looked at.
    EXPECT_EQ(AppStoreWebSearch::page(body, "notes").termEcho, "Notes");
    // Part of the term is no match. The error carries the asked term first and the page's echo
    // second.
    EXPECT_EQ(pageError(body, "note"), ParseError::termMismatch("note", "Notes"));
    // A list with anything but objects in it is no list of instructions.
    EXPECT_EQ(pageError(withInstructions(R"([{"data": {"fields": {"searchTerm": "notes"}}}, 1])")),
              ParseError::missing("pageMetrics.searchTerm"));
    EXPECT_EQ(pageError(withInstructions("{}")), ParseError::missing("pageMetrics.searchTerm"));
}

TEST(AppStoreWebSearch, IdsAreTextOrWholeNumbersOfDigits) {
    // Besides ids of the wrong form, the list holds a lockup that is text, an item with its id
    // outside a lockup, and an item that is no object. 18446744073709551615 is the largest
    // unsigned 64-bit number, beyond the signed range.
    std::string body = pageWithData(
        R"("shelves": [{"contentType": "searchResult", "items": [{"lockup": {"adamId": 42}},)"
        R"( {"lockup": {"adamId": "0042"}}, {"lockup": {"adamId": 4.5}}, {"lockup": {"adamId": -3}},)"
        R"( {"lockup": {"adamId": "12ab"}}, {"lockup": {"adamId": "../../x"}}, {"lockup": {"adamId": ""}},)"
        R"( {"lockup": {"adamId": 18446744073709551615}}, {"lockup": "1"}, {"adamId": "5"}, "6"]}])");
    // Eleven items give eleven slots, nine of them nullopt. The text "0042" keeps its zeros and is
    // therefore a different id from 42.
    EXPECT_EQ(AppStoreWebSearch::parse(body),
              (IDs{"42", "0042", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                   std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(AppStoreWebSearch::page(body, "notes").ids, (std::vector<std::string>{"42", "0042"}));
}

TEST(AppStoreWebSearch, UnreadablePagesThrowTheirFixedTexts) {
    const std::string notes = fixture("search-mac-notes.html");
    // Without its closing tag the script counts as not found, so this body must give the missing
    // error and not "not JSON".
    const std::string cut = notes.substr(0, notes.find("</script>"));
    // Errors both readers share.
    const std::pair<std::string, ParseError> common[] = {
        {"<html><body>nothing here</body></html>", ParseError::missing("serialized-server-data")},
        {cut, ParseError::missing("serialized-server-data")},
        {R"(<script type="application/json">{}</script>)", ParseError::missing("serialized-server-data")},
        {pageWith("{\"data\": [}"), ParseError::malformed("not JSON")},
        {pageWith(""), ParseError::malformed("not JSON")},
        {pageWith("[1e999]"), ParseError::malformed("not JSON")},
        {pageWith("[]"), ParseError::missing("serialized-server-data")},
        {pageWith("\"data\""), ParseError::missing("serialized-server-data")},
        {pageWith("{}"), ParseError::missing("data")},
        {pageWith(R"({"data": {}})"), ParseError::missing("data")},
        {pageWith(R"({"data": []})"), ParseError::missing("data[0]")},
        {pageWith(R"({"data": [[]]})"), ParseError::missing("data[0]")},
        {pageWith(R"({"data": [{}]})"), ParseError::missing("data[0].data")},
        {pageWith(R"({"data": [{"data": []}]})"), ParseError::missing("data[0].data")},
    };
    // The cases go inward from the script to its JSON, the top-level object, data, data[0] and
    // data[0].data, and the error names the first step that fails. 1e999 fits the JSON grammar but
    // overflows a double, and is refused as not JSON. The message shows 120 characters because one
    // body is a large part of a fixture.
    for (const auto& [body, error] : common) {
        EXPECT_EQ(pageError(body), error) << body.substr(0, 120);
        EXPECT_EQ(listError(body), error) << body.substr(0, 120);
    }

    // This object lacks both the term and the shelves. The error names the term, which shows that
    // the page reader checks it before it looks at shelves.
    EXPECT_EQ(pageError(pageWith(R"({"data": [{"data": {}}]})")),
              ParseError::missing("pageMetrics.searchTerm"));
    // Shelf errors differ between the readers; nothing in place of the page reader's error means it
    // answers the empty page, having found no result shelf.
    const std::tuple<std::string, std::optional<ParseError>, ParseError> shelves[] = {
        {pageWithData(""), ParseError::missing("data[0].data.shelves"),
         ParseError::missing("data[0].data.shelves")},
        {pageWithData(R"("shelves": {})"), ParseError::missing("data[0].data.shelves"),
         ParseError::missing("data[0].data.shelves")},
        {pageWithData(R"("shelves": [1, "x"])"), std::nullopt,
         ParseError::missing("data[0].data.shelves[0]")},
        {pageWithData(R"("shelves": [{"contentType": "searchResult", "items": {}}])"),
         ParseError::missing("searchResult.items"), ParseError::missing("data[0].data.shelves[0].items")},
        {pageWithData(R"("shelves": [{"contentType": "editorial"}])"), std::nullopt,
         ParseError::missing("data[0].data.shelves[0].items")},
    };
    // The page reader wants a shelf of type searchResult and treats a list without one as no
    // results. The list reader falls back to the first shelf, so [1, "x"] is an empty answer for
    // one and an error at shelves[0] for the other.
    for (const auto& [body, forPage, forList] : shelves) {
        EXPECT_EQ(pageError(body), forPage) << body;
        // pageError returning nullopt shows only that nothing was thrown; the count shows that the
        // answer is empty as well.
        if (!forPage) {
            EXPECT_EQ(AppStoreWebSearch::page(body, "notes").totalCount, 0) << body;
        }
        EXPECT_EQ(listError(body), forList) << body;
    }
}

TEST(AppStoreWebSearch, ScriptBytesThatAreNotUTF8AreReadAsReplacementCharacters) {
    // The byte E9 followed by a space is no UTF-8 sequence. It must turn into one U+FFFD without
    // losing the rest of the script. The text is an ordinary literal because a raw one would not
    // turn \xE9 into a byte.
    std::string body = pageWithData(
        "\"shelves\": [{\"contentType\": \"searchResult\", \"items\": [{\"lockup\": {\"adamId\": \"77\", "
        "\"title\": \"Caf\xE9 Log\"}}]}]");
    EXPECT_EQ(AppStoreWebSearch::page(body, "notes").top,
              (std::vector<SearchEntry>{{"77", "Caf\uFFFD Log", std::nullopt}}));
}

// Truncated and damaged pages: either an answer or a ParseError, never anything else.
TEST(AppStoreWebSearch, DamagedPagesOnlyEverThrowParseError) {
    const std::string body = fixture("search-mac-notes.html");
    // Each reader has its own try block, so an error from page does not keep parse from running.
    // Anything other than a ParseError leaves the lambda and fails EXPECT_NO_THROW.
    auto survives = [](const std::string& damaged) {
        try {
            AppStoreWebSearch::page(damaged, "notes");
        } catch (const ParseError&) {
        }
        try {
            AppStoreWebSearch::parse(damaged);
        } catch (const ParseError&) {
        }
    };
    testing::forEachDamagedCopy(body, 31, 300, 11, [&](const std::string& damaged, const std::string& how) {
        EXPECT_NO_THROW(survives(damaged)) << how;
    });
    // 100,000 open brackets test the nesting depth. A parser that recursed once per bracket
    // without a limit could exhaust the stack, which no catch block can handle.
    EXPECT_NO_THROW(survives(pageWith(std::string(100000, '['))));
}

}  // namespace AppStoreWebSearchTests
}  // namespace quorvel
