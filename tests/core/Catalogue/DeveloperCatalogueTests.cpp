/*
 * Pins down how the developer catalogue builds its store requests, reads the answers and stores
 * the apps a user picks. The tests follow the data: a request is checked field by field, an answer
 * from a fixture or an inline string is parsed into CatalogueApp values, and chosen apps go
 * through add into an in-memory database. Failure has two forms that callers must tell apart:
 * parseApple and parsePlayAccount throw ParseError on an unreadable answer, while
 * parseAppleDeveloper, playDeveloper and parsePlayDeveloper come back empty. Many tests are tables
 * of cases that print the input on a mismatch, so a new rule usually means a new row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Catalogue/DeveloperCatalogue.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {

// Readable failures.
void PrintTo(const CatalogueApp& app, std::ostream* out) {
    *out << app.id() << " \"" << app.name << "\" icon " << app.icon.value_or("none")
         << (app.unreleased ? " unreleased" : "");
}
namespace DeveloperCatalogue {
// GoogleTest finds a PrintTo by argument-dependent lookup, so each overload has to stand in the
// namespace of the type it prints. Moved into the unnamed namespace below, it would no longer be
// found and failures would print as raw bytes.
void PrintTo(const PlayDeveloper& developer, std::ostream* out) {
    *out << "\"" << developer.name << "\" list " << developer.list.value_or("none") << " showcase "
         << developer.showcase.value_or("none");
}
void PrintTo(const AppleDeveloper& developer, std::ostream* out) {
    *out << developer.id << " \"" << developer.name << "\"";
}
}  // namespace DeveloperCatalogue

namespace {

using testvalues::at;
using testvalues::thrown;
namespace Catalogue = DeveloperCatalogue;

std::string handMade(const std::string& name) {
    return fixtures::handMade("catalogue", name);
}

// The count is fixed at 1 however many results are passed, so the readers have to go by the array.
// json("") claims one result and holds none, and parseAppleDeveloper is expected to find no
// developer in it.
std::string json(const std::string& results) {
    return "{\"resultCount\":1,\"results\":[" + results + "]}";
}

// Leaves unreleased false, since none of the Play readers tested here is expected to mark an app
// as unreleased.
CatalogueApp play(std::string package, std::string name, std::optional<std::string> icon = std::nullopt) {
    return CatalogueApp{Store::googlePlay, std::move(package), std::move(name), std::move(icon), false};
}

// Expected Play icons carry the size suffix =s128, so callers pass just the picture's own path on
// the image host.
std::string playIcon(const std::string& picture) {
    return "https://play-lh.googleusercontent.com/" + picture + "=s128";
}

// ---- Records

TEST(CatalogueApp, IdIsTheStoredStoreValueAndTheStoreID) {
    // The prefix is the stored value and not the enumerator's name: appStore gives "ios" and
    // googlePlay gives "android". The same number in three Apple stores makes three different ids,
    // so such apps don't collide when the id is used as a key, as tracked() does further down.
    EXPECT_EQ((CatalogueApp{Store::appStore, "123", "A"}).id(), "ios:123");
    EXPECT_EQ((CatalogueApp{Store::iPad, "123", "A"}).id(), "ipad:123");
    EXPECT_EQ((CatalogueApp{Store::mac, "123", "A"}).id(), "mac:123");
    EXPECT_EQ((CatalogueApp{Store::googlePlay, "com.example.app", "A"}).id(), "android:com.example.app");
}

TEST(CatalogueApp, EqualityAndHashCoverEveryField) {
    const CatalogueApp base{Store::appStore, "1", "Tide", "https://a.mzstatic.com/1.png", false};
    // Each variant differs from base in exactly one field, in the order store, store ID, name,
    // icon, unreleased. A new field needs a variant of its own here, and the hash count below has
    // to grow with it.
    const CatalogueApp variants[] = {
        {Store::iPad, "1", "Tide", "https://a.mzstatic.com/1.png", false},
        {Store::appStore, "2", "Tide", "https://a.mzstatic.com/1.png", false},
        {Store::appStore, "1", "Tide Pro", "https://a.mzstatic.com/1.png", false},
        {Store::appStore, "1", "Tide", std::nullopt, false},
        {Store::appStore, "1", "Tide", "https://a.mzstatic.com/1.png", true},
    };
    std::set<size_t> hashes = {std::hash<CatalogueApp>{}(base)};
    for (const CatalogueApp& other : variants) {
        EXPECT_NE(base, other) << other.id();
        hashes.insert(std::hash<CatalogueApp>{}(other));
    }
    // Base and five variants must give six different hashes. This asks more than std::hash
    // promises, because unequal values may share a hash, but it shows that no field is left out of
    // the mix.
    EXPECT_EQ(hashes.size(), 6u);
    // Equal values must hash alike, or unordered containers would lose them.
    EXPECT_EQ(std::hash<CatalogueApp>{}(base), std::hash<CatalogueApp>{}(CatalogueApp(base)));
}

TEST(CatalogueList, SourceAndEquality) {
    const CatalogueList page{Store::googlePlay,
                             CatalogueList::Source::developerPage("Mojang", true),
                             {play("com.mojang.minecraftpe", "Minecraft")}};
    // page() answers a pointer that is null for an account list, so it has to be tested before it
    // is followed. The ASSERT ends the test here instead of letting the next line dereference
    // null.
    ASSERT_NE(page.source.page(), nullptr);
    EXPECT_EQ(page.source.page()->developer, "Mojang");
    EXPECT_TRUE(page.source.page()->complete);
    EXPECT_FALSE(page.source.isAccount());

    CatalogueList account = page;
    account.source = CatalogueList::Source::account();
    EXPECT_TRUE(account.source.isAccount());
    EXPECT_EQ(account.source.page(), nullptr);
    EXPECT_NE(page, account);

    // Completeness counts in the comparison: the same developer with the same apps is a different
    // list once the page is known to be incomplete.
    CatalogueList incomplete = page;
    incomplete.source = CatalogueList::Source::developerPage("Mojang", false);
    EXPECT_NE(page, incomplete);
    CatalogueList fewer = page;
    fewer.apps.clear();
    EXPECT_NE(page, fewer);
    EXPECT_EQ(page, CatalogueList(page));
}

// ---- App Store

TEST(DeveloperCatalogueApple, RequestAsksForTwoHundredAppsOfTheDeveloper) {
    // The country goes in as "GB" and comes out as "gb". Play requests do the reverse and send it
    // in upper case.
    HTTPRequest request = Catalogue::appleRequest("284417353", "GB");
    EXPECT_EQ(request.url,
              "https://itunes.apple.com/lookup?id=284417353&entity=software&limit=200&country=gb");
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.headers,
              (std::map<std::string, std::string>{{"User-Agent", std::string(StoreConstants::safariUA)}}));
    EXPECT_EQ(request.body, std::nullopt);
    // Nothing outside digits and letters reaches the query as it is.
    EXPECT_EQ(Catalogue::appleRequest("1&limit=1", "us#").url,
              "https://itunes.apple.com/lookup?id=1%26limit%3D1&entity=software&limit=200&country=us%23");
}

TEST(DeveloperCatalogueApple, DeveloperOfRecordedLookups) {
    // The middle column is the app whose developer is wanted. The developer's id comes back as
    // text, although the lookup must hold it as a number for the reader to accept it, as the next
    // test shows.
    const struct {
        const char* file;
        const char* app;
        Catalogue::AppleDeveloper developer;
    } cases[] = {
        {"appstore-lookup/hk-lookup-2018.json", "310633997", {"310634000", "WhatsApp Inc."}},
        {"appstore-lookup/mac-slack-lookup-2018.json",
         "803453959",
         {"453420243", "Slack Technologies, Inc."}},
        {"other/mac-itunes-search-bbedit-2020.json", "404009241", {"396307685", "Bare Bones Software, Inc."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Catalogue::parseAppleDeveloper(fixtures::storeFixture(c.file), c.app), c.developer)
            << c.file;
}

// The result whose trackId matches the app is used, and without a match the first result. Its name
// is artistName, then sellerName, then the id itself, and a name that is not a string counts as
// absent. The id must be a whole JSON number: 10 becomes "10", while "10" and 10.5 give no
// developer.
TEST(DeveloperCatalogueApple, DeveloperOfOneApp) {
    using Developer = std::optional<Catalogue::AppleDeveloper>;
    const std::string first = R"({"trackId":1,"artistId":10,"artistName":"First","sellerName":"First Ltd"})";
    const std::string second = R"({"trackId":2,"artistId":20,"artistName":"Second"})";
    // The fallback looks at the first result and no further. With a first result lacking artistId
    // and a second one for app 2, asking for app 2 finds "Second", but asking for app 9 falls back
    // to the first and gives nothing. One element that is not an object, as in first + ",7", makes
    // the whole answer unusable here, whereas parseApple skips such elements.
    const struct {
        std::string body;
        std::string app;
        Developer developer;
    } cases[] = {
        {json(first + "," + second), "2", Catalogue::AppleDeveloper{"20", "Second"}},
        // No result is that app: the first one answers.
        {json(first + "," + second), "3", Catalogue::AppleDeveloper{"10", "First"}},
        {json(R"({"trackId":1,"artistId":10,"sellerName":"Seller"})"), "1",
         Catalogue::AppleDeveloper{"10", "Seller"}},
        {json(R"({"trackId":1,"artistId":10})"), "1", Catalogue::AppleDeveloper{"10", "10"}},
        {json(R"({"trackId":1,"artistId":10,"artistName":7,"sellerName":"Seller"})"), "1",
         Catalogue::AppleDeveloper{"10", "Seller"}},
        {json(R"({"trackId":1,"artistId":"10","artistName":"Text Id"})"), "1", std::nullopt},
        {json(R"({"trackId":1,"artistId":10.5,"artistName":"Decimal"})"), "1", std::nullopt},
        {json(R"({"trackId":1,"artistName":"No Id"},)" + second), "2",
         Catalogue::AppleDeveloper{"20", "Second"}},
        {json(R"({"trackId":1,"artistName":"No Id"},)" + second), "9", std::nullopt},
        {json(""), "1", std::nullopt},
        {json(first + ",7"), "1", std::nullopt},
        {R"({"results":{}})", "1", std::nullopt},
        {R"({"resultCount":0})", "1", std::nullopt},
        {"[" + first + "]", "1", std::nullopt},
        {"42", "1", std::nullopt},
        {"not json", "1", std::nullopt},
        {"", "1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Catalogue::parseAppleDeveloper(c.body, c.app), c.developer) << c.body << " / " << c.app;
}

TEST(DeveloperCatalogueApple, DeveloperLookupGivesTheArtistAndEveryReadApp) {
    // The developer's name and the list of apps come out of one answer. Order is part of the
    // result, as the vectors are compared element by element.
    const Catalogue::AppleApps read = Catalogue::parseApple(handMade("developer-lookup.json"));
    EXPECT_EQ(read.developer, "Tide Works");
    const std::vector<CatalogueApp> expected = {
        // Runs on iPhone and iPad.
        {Store::appStore, "1111111111", "Tide Pro",
         "https://is1-ssl.mzstatic.com/image/thumb/Purple/aa/bb/source/128x128bb.png", false},
        {Store::mac, "2222222222", "Tide for Mac",
         "https://is2-ssl.mzstatic.com/image/thumb/Purple/cc/dd/source/128x128bb.png", false},
        // iPad only; its picture is on no store image host, so it has none.
        {Store::iPad, "3333333333", "Tide Pad", std::nullopt, false},
    };
    EXPECT_EQ(read.apps, expected);
}

TEST(DeveloperCatalogueApple, RecordedLookupsAsDeveloperLists) {
    const struct {
        const char* file;
        const char* developer;
        CatalogueApp app;
    } cases[] = {
        // The 2018 answer's pictures are plain http: no icon is offered.
        {"appstore-lookup/hk-lookup-2018.json",
         "WhatsApp Inc.",
         {Store::appStore, "310633997", "WhatsApp Messenger", std::nullopt, false}},
        {"appstore-lookup/mac-slack-lookup-2018.json",
         "Slack Technologies, Inc.",
         {Store::mac, "803453959", "Slack",
          "https://is4-ssl.mzstatic.com/image/thumb/Purple128/v4/84/94/74/"
          "84947420-25dc-35e2-2761-9fa2b583c0a5/source/128x128bb.png",
          false}},
        {"other/mac-itunes-search-bbedit-2020.json",
         "Bare Bones Software, Inc.",
         {Store::mac, "404009241", "BBEdit",
          "https://is5-ssl.mzstatic.com/image/thumb/Purple114/v4/b9/5d/a8/"
          "b95da808-2eea-5edd-0715-b0e13fd43f44/source/128x128bb.png",
          false}},
    };
    // These are the same recordings that parseAppleDeveloper reads above. Both readers share one
    // answer format, and a lookup of a single app simply gives a list of one.
    for (const auto& c : cases) {
        const Catalogue::AppleApps read = Catalogue::parseApple(fixtures::storeFixture(c.file));
        EXPECT_EQ(read.developer, c.developer) << c.file;
        EXPECT_EQ(read.apps, std::vector<CatalogueApp>{c.app}) << c.file;
    }
}

TEST(DeveloperCatalogueApple, DeveloperNameWithoutAnArtistEntry) {
    // With no named artist entry, the developer's name comes from the artistName of the first
    // result. If that is absent too, developer stays empty and the parse still succeeds, so
    // callers need a name of their own to show.
    const std::string app =
        R"({"wrapperType":"software","trackId":5,"trackName":"Five","artistName":"Maker"})";
    const struct {
        std::string body;
        std::optional<std::string> developer;
    } cases[] = {
        {json(app), "Maker"},
        // An artist entry without a name: the first result's name.
        {json(app + R"(,{"wrapperType":"artist","artistId":9})"), "Maker"},
        {json(R"({"wrapperType":"software","trackId":5,"trackName":"Five"})"), std::nullopt},
        {json(""), std::nullopt},
        // Elements that are not objects are not results.
        {json("1,\"two\"," + app), "Maker"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Catalogue::parseApple(c.body).developer, c.developer) << c.body;
}

TEST(DeveloperCatalogueApple, DuplicateResultsStay) {
    // This reader does not merge repeated results, unlike parsePlayDeveloper, which gives one app
    // for many links to it. Code that needs distinct apps has to see to that itself, as add does.
    // The numeric trackId 5 becomes the text "5".
    const std::string app = R"({"trackId":5,"trackName":"Five","kind":"software"})";
    const Catalogue::AppleApps read = Catalogue::parseApple(json(app + "," + app));
    ASSERT_EQ(read.apps.size(), 2u);
    EXPECT_EQ(read.apps[0], read.apps[1]);
    EXPECT_EQ(read.apps[0].storeID, "5");
}

TEST(DeveloperCatalogueApple, UnreadableAnswersThrow) {
    // Three stages fail differently. Text that does not parse, including empty and truncated text,
    // is malformed; valid JSON whose top level is not an object is missing its root; an object
    // without an array under "results" is missing that key. An empty array is no error, only an
    // answer without apps.
    const struct {
        std::string body;
        ParseError error;
    } cases[] = {
        {"", ParseError::malformed("not JSON")},
        {"{\"results\":[", ParseError::malformed("not JSON")},
        {"[]", ParseError::missing("root")},
        {"\"text\"", ParseError::missing("root")},
        {"{}", ParseError::missing("results")},
        {R"({"results":{"trackId":1}})", ParseError::missing("results")},
    };
    for (const auto& c : cases) {
        // Comparing the optional with the expected error checks in one step that something was
        // thrown and that it was this error.
        std::optional<ParseError> error = thrown<ParseError>([&] { Catalogue::parseApple(c.body); });
        EXPECT_EQ(error, c.error) << c.body;
    }
}

// fromAccount joins the account's apps with the public lookup by store ID. The account decides
// which apps appear, in what order and under what name; the reading adds the store and the icon.
// Here "mac-software" gives the Mac store, and a reading that runs on iPad but is not marked for
// iPhone gives the iPad store.
TEST(DeveloperCatalogueApple, AccountAppsTakeTheAccountNameAndTheReadingsStore) {
    LookupReading mac;
    // This name differs from the account's "Tide for Mac", so the expected list shows which of the
    // two wins.
    mac.name = "Tide for Mac (store name)";
    mac.kind = "mac-software";
    mac.icon = "https://is2-ssl.mzstatic.com/image/thumb/Purple/cc/dd/source/128x128bb.png";
    LookupReading pad;
    pad.name = "Tide Pad";
    pad.runsOniPad = true;
    pad.icon = "http://is2.mzstatic.com/image/thumb/Purple/ee/ff/source/128x128bb.png";
    // 9999999999 has no reading. That absence is what marks an app as unreleased, and with nothing
    // to tell its platform it is filed under appStore.
    const std::map<std::string, LookupReading> readings = {{"2222222222", mac}, {"3333333333", pad}};
    const std::vector<AppStoreConnectClient::SeenApp> seen = {
        {"2222222222", "Tide for Mac"}, {"9999999999", "Tide Next"}, {"3333333333", "Tide Pad"}};

    const std::vector<CatalogueApp> expected = {
        {Store::mac, "2222222222", "Tide for Mac", mac.icon, false},
        // Not in the public store yet.
        {Store::appStore, "9999999999", "Tide Next", std::nullopt, true},
        // Its picture address is plain http.
        {Store::iPad, "3333333333", "Tide Pad", std::nullopt, false},
    };
    EXPECT_EQ(Catalogue::fromAccount(seen, readings), expected);
    // Readings alone add nothing: without an app seen in the account the list is empty.
    EXPECT_TRUE(Catalogue::fromAccount({}, readings).empty());
}

// ---- Google Play reporting account

TEST(DeveloperCataloguePlayAccount, RequestPagesThroughTheReportingAPI) {
    // Without a token the pageToken parameter is left out altogether, which asks for the first
    // page.
    HTTPRequest first = Catalogue::playAccountRequest("ya29.token", std::nullopt);
    EXPECT_EQ(first.url, "https://playdeveloperreporting.googleapis.com/v1beta1/apps:search?pageSize=1000");
    EXPECT_EQ(first.method, "GET");
    EXPECT_EQ(first.headers, (std::map<std::string, std::string>{{"Authorization", "Bearer ya29.token"},
                                                                 {"Accept", "application/json"}}));
    EXPECT_EQ(first.body, std::nullopt);

    // The token comes from the answer and may hold any character, so it is percent-encoded: "+"
    // becomes %2B, "/" %2F, "=" %3D and "&" %26. Left raw, the "&" would start a parameter of its
    // own and the "+" could be read as a space.
    HTTPRequest next = Catalogue::playAccountRequest("ya29.token", "CgQI+/8=&x");
    EXPECT_EQ(next.url,
              "https://playdeveloperreporting.googleapis.com/v1beta1/"
              "apps:search?pageSize=1000&pageToken=CgQI%2B%2F8%3D%26x");
    EXPECT_EQ(Catalogue::playReportingScope, "https://www.googleapis.com/auth/playdeveloperreporting");
}

// A bad entry is dropped alone and does not spoil the page: of eight entries three remain. An
// entry needs a valid package name, so "not a package" falls out for its spaces and "tide" for
// having just one part. A missing or non-text displayName is no reason to drop an app; the package
// then serves as its name.
TEST(DeveloperCataloguePlayAccount, PageReadsPackagesAndTheNextToken) {
    const std::string body = R"({
        "apps": [
            {"name": "apps/com.tide.app", "packageName": "com.tide.app", "displayName": "Tide"},
            {"packageName": "com.tide.nameless"},
            {"packageName": "com.tide.numbered", "displayName": 5},
            {"packageName": "not a package", "displayName": "Broken"},
            {"packageName": "tide", "displayName": "One Piece"},
            {"displayName": "No Package"},
            "com.tide.bare",
            {"packageName": 12}
        ],
        "nextPageToken": "page-2"
    })";
    const Catalogue::PlayAccountPage page = Catalogue::parsePlayAccount(body);
    const std::vector<CatalogueApp> expected = {play("com.tide.app", "Tide"),
                                                play("com.tide.nameless", "com.tide.nameless"),
                                                play("com.tide.numbered", "com.tide.numbered")};
    EXPECT_EQ(page.apps, expected);
    EXPECT_EQ(page.next, "page-2");
}

TEST(DeveloperCataloguePlayAccount, PagesWithoutAppsOrToken) {
    // A page may hold no apps and still have a successor: the second case has an unusable "apps"
    // value, yet its token "x" is kept. Paging therefore has to go on until next is empty and must
    // not stop at the first page without apps. A token that is not text, such as 2, also ends it.
    const struct {
        std::string body;
        size_t apps;
        std::optional<std::string> next;
    } cases[] = {
        {"{}", 0, std::nullopt},
        {R"({"apps": {"packageName": "com.tide.app"}, "nextPageToken": "x"})", 0, "x"},
        // An empty token ends the paging.
        {R"({"apps": [{"packageName": "com.tide.app"}], "nextPageToken": ""})", 1, std::nullopt},
        {R"({"apps": [], "nextPageToken": 2})", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const Catalogue::PlayAccountPage page = Catalogue::parsePlayAccount(c.body);
        EXPECT_EQ(page.apps.size(), c.apps) << c.body;
        EXPECT_EQ(page.next, c.next) << c.body;
    }
}

TEST(DeveloperCataloguePlayAccount, UnreadableAnswersThrow) {
    // Only text that is not JSON, or a top level that is not an object, is an error here. "null"
    // parses as JSON, so it is reported as a missing root and not as malformed. A missing "apps"
    // key is accepted, unlike a missing "results" in parseApple.
    const struct {
        std::string body;
        ParseError error;
    } cases[] = {
        {"", ParseError::malformed("not JSON")},
        {"<html>", ParseError::malformed("not JSON")},
        {"[{\"packageName\":\"com.tide.app\"}]", ParseError::missing("root")},
        {"null", ParseError::missing("root")},
    };
    for (const auto& c : cases) {
        std::optional<ParseError> error = thrown<ParseError>([&] { Catalogue::parsePlayAccount(c.body); });
        EXPECT_EQ(error, c.error) << c.body;
    }
}

// ---- Google Play developer pages

TEST(DeveloperCataloguePlayPage, RecordedDetailsPagesLinkTheDevelopersShowcase) {
    // The page links the numeric dev address, which is kept as the showcase. The list address is
    // not read from the page but built from the name, so "Google LLC" becomes
    // developer?id=Google+LLC.
    EXPECT_EQ(Catalogue::playDeveloper(fixtures::storeFixture("play-details/minecraft-en-us-2026.html")),
              (Catalogue::PlayDeveloper{"Mojang", "https://play.google.com/store/apps/developer?id=Mojang",
                                        "https://play.google.com/store/apps/dev?id=4772240228547998649"}));
    EXPECT_EQ(
        Catalogue::playDeveloper(fixtures::storeFixture("play-details/google-translate-en-us-2026.html")),
        (Catalogue::PlayDeveloper{"Google LLC", "https://play.google.com/store/apps/developer?id=Google+LLC",
                                  "https://play.google.com/store/apps/dev?id=5700313618786177705"}));
}

// Two kinds of link count. A dev?id= link fills showcase, and its text, when there is any, is
// encoded into a list address. A developer?id= link fills list with its own address and leaves
// showcase empty, and its name is the link's text or, without text, the decoded id.
TEST(DeveloperCataloguePlayPage, DeveloperLinks) {
    using Developer = std::optional<Catalogue::PlayDeveloper>;
    const std::string site = "https://play.google.com/store/apps/";
    // A name that builds an address is form-encoded: "Tom & Jerry Café" gives
    // Tom+%26+Jerry+Caf%C3%A9. In the other direction an id is decoded for the name, so A%2BB
    // reads as "A+B" while the address keeps A%2BB. The id %FF is not valid UTF-8 once decoded, so
    // the name stays empty though the address is kept. A first link with an unusable id, "1 2",
    // ends the search even though a good link follows.
    const struct {
        std::string page;
        Developer developer;
    } cases[] = {
        {R"(<p><a class="x" href="/store/apps/dev?id=123" data-y="z">Example Games</a></p>)",
         Catalogue::PlayDeveloper{"Example Games", site + "developer?id=Example+Games", site + "dev?id=123"}},
        {R"(<a href="/store/apps/developer?id=Example+Games"></a>)",
         Catalogue::PlayDeveloper{"Example Games", site + "developer?id=Example+Games", std::nullopt}},
        // The link's text wins over its id; tags, entities and no-break spaces are cleaned away.
        {"<a href=\"/store/apps/developer?id=X\">\n <span><b>Tom &amp; Jerry</b>&#160;Co</span>\xC2\xA0</a>",
         Catalogue::PlayDeveloper{"Tom & Jerry Co", site + "developer?id=X", std::nullopt}},
        {R"(<a href="/store/apps/dev?id=7"><span>Tom &amp; Jerry Café</span></a>)",
         Catalogue::PlayDeveloper{"Tom & Jerry Café", site + "developer?id=Tom+%26+Jerry+Caf%C3%A9",
                                  site + "dev?id=7"}},
        // A showcase without a name has no list address.
        {R"(<a href="/store/apps/dev?id=7"> <img src="x"> </a>)",
         Catalogue::PlayDeveloper{"", std::nullopt, site + "dev?id=7"}},
        {R"(<a href="/store/apps/developer?id=Caf%C3%A9+Games&amp;hl=en"></a>)",
         Catalogue::PlayDeveloper{"Café Games", site + "developer?id=Caf%C3%A9+Games&hl=en", std::nullopt}},
        {R"(<a href="/store/apps/developer?id=A%2BB&amp;hl=en"></a>)",
         Catalogue::PlayDeveloper{"A+B", site + "developer?id=A%2BB&hl=en", std::nullopt}},
        // Only an id right after the "?" makes a developer link.
        {R"(<a href="/store/apps/developer?hl=en&amp;id=A"></a>)", std::nullopt},
        {R"(<a href="/store/apps/developer?id=%FF"></a>)",
         Catalogue::PlayDeveloper{"", site + "developer?id=%FF", std::nullopt}},
        // The first link counts, also when a later one would read better.
        {R"(<a href="/store/apps/dev?id=1">First</a><a href="/store/apps/developer?id=Second">Second</a>)",
         Catalogue::PlayDeveloper{"First", site + "developer?id=First", site + "dev?id=1"}},
        {R"(<a href="/store/apps/dev?id=1 2">Spaced</a><a href="/store/apps/dev?id=3">Later</a>)",
         std::nullopt},
        {R"(<a href="/store/apps/details?id=com.example.app">App</a>)", std::nullopt},
        {R"(<a href="/store/apps/developer?id=Unclosed">Unclosed)", std::nullopt},
        {R"(<A HREF="/store/apps/developer?id=Upper">Upper</A>)", std::nullopt},
        {"", std::nullopt},
    };
    // An empty page and a page without a usable link give the same empty result, so a caller
    // cannot tell them apart from this value.
    for (const auto& c : cases)
        EXPECT_EQ(Catalogue::playDeveloper(c.page), c.developer) << c.page;
}

TEST(DeveloperCataloguePlayPage, RequestAppendsLanguageAndCountry) {
    // The parameters join with "&" where the address already has a query and with "?" where it has
    // none. They go before a "#", because a browser or client does not send the fragment to the
    // server, and parameters placed after it would be lost.
    const struct {
        std::string page;
        std::string url;
    } cases[] = {
        {"https://play.google.com/store/apps/developer?id=Example+Games",
         "https://play.google.com/store/apps/developer?id=Example+Games&hl=fr&gl=CA"},
        {"https://play.google.com/store/apps/dev?id=123",
         "https://play.google.com/store/apps/dev?id=123&hl=fr&gl=CA"},
        {"https://play.google.com/store/apps/collection",
         "https://play.google.com/store/apps/collection?hl=fr&gl=CA"},
        {"https://play.google.com/store/apps/dev?id=1#top",
         "https://play.google.com/store/apps/dev?id=1&hl=fr&gl=CA#top"},
    };
    for (const auto& c : cases) {
        // The country comes before the language in the arguments, but hl comes before gl in the
        // address. Both are strings, so swapped arguments would compile. The country is put in
        // upper case.
        HTTPRequest request = Catalogue::playRequest(c.page, "ca", "fr");
        EXPECT_EQ(request.url, c.url);
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(
            request.headers,
            (std::map<std::string, std::string>{{"User-Agent", std::string(StoreConstants::chromeUA)}}));
        EXPECT_EQ(request.body, std::nullopt);
    }
    // The language is encoded as well, so "a&b" stays one value and cannot add a parameter.
    EXPECT_EQ(Catalogue::playRequest("https://play.google.com/store/apps/dev?id=1", "us", "a&b").url,
              "https://play.google.com/store/apps/dev?id=1&hl=a%26b&gl=US");
}

TEST(DeveloperCataloguePlayPage, RecordedNameAddressedDeveloperPage) {
    // The apps are expected in page order with full icon addresses. The third package has an
    // underscore, which the package check has to let through.
    const std::vector<CatalogueApp> expected = {
        play(
            "com.mojang.minecraftpe", "Minecraft: Dream it, Build it!",
            playIcon("tI4StRSPVhpGJH5R013naszLUawOjao1ya8FvyaNO7XY_cJFHFqo1EFaEJv_7zz3rRJ5lEpLiw14ZqQLCOYc")),
        play(
            "com.mojang.minecraftedu", "Minecraft Education",
            playIcon("JbaRbEMRaS8-9MT-jS7P_iiqgJZq1OVh6VM-OEaMuHj6em7JV3ZvuBHoFhg6z8lHCIG81d66boVJl7LUTQZJ")),
        play(
            "com.mojang.minecraftedu_preview", "Minecraft Education Preview",
            playIcon("5CYR9pg3yewmJIZxAiIbIHZnv7Iolx0R4QdmBW5NpjIZfYfd_kY5SF_UnxRIAWMcM_mUECSO77JRKinVrthG")),
    };
    EXPECT_EQ(Catalogue::parsePlayDeveloper(
                  fixtures::storeFixture("play-developer/mojang-developer-name-2026.html")),
              expected);
}

TEST(DeveloperCataloguePlayPage, RecordedShowcasePage) {
    const std::vector<CatalogueApp> apps =
        Catalogue::parsePlayDeveloper(fixtures::storeFixture("play-developer/google-dev-numeric-2026.html"));
    // Pairs of package and displayed name, in page order.
    const std::vector<std::pair<std::string, std::string>> expected = {
        // The page's banner links the featured app without text: it is named by its package.
        {"com.google.android.googlequicksearchbox", "com.google.android.googlequicksearchbox"},
        {"com.google.android.apps.messaging", "Google Messages"},
        {"com.google.android.apps.youtube.unplugged", "YouTube TV: Live TV & more"},
        {"com.google.android.apps.bard", "Google Gemini"},
        {"com.google.android.apps.authenticator2", "Google Authenticator"},
        {"com.google.android.apps.youtube.kids", "YouTube Kids"},
        {"com.google.android.apps.walletnfcrel", "Google Wallet"},
        {"com.google.android.apps.translate", "Google Translate"},
        {"com.google.earth", "Google Earth"},
        {"com.google.android.apps.adm", "Google\u2019s Find Hub"},
        {"com.google.android.apps.docs.editors.docs", "Google Docs"},
    };
    // The loop indexes expected by the position in apps, so a different length has to stop the
    // test before it reads past the end.
    ASSERT_EQ(apps.size(), expected.size());
    for (size_t i = 0; i < apps.size(); ++i) {
        EXPECT_EQ(apps[i].store, Store::googlePlay);
        EXPECT_EQ(apps[i].storeID, expected[i].first);
        EXPECT_EQ(apps[i].name, expected[i].second);
        EXPECT_FALSE(apps[i].unreleased);
        // Just the banner's app at index 0 lacks a picture. For the others presence is checked
        // here, and one address is compared in full after the loop.
        EXPECT_EQ(apps[i].icon.has_value(), i != 0) << apps[i].storeID;
    }
    EXPECT_EQ(
        apps[1].icon,
        playIcon("Mgukz1fq2stUYX_lQf79gmMeDzNvRCu5eobmiJwNkXl4riNY6HZ3VB-HRW5QciwEuLnFyk_ZmHumvn8RJ5Um"));
}

TEST(DeveloperCataloguePlayPage, HandMadeDeveloperPage) {
    // A name is taken from the span's text, then from the title, then from the package. An app
    // keeps the place of its first link. Line breaks and spaces inside a name are left as they
    // stand, as "Tide\n  Last" shows.
    const std::vector<CatalogueApp> expected = {
        // Linked three times: the first link's name and icon; the screenshot before the icon is no icon.
        play("com.tide.first", "Tide & Moon", playIcon("icon1")),
        // Blank span and empty title: the package.
        play("com.tide.empty", "com.tide.empty"),
        // No span text: the title; a plain-http picture is no icon.
        play("com.tide.titled", "Tide <Pro> Plus"),
        play("com.tide.elsewhere", "Elsewhere"),
        play("com.tide.last", "Tide\n  Last", playIcon("last-icon_9")),
    };
    EXPECT_EQ(Catalogue::parsePlayDeveloper(handMade("developer-page.html")), expected);
}

TEST(DeveloperCataloguePlayPage, PagesWithoutAppLinks) {
    // A link counts only if it is closed, its href is in double quotes and the address ends right
    // after the package. The fourth page fails on the last point, because &amp;hl=en follows the
    // package.
    for (const char* page : {"", "<html><body>No apps</body></html>",
                             R"(<a href="/store/apps/details?id=com.tide.app">never closed)",
                             R"(<a href="/store/apps/details?id=com.tide.app&amp;hl=en">query</a>)",
                             R"(<a href='/store/apps/details?id=com.tide.app'>single quotes</a>)"})
        EXPECT_TRUE(Catalogue::parsePlayDeveloper(page).empty()) << page;
}

// ---- Hostile input

// Long runs that make a plain regex search quadratic; each must read in well under a second.
TEST(DeveloperCataloguePlayPage, LongHostilePagesReadQuickly) {
    // The result is at least bytes long and overshoots by less than one piece, which is why the
    // reserve adds the length of a piece. The piece must not be empty, or the loop would never
    // end.
    auto repeated = [](const std::string& piece, size_t bytes) {
        std::string out;
        out.reserve(bytes + piece.size());
        while (out.size() < bytes)
            out += piece;
        return out;
    };
    // Large enough for quadratic work to show. The page of "<a " holds about 1.67 million openers;
    // if each one scanned the rest of the page for its end, that would be some 4 trillion steps.
    const size_t size = 5'000'000;
    const std::string link = R"(<a href="/store/apps/details?id=com.tide.app">)";
    const struct {
        std::string name;
        std::string page;
        // The number of distinct apps, not of links. In "many apps" the same package is linked
        // tens of thousands of times and counts once. Garbage inside a closed link does not cost
        // the app, so those cases still expect 1.
        size_t apps;
    } cases[] = {
        {"openers", repeated("<a ", size), 0},
        {"openers closed at the end", repeated("<a ", size) + "><span>x</span></a>", 0},
        {"links never closed", repeated(R"(<a href="/store/apps/dev?id=1">)", size), 0},
        {"app links never closed", repeated(link, size), 0},
        {"app links closed at the end", repeated(link, size) + "</a>", 1},
        {"spans in one link", link + repeated("<span", size) + "</a>", 1},
        {"images in one link", link + repeated("<img ", size) + "</a>", 1},
        {"titles in one link", link + repeated(R"(title=")", size) + "</a>", 1},
        {"tag openers in one link", link + repeated("<", size) + "</a>", 1},
        {"many apps",
         repeated(R"(<a href="/store/apps/details?id=com.tide.app"><span>Tide</span></a>)", size), 1},
    };
    for (const auto& c : cases) {
        // steady_clock cannot be set back or forward during the test, which the system clock can.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Catalogue::parsePlayDeveloper(c.page).size(), c.apps) << c.name;
        // None of these pages has a closed link to a developer, so this reader has to search to
        // the end and find nothing. Its time counts towards the same limit.
        EXPECT_EQ(Catalogue::playDeveloper(c.page), std::nullopt) << c.name;
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The limit is far above the expected time so that slow machines and instrumented builds
        // pass, yet quadratic work on these sizes would still exceed it.
        EXPECT_LT(seconds, 10.0) << c.name;
    }
}

TEST(DeveloperCatalogue, ReadersNeverFailOnTruncatedOrRandomBytes) {
    const std::string page = fixtures::storeFixture("play-developer/mojang-developer-name-2026.html");
    const std::string details = fixtures::storeFixture("play-details/minecraft-en-us-2026.html");
    const std::string lookup = handMade("developer-lookup.json");
    const std::string account =
        R"({"apps":[{"packageName":"com.tide.app","displayName":"Tide"}],"nextPageToken":"n"})";
    // The seed is fixed and the standard defines the output of mt19937, so a failure comes back on
    // the next run and on other platforms. Plain % is used below for the same reason: the results
    // of the standard distributions differ between libraries.
    std::mt19937 random(20260707);
    // The first three readers must not throw at all, so they stand outside a try. The other two
    // may throw ParseError and nothing else; any other exception escapes and fails the test.
    auto everything = [](const std::string& bytes) {
        Catalogue::parsePlayDeveloper(bytes);
        Catalogue::playDeveloper(bytes);
        Catalogue::parseAppleDeveloper(bytes, "1111111111");
        try {
            Catalogue::parseApple(bytes);
        } catch (const ParseError&) {
        }
        try {
            Catalogue::parsePlayAccount(bytes);
        } catch (const ParseError&) {
        }
    };
    for (int i = 0; i < 12; ++i) {
        // The cut is always shorter than the text. The remainder needs a text that is not empty,
        // so an empty fixture would divide by zero here.
        everything(page.substr(0, random() % page.size()));
        // This one keeps the end of the page instead of its start, so the reader begins in the
        // middle of a tag or a character.
        everything(details.substr(random() % details.size()));
        everything(lookup.substr(0, random() % lookup.size()));
        everything(account.substr(0, random() % account.size()));
        // Between 0 and 4095 bytes, so empty input can occur as well.
        std::string noise(random() % 4096, '\0');
        for (char& c : noise)
            c = static_cast<char>(random() % 256);
        everything(noise);
        // Markup-shaped noise, invalid UTF-8 included.
        const char* pieces[] = {"<a ",
                                "href=\"/store/apps/details?id=",
                                "com.x",
                                "\"",
                                ">",
                                "</a>",
                                "<span>",
                                "</span>",
                                "<img src=\"https://play-lh.googleusercontent.com/",
                                "=s64",
                                "\xFF\xC3",
                                "&amp;",
                                "title=\"",
                                "dev?id=",
                                "<"};
        std::string markup;
        // Random bytes almost never form a tag, so whole fragments are strung together to get past
        // the first checks into the code that reads links, names and pictures.
        for (int n = 0; n < 400; ++n)
            markup += pieces[random() % std::size(pieces)];
        everything(markup);
    }
    // A cut page reads the apps whose links it holds whole, and only those: the first ones of the page.
    const std::vector<CatalogueApp> all = Catalogue::parsePlayDeveloper(page);
    // The last cut drops a single byte. In the third the multiplication comes first, since 9 / 10
    // in whole numbers is 0.
    for (size_t cut : {page.size() / 4, page.size() / 2, page.size() * 9 / 10, page.size() - 1}) {
        const std::vector<CatalogueApp> read = Catalogue::parsePlayDeveloper(page.substr(0, cut));
        // std::equal takes the length of the first range and would read past the end of all if
        // read were longer, so this check has to stop the test first.
        ASSERT_LE(read.size(), all.size());
        EXPECT_TRUE(std::equal(read.begin(), read.end(), all.begin())) << cut;
    }
}

// ---- Adding chosen apps

class DeveloperCatalogueAdd : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // database and no trigger left from another one.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // A fixed time, so that the moment stored with a picture can be compared exactly.
    const Instant now = at("2026-07-07 10:00:00.000");

    // Stores an app ahead of the call to add, to stand for one already tracked. The id is left
    // empty on the way in, and the returned record is the stored one, which tests compare with
    // later.
    TrackedApp track(Store store, std::string storeID, std::string name, bool isMine,
                     std::optional<std::string> label = std::nullopt) const {
        return db->upsert(
            TrackedApp{std::nullopt, store, std::move(storeID), std::move(name), isMine, label});
    }
    // Keys the stored apps by CatalogueApp::id, for example "ios:1111111111", so a test can fetch
    // one without knowing its row id.
    std::map<std::string, TrackedApp> tracked() const {
        std::map<std::string, TrackedApp> out;
        for (const TrackedApp& app : db->apps())
            out.emplace(CatalogueApp{app.store, app.storeID}.id(), app);
        return out;
    }
    // Makes the database refuse inserts into a table while the SQL condition holds; "1" refuses
    // every one. ABORT undoes just the failing statement and leaves earlier ones of the
    // transaction in place, so if those vanish too, it is because add rolled them back. The
    // trigger's name is fixed, so a test can call this once.
    void failInserts(const std::string& table, const std::string& when) const {
        db->write([&](SQLiteConnection& c) {
            c.execute("CREATE TRIGGER refuse BEFORE INSERT ON " + table + " WHEN " + when +
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        });
    }
};

TEST_F(DeveloperCatalogueAdd, NewAppsBecomeTheUsersOwnWithTheirPictures) {
    const std::string icon = "https://is1-ssl.mzstatic.com/image/thumb/Purple/aa/bb/source/128x128bb.png";
    const std::vector<CatalogueApp> chosen = {
        {Store::appStore, "1111111111", "Tide Pro", icon, false},
        {Store::appStore, "9999999999", "Tide Next", std::nullopt, true},
        play("com.tide.app", "Tide", playIcon("abc")),
    };
    // The answer follows the order of the choice. The second app is unreleased and has no picture,
    // which the checks below rely on.
    const std::vector<TrackedApp> added = Catalogue::add(chosen, *db, "gb", now);

    ASSERT_EQ(added.size(), 3u);
    for (size_t i = 0; i < added.size(); ++i) {
        // The ids are dereferenced further down, so a missing one has to end the test here.
        ASSERT_TRUE(added[i].id.has_value());
        EXPECT_EQ(added[i], (TrackedApp{added[i].id, chosen[i].store, chosen[i].storeID, chosen[i].name, true,
                                        std::nullopt}));
    }
    EXPECT_EQ(db->apps(), added);
    // Whether an app is unreleased is kept apart from its TrackedApp record, as a set of row ids.
    EXPECT_EQ(StoreAppStore::unreleasedApps(*db), std::set<int64_t>{*added[1].id});

    // A picture is stored per store, store ID and country, so it has to be looked up with the
    // country that was given to add.
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "1111111111", "gb"),
              (StoreApp{Store::appStore, "1111111111", "gb", "Tide Pro",
                        AppFace{icon, std::nullopt, std::nullopt}, now}));
    EXPECT_EQ(
        StoreAppStore::storeApp(*db, Store::googlePlay, "com.tide.app", "gb"),
        (StoreApp{Store::googlePlay, "com.tide.app", "gb", "Tide", AppFace{playIcon("abc"), {}, {}}, now}));
    // An app without an icon gets no row at all, rather than a row with an empty picture.
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "9999999999", "gb"), std::nullopt);
}

TEST_F(DeveloperCatalogueAdd, TrackedAppsKeepTheirNameAndLabel) {
    // One app is tracked as a competitor's and the other as the user's own. Both have stored names
    // that differ from the chosen ones, so an overwritten name would show.
    const TrackedApp competitor = track(Store::googlePlay, "com.rival.app", "Rival (stored)", false, "Rival");
    const TrackedApp mine = track(Store::appStore, "1111111111", "Tide Pro (stored)", true, "Tide");

    // The second app is chosen with unreleased set although the user already owns it. The flag
    // must not be taken over, which the check for an empty unreleased set confirms.
    const std::vector<TrackedApp> added = Catalogue::add(
        {play("com.rival.app", "Rival New Name"),
         {Store::appStore, "1111111111", "Tide Pro", "https://a.mzstatic.com/t/128x128bb.png", true}},
        *db, "us", now);

    // The competitor is now the user's own, under its stored name and label; the user's own app is left
    // alone and not answered, but its picture is kept.
    EXPECT_EQ(added, (std::vector<TrackedApp>{{competitor.id, Store::googlePlay, "com.rival.app",
                                               "Rival (stored)", true, "Rival"}}));
    EXPECT_EQ(tracked().at("ios:1111111111"), mine);
    EXPECT_TRUE(StoreAppStore::unreleasedApps(*db).empty());
    // The tracked name and the name stored with the picture are separate: the first stays "Tide
    // Pro (stored)", the second is the chosen "Tide Pro".
    std::optional<StoreApp> face = StoreAppStore::storeApp(*db, Store::appStore, "1111111111", "us");
    ASSERT_TRUE(face.has_value());
    EXPECT_EQ(face->face.icon, "https://a.mzstatic.com/t/128x128bb.png");
    EXPECT_EQ(face->name, "Tide Pro");
}

// Both entries have the id android:com.tide.app, and the first one wins, so the name is "Tide" and
// not "Tide again". An empty choice is allowed and adds nothing.
TEST_F(DeveloperCatalogueAdd, AnAppChosenTwiceIsAddedOnce) {
    const std::vector<TrackedApp> added =
        Catalogue::add({play("com.tide.app", "Tide"), play("com.tide.app", "Tide again")}, *db, "us", now);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].name, "Tide");
    EXPECT_EQ(db->apps(), added);
    EXPECT_TRUE(Catalogue::add({}, *db, "us", now).empty());
}

TEST_F(DeveloperCatalogueAdd, AFailedUpsertUndoesTheWholeChoice) {
    track(Store::googlePlay, "com.rival.app", "Rival", false);
    failInserts("app", "NEW.store_id = 'com.tide.refused'");
    // The refused app comes last, so by then the competitor has been made the user's own and
    // com.tide.new has been inserted. Both changes have to be undone, which needs all the upserts
    // in one transaction.
    const std::vector<CatalogueApp> chosen = {play("com.rival.app", "Rival"), play("com.tide.new", "New"),
                                              play("com.tide.refused", "Refused", playIcon("r"))};
    EXPECT_TRUE(thrown<std::exception>([&] { Catalogue::add(chosen, *db, "us", now); }).has_value());
    const auto apps = tracked();
    // Just the competitor is left, and the next check shows that it is not the user's own again.
    EXPECT_EQ(apps.size(), 1u);
    EXPECT_FALSE(apps.at("android:com.rival.app").isMine);
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::googlePlay, "com.tide.refused", "us"), std::nullopt);
}

// Pictures are written after the apps are committed, so a failure there does not take the apps
// back. The exception still reaches the caller, who therefore cannot conclude from it that nothing
// was added. A second call would not answer this app again, because it is already the user's own,
// but it would try to store the picture once more.
TEST_F(DeveloperCatalogueAdd, AFailedPictureWriteKeepsTheAddedApps) {
    failInserts("store_app", "1");
    const std::vector<CatalogueApp> chosen = {play("com.tide.app", "Tide", playIcon("t"))};
    EXPECT_TRUE(thrown<std::exception>([&] { Catalogue::add(chosen, *db, "us", now); }).has_value());
    EXPECT_TRUE(tracked().at("android:com.tide.app").isMine);
}

}  // namespace
}  // namespace quorvel
