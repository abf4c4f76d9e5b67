/*
 * Checks both ends of the App Store's native search: the request built for a term and a market,
 * and the page read from the answer. Many of the parse tests load one small fixture, alter it
 * through a callback, turn it back into text and parse that, so a failing case points at the one
 * alteration. Refusals are compared as whole ParseError values, texts included, which pins the
 * wording as well as the kind of error. The tests share only constants and helpers, so they can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "support/DamagedCopies.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace AppStoreNativeSearchTests {

using testvalues::thrown;

std::string fixture(const std::string& name) {
    return fixtures::handMade("appstore-native", name);
}

// The small answer after a change that shows one fault.
std::string changed(const std::function<void(JSON&)>& change) {
    // The fixture is loaded anew on each call, so a change made for one case cannot reach the
    // next. It goes back to text because parse takes the raw body.
    JSON answer = parseJSON(fixture("search-small.json"));
    change(answer);
    return answer.dump();
}

// The small answer lists an editorial bubble first, which puts the software one at index 1. The
// reference points into the answer passed in and must not outlive it.
JSON& softwareBubble(JSON& answer) {
    return answer["pageData"]["bubbles"][1];
}

// The default term and storefront are the small answer's own, so a case that leaves them out can
// fail only through its body. An empty optional never equals a ParseError, so comparing the result
// with an expected error also fails when nothing was thrown.
std::optional<ParseError> parseError(const std::string& body, std::string_view term = "habit tracker",
                                     std::optional<std::string> storefront = "143441") {
    return thrown<ParseError>([&] { AppStoreNativeSearch::parse(body, term, storefront); });
}

// The fixed part of the address. The tests append "&term=" and the encoded term and compare the
// whole text, so an added or reordered parameter fails them.
constexpr std::string_view searchURL =
    "https://search.itunes.apple.com/WebObjects/MZStore.woa/wa/"
    "search?clientApplication=Software&media=software";
constexpr std::string_view deviceUA =
    "AppStore/3.0 iOS/18.0 model/iPhone16,2 hwp/t8130 build/22A3354 (6; dt:300) AMS/1";

TEST(AppStoreNativeSearchRequest, AsksTheSearchEndpointWithTheDeviceHeaders) {
    std::optional<HTTPRequest> request =
        AppStoreNativeSearch::request("photo editor", Market::make(Store::appStore, "us", "en", "143441"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, std::string(searchURL) + "&term=photo%20editor");
    EXPECT_EQ(request->method, "GET");
    EXPECT_FALSE(request->body);
    // The whole map is compared, so an extra header fails the test just as a missing one does.
    const std::map<std::string, std::string> headers = {
        {"User-Agent", std::string(deviceUA)},
        {"X-Apple-Store-Front", "143441,29"},
        {"Accept", "application/json"},
    };
    EXPECT_EQ(request->headers, headers);
    EXPECT_EQ(request->host(), "search.itunes.apple.com");
}

TEST(AppStoreNativeSearchRequest, StorefrontHeaderNamesTheDevice) {
    // Only the iPad store gives 27; the mac and Google Play markets get 29 like the App Store one.
    // A market without a storefront still builds a request, with nothing before the comma, as in
    // ",29".
    const std::pair<Market, std::string> cases[] = {
        {Market::make(Store::appStore, "us", "en", "143441"), "143441,29"},
        {Market::make(Store::iPad, "gb", "en", "143444"), "143444,27"},
        {Market::make(Store::appStore, "us", "en"), ",29"},
        {Market::make(Store::iPad, "us", "en"), ",27"},
        {Market::make(Store::mac, "fr", "fr", "143442"), "143442,29"},
        {Market::make(Store::googlePlay, "de", "de"), ",29"},
    };
    for (const auto& [market, header] : cases) {
        std::optional<HTTPRequest> request = AppStoreNativeSearch::request("notes", market);
        // Stops the test here, since reading an empty optional on the next line would be undefined
        // behaviour.
        ASSERT_TRUE(request) << market;
        EXPECT_EQ(request->headers.at("X-Apple-Store-Front"), header) << market;
    }
}

TEST(AppStoreNativeSearchRequest, TermIsSentAsGivenAndCannotChangeTheQuery) {
    // Reserved characters must be encoded or they would end the term early: a bare "&" starts a
    // new parameter and "#" cuts the query off. A plus becomes %2B because many servers read a
    // bare one as a space. Outer and doubled spaces are kept, each as %20, and "é" becomes its two
    // UTF-8 bytes, C3 and A9.
    const std::pair<std::string, std::string> cases[] = {
        {"a&b=c#d+e", "a%26b%3Dc%23d%2Be"},
        {"c++", "c%2B%2B"},
        {" Photo  Editor ", "%20Photo%20%20Editor%20"},
        {"café", "caf%C3%A9"},
        {"100%/day?", "100%25%2Fday%3F"},
    };
    const Market market = Market::make(Store::appStore, "us", "en", "143441");
    for (const auto& [term, encoded] : cases) {
        std::optional<HTTPRequest> request = AppStoreNativeSearch::request(term, market);
        ASSERT_TRUE(request) << term;
        EXPECT_EQ(request->url, std::string(searchURL) + "&term=" + encoded) << term;
    }
}

TEST(AppStoreNativeSearchRequest, StorefrontThatIsNotDigitsBuildsNoRequest) {
    // The storefront is copied into a header, where a line break would begin another header and a
    // comma would give "143441,27,29". Such a market gets no request at all rather than a repaired
    // one. A storefront that is absent is a different case and is accepted.
    for (std::string bad : {"143441,27", "143441\r\nX-Evil: 1", "14344a", " 143441", "-1"}) {
        EXPECT_FALSE(AppStoreNativeSearch::request("notes", Market::make(Store::appStore, "us", "en", bad)))
            << bad;
    }
}

// The three parts of the page have different members: ids holds all four results, faces the three
// that have details, and top the two that also have a name. Code that pairs them must go by id,
// not by position.
TEST(AppStoreNativeSearchParse, ReadsIdsNamesAndFacesInRankOrder) {
    SearchPage page = AppStoreNativeSearch::parse(fixture("search-small.json"), "habit tracker", "143441");

    // The "software" bubble, not the editorial one listed before it.
    EXPECT_EQ(page.ids, (std::vector<std::string>{"1456789012", "987654321", "1122334455", "1300000007"}));
    // The total is the store's own count and is independent of how many results are listed, here
    // 1873 against four ids.
    EXPECT_EQ(page.totalCount, 1873);
    EXPECT_EQ(page.termEcho, "habit tracker");
    EXPECT_EQ(page.storefront, "143441");
    EXPECT_EQ(page.spellCorrection, std::nullopt);

    // 987654321 has details but no name; 1122334455 has no details at all.
    const std::vector<SearchEntry> top = {
        {"1456789012", "Streakwise: Habit Tracker", "Daily goals & routines"},
        {"1300000007", "Tiny Steps", std::nullopt},
    };
    EXPECT_EQ(page.top, top);

    // Icons are expected with their size and format filled in, as 128x128bb.png. An entry whose
    // three values are all absent still stays in the map, which tells "details without usable
    // values" from "no details".
    const FaceMap faces = {
        {"1456789012",
         {"https://is3-ssl.mzstatic.com/image/thumb/Purple211/v4/3c/1a/9e/"
          "3c1a9e2b-77f0-4d11-9a0e-5be1c1d0e6a2/"
          "AppIcon-0-0-1x_U007emarketing-0-8-0-85-220.png/128x128bb.png",
          4.8, 52310}},
        {"987654321",
         {"https://is1-ssl.mzstatic.com/image/thumb/Purple116/v4/aa/bb/cc/"
          "aabbcc00-1111-2222-3333-444455556666/"
          "AppIcon.png/128x128bb.png",
          4.0, 12}},
        // An artwork text that is no address, a rating written as text, a fractional count: all absent.
        {"1300000007", {std::nullopt, std::nullopt, std::nullopt}},
    };
    EXPECT_EQ(page.faces, faces);
}

// 250 results are the most that parse accepts, so this covers the upper limit from the inside and
// the next test covers one more.
TEST(AppStoreNativeSearchParse, ReadsAFullAnswerOf250Results) {
    SearchPage page = AppStoreNativeSearch::parse(fixture("search-250.json"), "photo editor", "143441");
    ASSERT_EQ(page.ids.size(), 250u);
    EXPECT_EQ(std::vector<std::string>(page.ids.begin(), page.ids.begin() + 3),
              (std::vector<std::string>{"989685304", "1985340030", "3084000430"}));
    EXPECT_EQ(page.ids.back(), "4416597184");
    EXPECT_EQ(page.totalCount, 4127);
    EXPECT_EQ(page.storefront, "143441");
    ASSERT_EQ(page.top.size(), 250u);
    EXPECT_EQ(page.top[0].name, "Orbit Frame Kit");
    EXPECT_EQ(page.top[1].name, "Tundra Filter Fix");
    EXPECT_EQ(page.top[2].subtitle, std::nullopt);
    EXPECT_EQ(page.top.back().name, "Cinder Canvas Studio");
    ASSERT_EQ(page.faces.size(), 250u);
    EXPECT_EQ(page.faces.at("989685304").rating, 3.2);
    EXPECT_EQ(page.faces.at("989685304").ratingCount, 2347449);
    EXPECT_EQ(page.faces.at("1393994960").rating, std::nullopt);  // listed without a rating
    // A missing rating leaves the rest of the face in place, so the icon is still there.
    EXPECT_TRUE(page.faces.at("1393994960").icon);
}

TEST(AppStoreNativeSearchParse, MoreThan250ResultsAreRefused) {
    JSON answer = parseJSON(fixture("search-250.json"));
    // In this fixture the software bubble is the first one, so index 0 is used and not
    // softwareBubble, which takes index 1. One result on top of 250 makes the 251 named in the
    // error.
    answer["pageData"]["bubbles"][0]["results"].push_back({{"id", "1000000001"}, {"type", "software"}});
    EXPECT_EQ(parseError(answer.dump(), "photo editor"), ParseError::malformed("251 results, more than 250"));
}

TEST(AppStoreNativeSearchParse, EchoedTermMayDifferInCaseMarksWidthAndSpacing) {
    // The comparison ignores case, accents, full-width forms, and outer or doubled spaces, but
    // termEcho must keep the text exactly as the store wrote it.
    for (std::string echoed : {"Habit Tracker", "hábit  tracker", " habit tracker", "ＨＡＢＩＴ tracker"}) {
        std::string body = changed([&](JSON& a) { a["pageData"]["term"] = echoed; });
        SearchPage page = AppStoreNativeSearch::parse(body, "habit tracker", "143441");
        EXPECT_EQ(page.termEcho, echoed);
        EXPECT_EQ(page.ids.size(), 4u) << echoed;
    }
    // One more letter is another term. The error carries the expected term first and the echoed
    // one second.
    std::string other = changed([](JSON& a) { a["pageData"]["term"] = "habit trackers"; });
    EXPECT_EQ(parseError(other), ParseError::termMismatch("habit tracker", "habit trackers"));
}

TEST(AppStoreNativeSearchParse, StorefrontIsCheckedOnlyWhenExpected) {
    std::string body = fixture("search-small.json");
    // The expected storefront comes first in the error, the one found in the answer second.
    EXPECT_EQ(parseError(body, "habit tracker", "143444"),
              ParseError::storefrontMismatch("143444", "143441"));
    // Without an expectation nothing is compared, yet the storefront found is still reported.
    EXPECT_EQ(AppStoreNativeSearch::parse(body, "habit tracker", std::nullopt).storefront, "143441");

    // The storefront stands in the same block as the details. Without that block the answer is
    // refused if a storefront is expected, because it cannot be confirmed; otherwise the ids are
    // still read and only names and faces are lost.
    std::string withoutLockup = changed([](JSON& a) { a.erase("storePlatformData"); });
    EXPECT_EQ(parseError(withoutLockup), ParseError::missing("storefront"));
    SearchPage page = AppStoreNativeSearch::parse(withoutLockup, "habit tracker", std::nullopt);
    EXPECT_EQ(page.ids.size(), 4u);
    EXPECT_TRUE(page.top.empty());
    EXPECT_TRUE(page.faces.empty());
    EXPECT_EQ(page.storefront, std::nullopt);

    // A number is not converted to text: it counts as no storefront, so the error is "missing" and
    // not a mismatch.
    std::string numericStorefront = changed(
        [](JSON& a) { a["storePlatformData"]["native-search-lockup"]["meta"]["storefront"]["id"] = 143441; });
    EXPECT_EQ(parseError(numericStorefront), ParseError::missing("storefront"));
}

// The recorded answer altered as a change of the store's layout would alter it: each must read as a
// changed format, never as an empty list that makes every tracked app "not ranked".
TEST(AppStoreNativeSearchParse, AnAnswerWithoutItsSoftwareBubbleIsAChangedFormat) {
    // The first cases break the list itself, the later ones only the software bubble in it. One
    // element that is not an object, the 3 in the fifth case, spoils the whole list although a
    // software bubble stands before it. The bubble's name must match exactly, so "Software" is not
    // found.
    const std::pair<std::function<void(JSON&)>, ParseError> cases[] = {
        {[](JSON& a) { a["pageData"].erase("bubbles"); }, ParseError::missing("bubbles")},
        {[](JSON& a) { a["pageData"]["bubbles"] = JSON::array(); }, ParseError::missing("bubbles")},
        {[](JSON& a) { a["pageData"]["bubbles"] = nullptr; }, ParseError::missing("bubbles")},
        {[](JSON& a) { a["pageData"]["bubbles"] = JSON::object(); }, ParseError::missing("bubbles")},
        {[](JSON& a) { a["pageData"]["bubbles"] = JSON::parse(R"([{"name": "software"}, 3])"); },
         ParseError::missing("bubbles")},
        {[](JSON& a) {
             // Moves the list under another name, with its content intact, to show that it is
             // looked up by its own key only.
             a["pageData"]["results"] = a["pageData"]["bubbles"];
             a["pageData"].erase("bubbles");
         },
         ParseError::missing("bubbles")},
        {[](JSON& a) { softwareBubble(a)["name"] = "apps"; }, ParseError::missing("software bubble")},
        {[](JSON& a) { softwareBubble(a)["name"] = "Software"; }, ParseError::missing("software bubble")},
        {[](JSON& a) { softwareBubble(a).erase("name"); }, ParseError::missing("software bubble")},
        {[](JSON& a) { a["pageData"]["bubbles"].erase(1); }, ParseError::missing("software bubble")},
    };
    for (size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(parseError(changed(cases[index].first)), cases[index].second) << "alteration " << index;
}

TEST(AppStoreNativeSearchParse, ASoftwareBubbleWithNoResultsIsAnEmptyPage) {
    // The counterpart of the test above: a results list that is present but empty is a real answer
    // with nothing found, and the term and storefront are still read from it.
    std::string body = changed([](JSON& a) {
        softwareBubble(a)["results"] = JSON::array();
        softwareBubble(a)["totalCount"] = 0;
    });
    SearchPage page = AppStoreNativeSearch::parse(body, "habit tracker", "143441");
    EXPECT_TRUE(page.ids.empty());
    EXPECT_EQ(page.totalCount, 0);
    EXPECT_EQ(page.termEcho, "habit tracker");
    EXPECT_EQ(page.storefront, "143441");
}

TEST(AppStoreNativeSearchParse, IdsAreOneToTwelveDigitsKeptAsWritten) {
    std::string body = changed([](JSON& a) {
        // Ids stay text, so the leading zero of "0123" survives; as a number it would become 123
        // and name another app. Twelve digits are the longest accepted id, and thirteen are
        // refused in the table of errors below.
        softwareBubble(a)["results"] = JSON::parse(R"([{"id": "0123"}, {"id": "999999999999"}])");
    });
    EXPECT_EQ(AppStoreNativeSearch::parse(body, "habit tracker", "143441").ids,
              (std::vector<std::string>{"0123", "999999999999"}));
}

TEST(AppStoreNativeSearchParse, DetailsAreTakenOnlyUnderTheirIdExactly) {
    // The details of 1456789012 filed under texts that only begin like it: a zero byte, more digits.
    const std::string keys[] = {std::string("1456789012\0", 11), "14567890120", "145678901"};
    for (const std::string& key : keys) {
        std::string body = changed([&](JSON& a) {
            JSON& details = a["storePlatformData"]["native-search-lockup"]["results"];
            // The details are copied to the new key before the old one is erased, so the values
            // themselves stay good and only the key is at fault.
            details[key] = details["1456789012"];
            details.erase("1456789012");
        });
        const SearchPage page = AppStoreNativeSearch::parse(body, "habit tracker", "143441");
        // The size is printed in place of the key, because a zero byte would not show in the
        // message.
        EXPECT_FALSE(page.faces.contains("1456789012")) << key.size();
        ASSERT_EQ(page.top.size(), 1u) << key.size();
        EXPECT_EQ(page.top[0].id, "1300000007");
    }
}

TEST(AppStoreNativeSearchParse, ArtworkPlaceholdersAreFilledOnlyWhole) {
    constexpr std::string_view base = "https://is3-ssl.mzstatic.com/image/thumb/AppIcon.png/";
    // The fillings are 128 for {w} and {h}, bb for {c} and png for {f}, so "{w}x{h}{c}.{f}" gives
    // "128x128bb.png". Text outside the placeholders is kept, as in "{w}x{h}.jpg", which stays a
    // jpg.
    const struct {
        std::string_view written;
        std::optional<std::string_view> icon;  // after the base
    } cases[] = {
        {"{w}x{h}{c}.{f}", "128x128bb.png"},
        {"{w}x{h}.jpg", "128x128.jpg"},
        {"{c}{f}", "bbpng"},
        {"plain.png", "plain.png"},
        // A brace left over makes no web address.
        {"{x}{w}.png", std::nullopt},
        {"{w", std::nullopt},
        {"{{w}}.png", std::nullopt},
        {"{w}x{h}{", std::nullopt},
    };
    for (const auto& [written, icon] : cases) {
        // The init capture makes an ordinary variable of the structured binding, which not every
        // compiler lets a lambda capture directly.
        std::string body = changed([&, written = written](JSON& a) {
            a["storePlatformData"]["native-search-lockup"]["results"]["1456789012"]["artwork"]["url"] =
                std::string(base) + std::string(written);
        });
        const SearchPage page = AppStoreNativeSearch::parse(body, "habit tracker", "143441");
        const std::optional<std::string> expected =
            icon ? std::optional(std::string(base) + std::string(*icon)) : std::nullopt;
        // Using at also requires the face itself to be there: an unusable address removes the
        // icon, not the entry.
        EXPECT_EQ(page.faces.at("1456789012").icon, expected) << written;
    }
}

TEST(AppStoreNativeSearchParse, UnreadableAnswersThrowTheirFixedTexts) {
    // The list is parsed here first, so it must be valid JSON; faults in the JSON syntax are given
    // as whole bodies in the table.
    auto results = [](const char* list) {
        return changed([&](JSON& a) { softwareBubble(a)["results"] = JSON::parse(list); });
    };
    // The cases go from the outside in: the text, the root, pageData, the term, then the results.
    // 1e999 does not fit a double, so the whole body counts as not JSON, while a bare string is
    // valid JSON with the wrong root. The texts are fixed, so "bubbles[0].results" is expected
    // although the bubble changed is at index 1. An empty id leaves a space at the end of its
    // text, and digits outside ASCII are refused.
    const std::pair<std::string, ParseError> cases[] = {
        {"", ParseError::malformed("not JSON")},
        {"<html><body>Service Unavailable</body></html>", ParseError::malformed("not JSON")},
        {R"({"pageData": )", ParseError::malformed("not JSON")},
        {"[1e999]", ParseError::malformed("not JSON")},
        {"\"pageData\"", ParseError::missing("root")},
        {"[]", ParseError::missing("root")},
        {"{}", ParseError::missing("pageData")},
        {R"({"pageData": []})", ParseError::missing("pageData")},
        {R"({"pageData": {"term": 5}})", ParseError::missing("pageData.term")},
        {changed([](JSON& a) { softwareBubble(a).erase("results"); }),
         ParseError::missing("bubbles[0].results")},
        {changed([](JSON& a) { softwareBubble(a)["results"] = JSON::object(); }),
         ParseError::missing("bubbles[0].results")},
        {results(R"([{"id": 1456789012}])"), ParseError::malformed("result without id")},
        {results(R"([{"id": "1"}, "2"])"), ParseError::malformed("result without id")},
        {results(R"([{"id": ""}])"), ParseError::malformed("result id ")},
        {results(R"([{"id": "1234567890123"}])"), ParseError::malformed("result id 1234567890123")},
        {results(R"([{"id": "12345a"}])"), ParseError::malformed("result id 12345a")},
        {results(R"([{"id": "١٢٣"}])"), ParseError::malformed("result id ١٢٣")},
        {results(R"([{"id": "1"}, {"id": "2"}, {"id": "1"}])"), ParseError::malformed("duplicate results")},
    };
    for (const auto& [body, error] : cases)
        EXPECT_EQ(parseError(body), error) << body.substr(0, 200);
}

// Truncated and damaged answers: either a page or a ParseError, never anything else.
TEST(AppStoreNativeSearchParse, DamagedAnswersOnlyEverThrowParseError) {
    const std::string body = fixture("search-small.json");
    // Swallows ParseError alone, so an exception of another type reaches EXPECT_NO_THROW and fails
    // the test.
    auto survives = [](const std::string& damaged) {
        try {
            AppStoreNativeSearch::parse(damaged, "habit tracker", "143441");
        } catch (const ParseError&) {
        }
    };
    testing::forEachDamagedCopy(body, 1, 1000, 7, [&](const std::string& damaged, const std::string& how) {
        EXPECT_NO_THROW(survives(damaged)) << how;
    });
    // A reader that calls itself once per bracket could run out of stack here, which would end the
    // whole test program instead of throwing. The first text is never closed; the second is valid
    // JSON whose root is an array.
    EXPECT_NO_THROW(survives(std::string(100000, '[')));
    EXPECT_NO_THROW(survives(std::string(100000, '[') + std::string(100000, ']')));
}

}  // namespace AppStoreNativeSearchTests
}  // namespace quorvel
