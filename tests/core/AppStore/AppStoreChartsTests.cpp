/*
 * Checks the chart feeds of the App Store from the request to the parsed reading, and the
 * categories taken from lookup answers. Requests are compared by their full address, and readings
 * are parsed from recorded files, hand-made files or JSON text put together by feed(), element()
 * and images(). These three nest: image members go into an element, and elements go into a feed,
 * which lets a test change one detail and keep the rest valid. Failures are compared as ParseError
 * values, so both the kind of error and the field it names count.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreCharts.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using AppStoreCharts::Entry;
using AppStoreCharts::Reading;
using testvalues::thrown;

// The request test compares its headers with this text, so it has to match the User-Agent that is
// sent character for character.
const std::string safari =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 "
    "Safari/605.1.15";

std::string handMade(const std::string& name) {
    return fixtures::handMade("appstore-charts", name);
}

// A feed whose "entry" member is the given JSON text.
std::string feed(const std::string& entry) {
    // The text goes in unquoted, so a caller can pass an object, an array or a bare null, and even
    // break the JSON on purpose.
    return R"({"feed":{"title":{"label":"Top"},"entry":)" + entry + "}}";
}

// One feed entry with an id and, when given, more members.
std::string element(const std::string& id, const std::string& more = "") {
    // The outer brace stays open here so that more members can follow. element("1") gives
    // {"id":{"attributes":{"im:id":"1"}}}. The id is put between quotes without escaping, so it
    // must not contain quotes or backslashes.
    std::string text = R"({"id":{"attributes":{"im:id":")" + id + R"("}})";
    if (!more.empty())
        text += "," + more;
    return text + "}";
}

// Builds an "im:image" member from pairs of address and height. The address is quoted here but the
// height is written as given, so "\"53\"" makes a JSON string and "53" a JSON number; the parser
// treats the two differently.
std::string images(const std::vector<std::pair<std::string, std::string>>& labelAndHeight) {
    std::string text = R"("im:image":[)";
    for (size_t i = 0; i < labelAndHeight.size(); ++i) {
        if (i > 0)
            text += ",";
        text += R"({"label":")" + labelAndHeight[i].first + R"(","attributes":{"height":)" +
                labelAndHeight[i].second + "}}";
    }
    return text + "]";
}

// Parses a feed with one entry made of the given members and returns the artwork of that entry. If
// the entry is missing, the check fails and the empty result keeps the code from reading past the
// end of the list.
std::optional<std::string> artworkOf(const std::string& members) {
    Reading reading = AppStoreCharts::parse(feed(element("1", members)));
    EXPECT_EQ(reading.entries.size(), 1u);
    return reading.entries.empty() ? std::nullopt : reading.entries[0].artwork;
}

// Gives the ParseError of a feed that must not parse. The reading itself is dropped, because only
// the error is compared.
std::optional<ParseError> feedError(const std::string& body) {
    return thrown<ParseError>([&] { AppStoreCharts::parse(body); });
}

// Ties the three names of each kind together: the stored value, which is also its JSON form, and
// the feed names for iPhone and iPad. Stores without a feed give nullopt, not an empty name.
TEST(ChartKind, StoredValuesAndFeedNames) {
    struct Case {
        ChartKind kind;
        const char* stored;
        const char* iPhone;
        const char* iPad;
    };
    const Case cases[] = {
        {ChartKind::topFree, "free", "topfreeapplications", "topfreeipadapplications"},
        {ChartKind::topPaid, "paid", "toppaidapplications", "toppaidipadapplications"},
        {ChartKind::topGrossing, "grossing", "topgrossingapplications", "topgrossingipadapplications"},
    };
    // Gathers the kinds of the table so that they can be compared with allChartKinds below. A kind
    // added there without a row here fails the test, and so does a changed order.
    std::vector<ChartKind> listed;
    for (const Case& c : cases) {
        listed.push_back(c.kind);
        EXPECT_EQ(storedValue(c.kind), c.stored);
        EXPECT_EQ(parseChartKind(c.stored), c.kind);
        EXPECT_EQ(AppStoreCharts::feedName(c.kind, Store::appStore), c.iPhone);
        EXPECT_EQ(AppStoreCharts::feedName(c.kind, Store::iPad), c.iPad);
        EXPECT_EQ(AppStoreCharts::feedName(c.kind, Store::mac), std::nullopt);
        EXPECT_EQ(AppStoreCharts::feedName(c.kind, Store::googlePlay), std::nullopt);
        EXPECT_EQ(writeJSON(JSON(c.kind)), std::string("\"") + c.stored + "\"");
        EXPECT_EQ(JSON(c.stored).get<ChartKind>(), c.kind);
    }
    EXPECT_EQ(listed, std::vector<ChartKind>(allChartKinds.begin(), allChartKinds.end()));
    // Stored values match exactly: other case, a trailing blank or a mere beginning such as
    // "gross" is refused.
    for (const char* other : {"", "Free", "topFree", "free ", "gross"})
        EXPECT_EQ(parseChartKind(other), std::nullopt) << other;
    // Decoding from JSON is stricter than parseChartKind: an unknown text throws where the
    // function returns nullopt. A value of another JSON type throws as well.
    EXPECT_THROW(JSON("topFree").get<ChartKind>(), DecodingError);
    EXPECT_THROW(JSON(1).get<ChartKind>(), DecodingError);
}

TEST(AppStoreCharts, OnlyTheIPhoneAndIPadStoresPublishCharts) {
    EXPECT_TRUE(AppStoreCharts::publishes(Store::appStore));
    EXPECT_TRUE(AppStoreCharts::publishes(Store::iPad));
    EXPECT_FALSE(AppStoreCharts::publishes(Store::mac));
    EXPECT_FALSE(AppStoreCharts::publishes(Store::googlePlay));
    // The flag changes only the first chart, paid or free; topGrossing comes second either way.
    // The arrays are compared in order.
    EXPECT_EQ(AppStoreCharts::charts(true), (std::array{ChartKind::topPaid, ChartKind::topGrossing}));
    EXPECT_EQ(AppStoreCharts::charts(false), (std::array{ChartKind::topFree, ChartKind::topGrossing}));
}

TEST(AppStoreCharts, RequestOfTheFrenchIPadTopFreeGamesChart) {
    // The country is given in capitals and has to appear as "fr" in the path.
    std::optional<HTTPRequest> request = AppStoreCharts::request(ChartKind::topFree, 6014, "FR", Store::iPad);
    // Stops the test here if there is no request, since the lines below dereference it.
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url,
              "https://itunes.apple.com/fr/rss/topfreeipadapplications/limit=200/genre=6014/json");
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->body, std::nullopt);
    // The whole map is compared, so a further header would fail too.
    EXPECT_EQ(request->headers, (std::map<std::string, std::string>{{"User-Agent", safari}}));
    EXPECT_EQ(request->host(), "itunes.apple.com");
    // The key is longer than the bare host, which keeps it distinct from a key made of the host
    // alone.
    EXPECT_EQ(AppStoreCharts::circuitKey(), "itunes.apple.com/charts");
}

// Varies kind, genre, country and store together. "De" and "JP" show that capitals are lowered
// wherever they stand, and the limit of 200 is the same in each address.
TEST(AppStoreCharts, RequestPathsOfEachChartAndStore) {
    struct Case {
        ChartKind kind;
        int64_t genre;
        const char* country;
        Store store;
        const char* url;
    };
    const Case cases[] = {
        {ChartKind::topGrossing, 6014, "us", Store::appStore,
         "https://itunes.apple.com/us/rss/topgrossingapplications/limit=200/genre=6014/json"},
        {ChartKind::topPaid, 6017, "De", Store::appStore,
         "https://itunes.apple.com/de/rss/toppaidapplications/limit=200/genre=6017/json"},
        {ChartKind::topFree, 6005, "hk", Store::appStore,
         "https://itunes.apple.com/hk/rss/topfreeapplications/limit=200/genre=6005/json"},
        {ChartKind::topGrossing, 7001, "JP", Store::iPad,
         "https://itunes.apple.com/jp/rss/topgrossingipadapplications/limit=200/genre=7001/json"},
        {ChartKind::topPaid, 6014, "gb", Store::iPad,
         "https://itunes.apple.com/gb/rss/toppaidipadapplications/limit=200/genre=6014/json"},
    };
    for (const Case& c : cases) {
        std::optional<HTTPRequest> request = AppStoreCharts::request(c.kind, c.genre, c.country, c.store);
        ASSERT_TRUE(request) << c.url;
        EXPECT_EQ(request->url, c.url);
    }
}

// The country becomes a path segment, so anything but two ASCII letters gives no request at all
// instead of an escaped or shortened one.
TEST(AppStoreCharts, NoRequestForStoresWithoutChartsOrCountriesThatWouldReshapeThePath) {
    for (Store store : {Store::mac, Store::googlePlay})
        EXPECT_EQ(AppStoreCharts::request(ChartKind::topFree, 6014, "us", store), std::nullopt);
    // Length alone is not enough of a check: "..", "u/", "f%" and "1a" have two characters, and
    // "é" takes two bytes in UTF-8.
    for (const char* country : {"", "u", "usa", "u s", "u/", "..", "f%", "é", "1a"})
        EXPECT_EQ(AppStoreCharts::request(ChartKind::topFree, 6014, country, Store::appStore), std::nullopt)
            << country;
}

TEST(AppStoreCharts, ReadsTheRecordedHongKongFeeds) {
    // Both were asked with limit=1, so the feed writes its one entry as a bare object.
    Reading free =
        AppStoreCharts::parse(fixtures::storeFixture("appstore-charts/hk-topfree-limit1-2018.json"));
    ASSERT_EQ(free.entries.size(), 1u);
    // The order of an Entry is id, name, artwork, position and developer. The artwork address ends
    // in 128x128bb.png, the size asked for in place of the one the feed names.
    EXPECT_EQ(free.entries[0], (Entry{"310633997", "WhatsApp Messenger",
                                      "http://is1.mzstatic.com/image/thumb/Purple118/v4/05/94/1f/"
                                      "05941f4c-dca0-37e6-eb21-598f901b176e/"
                                      "AppIcon-1x_U007emarketing-0-85-220-0-3.png/128x128bb.png",
                                      1, "WhatsApp Inc."}));
    EXPECT_EQ(free.ids(), std::vector<std::string>{"310633997"});
    // Places count from 1, so the only entry has rank 1, not 0.
    EXPECT_EQ(free.rank("310633997"), 1);

    Reading grossing =
        AppStoreCharts::parse(fixtures::storeFixture("appstore-charts/hk-topgrossing-limit1-2018.json"));
    ASSERT_EQ(grossing.entries.size(), 1u);
    // The 100-pixel image is the third, on is4; the 53-pixel one is on is5.
    EXPECT_EQ(
        grossing.entries[0],
        (Entry{"1289157855", "新三國志手機版-光榮正版授權",
               "http://is4.mzstatic.com/image/thumb/Purple128/v4/e3/60/c4/"
               "e360c48c-e1d1-179a-b98d-86c551e2b51c/AppIcon-1x_U007emarketing-85-220-9.png/128x128bb.png",
               1, "Hong Kong Black Beard Game Limited"}));
    // This id belongs to the other feed. An app that is not listed has no rank, which differs from
    // any number.
    EXPECT_EQ(grossing.rank("310633997"), std::nullopt);
}

// Entries keep their order and their duplicates. The position is the place in the list, so the
// second entry with id 1111 has position 3 and does not move those around it.
TEST(AppStoreCharts, ReadsAListOfEntriesInFeedOrder) {
    Reading reading = AppStoreCharts::parse(handMade("feed-three.json"));
    const std::vector<Entry> expected = {
        {"1111", "Puzzle Harbour", "https://is1-ssl.mzstatic.com/image/thumb/a/b/AppIcon/128x128bb.png", 1,
         "Tidewater Games"},
        // Heights written as numbers count as 0: the first image is taken.
        {"2222", "", "https://is2-ssl.mzstatic.com/image/thumb/c/d/Icon/128x128bb.png", 2, std::nullopt},
        // Empty labels read as absent; the only image with an address has none that reads.
        {"1111", "", std::nullopt, 3, std::nullopt},
    };
    EXPECT_EQ(reading.entries, expected);
    EXPECT_EQ(reading.ids(), (std::vector<std::string>{"1111", "2222", "1111"}));
    // The first of two entries with one id gives the place.
    EXPECT_EQ(reading.rank("1111"), 1);
    EXPECT_EQ(reading.rank("2222"), 2);
    EXPECT_EQ(reading.rank("3333"), std::nullopt);
}

// A missing "entry" and an empty array both read as an empty chart and not as an error. A null
// entry does fail, as the table of unreadable feeds shows.
TEST(AppStoreCharts, AFeedWithoutEntriesIsEmpty) {
    Reading reading = AppStoreCharts::parse(R"({"feed":{"title":{"label":"Top"}}})");
    EXPECT_TRUE(reading.entries.empty());
    EXPECT_TRUE(reading.ids().empty());
    EXPECT_EQ(reading.rank("310633997"), std::nullopt);
    EXPECT_TRUE(AppStoreCharts::parse(feed("[]")).entries.empty());
}

TEST(AppStoreCharts, TheAppInThirtySeventhPlaceOfTwoHundred) {
    std::string entries = "[";
    for (int i = 1; i <= 200; ++i) {
        if (i > 1)
            entries += ",";
        // The other ids run from 1001 to 1200, so none of them can equal the one looked for and
        // the rank is unambiguous.
        entries += element(i == 37 ? "555000111" : std::to_string(1000 + i));
    }
    Reading reading = AppStoreCharts::parse(feed(entries + "]"));
    EXPECT_EQ(reading.ids().size(), 200u);
    EXPECT_EQ(reading.rank("555000111"), 37);
    // Index 36 holds place 37, because indexes count from 0 and positions from 1.
    EXPECT_EQ(reading.entries[36].position, 37);
    EXPECT_EQ(reading.entries.back().position, 200);
}

// One bad entry makes the whole feed fail even when a valid one stands before it. Dropping it
// quietly would move each later app up by one place.
TEST(AppStoreCharts, UnreadableFeedsFailWhole) {
    // Shared by the rows where an entry has no usable id: absent, empty, a number instead of text,
    // in the wrong object, or an entry that is no object.
    const ParseError noID = ParseError::missing("entry.id.attributes.im:id");
    // The rows go from the outside in: text that is no JSON, then a wrong root, a wrong feed, a
    // wrong entry and a missing id. 1e999 follows the grammar of JSON but does not fit a double,
    // and is reported as not JSON. A wrong type for root or feed counts as missing, while a wrong
    // type for entry counts as malformed.
    const std::pair<std::string, ParseError> cases[] = {
        {"", ParseError::malformed("not JSON")},
        {"<html>", ParseError::malformed("not JSON")},
        {R"({"feed":{"entry":[)", ParseError::malformed("not JSON")},
        {R"({"feed":{"entry":1e999}})", ParseError::malformed("not JSON")},
        {"[]", ParseError::missing("root")},
        {"\"feed\"", ParseError::missing("root")},
        {"{}", ParseError::missing("feed")},
        {R"({"feed":[]})", ParseError::missing("feed")},
        {R"({"feed":null})", ParseError::missing("feed")},
        {feed("null"), ParseError::malformed("feed.entry")},
        {feed("\"1\""), ParseError::malformed("feed.entry")},
        {feed("7"), ParseError::malformed("feed.entry")},
        {feed("[" + element("1") + ",{}]"), noID},
        {feed("[" + element("1") + "," + element("") + "]"), noID},
        {feed("[" + element("1") + ",\"2\"]"), noID},
        {feed(R"([{"id":{"attributes":{"im:id":2}}}])"), noID},
        {feed(R"([{"id":{"label":"x","im:id":"2"}}])"), noID},
        {feed(R"({"im:name":{"label":"Alone"}})"), noID},
    };
    for (const auto& [body, error] : cases)
        EXPECT_EQ(feedError(body), error) << body;
}

// The image with the greatest height wins, and among equal heights the first. Its last path part
// is then replaced by the 128-pixel name.
TEST(AppStoreCharts, TheHighestImageIsTheArtwork) {
    // Each address has its own host and folder, which survive the change of size and so tell which
    // image was chosen.
    const std::string a = "https://is1.mzstatic.com/a/53x53bb.png";
    const std::string b = "https://is2.mzstatic.com/b/75x75bb.png";
    const std::string c = "https://is3.mzstatic.com/c/100x100bb.png";
    // With "53", "75" and "100" as strings the third image wins. The same heights as bare numbers
    // all count as 0, so the first one wins. "+80" counts as 80 and beats 75. Unlike "entry", a
    // bare object is not accepted for the image list, and one element that is no object leaves the
    // entry without artwork, though the feed still parses.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {images({{a, "\"53\""}, {b, "\"75\""}, {c, "\"100\""}}), "https://is3.mzstatic.com/c/128x128bb.png"},
        {images({{c, "\"100\""}, {b, "\"100\""}}), "https://is3.mzstatic.com/c/128x128bb.png"},
        {images({{a, "53"}, {b, "75"}, {c, "100"}}), "https://is1.mzstatic.com/a/128x128bb.png"},
        {images({{a, "\"+80\""}, {b, "\"75\""}}), "https://is1.mzstatic.com/a/128x128bb.png"},
        // A sign is allowed; a height that is no number counts as 0, above -5.
        {images({{a, "\"-5\""}, {b, "\"x\""}}), "https://is2.mzstatic.com/b/128x128bb.png"},
        {images({{a, "\"\""}, {b, "\"1\""}}), "https://is2.mzstatic.com/b/128x128bb.png"},
        // Beyond 64 bits is no number: 0.
        {images({{a, "\"5\""}, {b, "\"99999999999999999999\""}}), "https://is1.mzstatic.com/a/128x128bb.png"},
        // Images without a text address are passed over, whatever their height.
        {R"("im:image":[{"label":7,"attributes":{"height":"100"}},{"label":")" + a +
             R"(","attributes":{"height":"53"}}])",
         "https://is1.mzstatic.com/a/128x128bb.png"},
        {R"("im:image":[{"label":")" + b + R"("}])", "https://is2.mzstatic.com/b/128x128bb.png"},
        {images({{"not an address", "\"100\""}}), std::nullopt},
        {R"("im:image":[{"attributes":{"height":"100"}}])", std::nullopt},
        {R"("im:image":[])", std::nullopt},
        {R"("im:image":{"label":")" + a + R"("})", std::nullopt},
        {R"("im:image":[{"label":")" + a + R"("},"b"])", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [members, expected] : cases)
        EXPECT_EQ(artworkOf(members), expected) << members;
}

// A label that is missing, empty or no text never fails the feed. The name falls back to an empty
// string and the developer to nullopt, so the two show absence differently.
TEST(AppStoreCharts, NameAndDeveloperComeFromNonEmptyLabels) {
    struct Case {
        std::string members;
        std::string name;
        std::optional<std::string> developer;
    };
    const Case cases[] = {
        {R"("im:name":{"label":"Notes"},"im:artist":{"label":"Ink Ltd"})", "Notes", "Ink Ltd"},
        {"", "", std::nullopt},
        {R"("im:name":{"label":""},"im:artist":{"label":""})", "", std::nullopt},
        {R"("im:name":"Notes","im:artist":["Ink Ltd"])", "", std::nullopt},
        {R"("im:name":{"label":5},"im:artist":{"attributes":{"href":"x"}})", "", std::nullopt},
    };
    for (const Case& c : cases) {
        Reading reading = AppStoreCharts::parse(feed(element("9", c.members)));
        // Stops before the entry is read by index; the message names the row.
        ASSERT_EQ(reading.entries.size(), 1u) << c.members;
        EXPECT_EQ(reading.entries[0].name, c.name) << c.members;
        EXPECT_EQ(reading.entries[0].developer, c.developer) << c.members;
        EXPECT_EQ(reading.entries[0].id, "9");
    }
}

TEST(AppStoreCharts, CategoriesOfTheRecordedLookups) {
    // Each file holds one app, and the map of categories is keyed by its id as text. The last
    // value of a category tells whether the app has a price above zero; a price of 0.00 gives
    // false.
    const std::tuple<const char*, const char*, AppCategory> cases[] = {
        {"appstore-lookup/hk-lookup-2018.json", "310633997", AppCategory{6005, "Social Networking", false}},
        // A search answer has the lookup's results; its price is written 0.00.
        {"other/mac-itunes-search-bbedit-2020.json", "404009241",
         AppCategory{6026, "Developer Tools", false}},
        {"appstore-lookup/mac-slack-lookup-2018.json", "803453959", AppCategory{12001, "Business", false}},
    };
    for (const auto& [file, id, category] : cases) {
        EXPECT_EQ(AppStoreCharts::categories(fixtures::storeFixture(file)),
                  (std::map<std::string, AppCategory>{{id, category}}))
            << file;
    }
}

// The map is compared whole, so a result that must be left out would fail the test by turning up.
TEST(AppStoreCharts, CategoriesOfEachKindOfResult) {
    const std::map<std::string, AppCategory> expected = {
        // Listed twice: the later result wins.
        {"101", {6016, "Entertainment", true}},
        {"102", {6014, "Games", false}},
        {"103", {6017, "Education", false}},
        // An empty genre name is a name; a price written as text is no price.
        {"104", {6017, "", false}},
        // Whole numbers written as reals count; a genre name that is no text is absent.
        {"107", {6005, std::nullopt, false}},
    };
    EXPECT_EQ(AppStoreCharts::categories(handMade("lookup-categories.json")), expected);
}

// A lookup needs an object at its root with an array named "results". A "results" of another type
// is reported as missing, the same as none at all.
TEST(AppStoreCharts, UnreadableLookupsFail) {
    const std::pair<std::string, ParseError> cases[] = {
        {"", ParseError::malformed("not JSON")},
        {"{\"results\":[", ParseError::malformed("not JSON")},
        {"[]", ParseError::missing("root")},
        {"[{\"results\":[]}]", ParseError::missing("root")},
        {"null", ParseError::missing("root")},
        {"{}", ParseError::missing("results")},
        {"{\"results\":{}}", ParseError::missing("results")},
        {"{\"results\":null}", ParseError::missing("results")},
    };
    // The copy in the capture is needed because C++ before C++20 does not let a lambda capture a
    // structured binding directly.
    for (const auto& [body, error] : cases)
        EXPECT_EQ(thrown<ParseError>([body = body] { AppStoreCharts::categories(body); }), error) << body;
    // An empty array is a valid answer without apps, so it gives an empty map and no error.
    EXPECT_TRUE(AppStoreCharts::categories(R"({"resultCount":0,"results":[]})").empty());
}

}  // namespace
}  // namespace quorvel
