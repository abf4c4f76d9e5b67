// Reading the developer's own catalogue: which source each store's list comes from, how the account
// apps are looked up, when a developer page counts as complete, and what every failure leaves.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Catalogue/CatalogueReader.h"
#include "QuorvelCore/Catalogue/DeveloperCatalogue.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/AccountRigs.h"
#include "support/Fixtures.h"
#include "support/TestKeys.h"

namespace quorvel {

// Readable failures; defined beside the developer catalogue's tests.
void PrintTo(const CatalogueApp& app, std::ostream* out);

namespace {

using testing::HandlerTransport;
using testing::replyFailure;
using testing::replyStatus;
using testing::replyWith;
using testing::ScriptedReply;
using testing::ScriptedTransport;

// An App Store app as a lookup answer lists it: on the iPhone unless told otherwise.
struct LookupApp {
    // Goes into the JSON as a bare number, so it has to consist of digits.
    std::string id;
    std::string name;
    std::string kind = "software";
    // Together with the kind, the devices decide the store of the app as read back: an iPad alone
    // gives the iPad store, and mac-software with no device gives the Mac.
    std::vector<std::string> devices = {"iPhone15-iPhone15"};
};

// Puts the JSON together from raw text without escaping, so names and artists must not contain
// quotes or backslashes. Without an artist the result names no developer at all, neither by id nor
// by name.
std::string lookupResult(const LookupApp& app, const std::optional<std::string>& artist = std::nullopt) {
    std::string devices;
    for (const std::string& device : app.devices)
        devices += (devices.empty() ? "\"" : ",\"") + device + "\"";
    // The array of devices is closed in both branches of the condition further down, since the
    // artist's fields, when there are any, follow directly after it.
    return R"({"wrapperType":"software","kind":")" + app.kind + R"(","trackId":)" + app.id +
           R"(,"trackName":")" + app.name + R"(","supportedDevices":[)" + devices +
           (artist ? R"(],"artistId":284417353,"artistName":")" + *artist + "\"" : "]") +
           R"(,"artworkUrl100":"https://is1-ssl.mzstatic.com/image/thumb/Purple/aa/)" + app.id +
           R"(/source/100x100bb.jpg"})";
}

std::string lookupAnswer(const std::vector<std::string>& results) {
    std::string joined;
    for (const std::string& result : results)
        joined += (joined.empty() ? "" : ",") + result;
    return R"({"resultCount":)" + std::to_string(results.size()) + R"(,"results":[)" + joined + "]}";
}

// A developer's software in the App Store: `count` iPhone apps, named by their artist when given.
std::string developerSoftware(int count, const std::optional<std::string>& artist) {
    std::vector<std::string> results;
    // The ids start at 5000, clear of the 1111111111 that stands for the user's own app, so the
    // number of apps in the list is exactly the count asked for.
    for (int i = 0; i < count; ++i)
        results.push_back(lookupResult({std::to_string(5000 + i), "App " + std::to_string(i)}, artist));
    return lookupAnswer(results);
}

// A Google Play developer page linking `count` apps.
std::string playDeveloperPage(int count) {
    std::string page = "<html><body>";
    // The packages are com.tide.app0, com.tide.app1 and so on. The first is also the user's own
    // app in these tests, as it would be on its developer's real page.
    for (int i = 0; i < count; ++i)
        page += R"(<a href="/store/apps/details?id=com.tide.app)" + std::to_string(i) + R"("><span>Tide )" +
                std::to_string(i) + "</span></a>";
    return page + "</body></html>";
}

std::string ascApps(const std::vector<std::pair<std::string, std::string>>& apps) {
    std::string data;
    for (const auto& [id, name] : apps)
        data += std::string(data.empty() ? "" : ",") + R"({"type":"apps","id":")" + id +
                R"(","attributes":{"name":")" + name + R"("}})";
    return R"({"data":[)" + data + "]}";
}

// Without a next token the field is left out altogether, which is how the reader recognises the
// last page.
std::string playAccountPage(const std::vector<std::string>& packages,
                            const std::optional<std::string>& next) {
    std::string apps;
    for (const std::string& package : packages)
        apps += std::string(apps.empty() ? "" : ",") + R"({"packageName":")" + package +
                R"(","displayName":"Name of )" + package + R"("})";
    return R"({"apps":[)" + apps + "]" + (next ? R"(,"nextPageToken":")" + *next + "\"" : "") + "}";
}

// The ids and the country of a lookup request; nothing for any other address.
std::optional<std::pair<std::vector<std::string>, std::string>> lookupOf(const std::string& url) {
    // The developer's software is requested from the same lookup address, so it passes this check
    // too. Tests that count lookups have to count that request as well.
    if (url.find(std::string(StoreHosts::iTunesLookup) + "/lookup?") == std::string::npos)
        return std::nullopt;
    std::vector<std::string> ids;
    std::string country;
    for (const WebAddress::QueryPart& part : WebAddress::queryParts(url)) {
        const std::string value(part.value.value_or(""));
        if (part.name == "id") {
            // Splits the list at its commas. For "1,2" the first round takes "1" and moves to
            // index 2; the second finds no comma, takes the rest up to the end and moves to 4,
            // past the size of 3, which ends the loop.
            for (size_t start = 0; start <= value.size();) {
                const size_t comma = std::min(value.find(',', start), value.size());
                ids.push_back(value.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (part.name == "country") {
            country = value;
        }
    }
    return std::pair(ids, country);
}

// One of the user's own apps, without a database id, since the reader works from the store and the
// store id.
TrackedApp own(Store store, std::string storeID) {
    return TrackedApp{std::nullopt, store, std::move(storeID), "Mine", true, std::nullopt};
}

const ASCCredentials firstKey{"issuer", "KEY1", testing::p256KeyPEM()};
const ASCCredentials secondKey{"issuer", "KEY2", testing::p256KeyPEM()};
const PlayServiceAccount serviceAccount{"reader@example.iam.gserviceaccount.com", testkeys::rsaKeyPEM()};

// The public store pages answer through a real fetcher from `pages` (by exact address), lookups of
// several ids from `lookups` when set, anything else 404; the account APIs answer from `api`'s script.
struct ReaderRig {
    // The fetcher, its pacer, its circuit breaker and the reader share this one virtual clock, so
    // waiting between requests takes no real time.
    std::shared_ptr<VirtualSleeper> clock =
        std::make_shared<VirtualSleeper>(Instant(std::chrono::milliseconds(1'767'225'600'000)));
    std::map<std::string, ScriptedReply> pages;
    // Given the ids and the country of a lookup, the answer's results.
    std::function<std::vector<std::string>(const std::vector<std::string>&, const std::string&)> lookups;
    // The handler looks into pages and lookups when a request arrives, so a test may fill them
    // after the rig is built. As it captures this, a rig must not be copied or moved once
    // constructed.
    std::shared_ptr<HandlerTransport> web =
        std::make_shared<HandlerTransport>([this](const HTTPRequest& request) {
            // An exact address goes before the lookup function. This lets one test script a single
            // lookup to fail or answer by address, and another answer whatever ids are asked for.
            if (auto found = pages.find(request.url); found != pages.end())
                return found->second;
            if (auto lookup = lookupOf(request.url); lookup && lookups)
                return replyWith(lookupAnswer(lookups(lookup->first, lookup->second)));
            return replyStatus(404);
        });
    std::shared_ptr<ScriptedTransport> api = std::make_shared<ScriptedTransport>();
    // A real fetcher with its real rules, on top of the scripted transport. It uses web and clock,
    // so it has to stay declared after both of them.
    std::shared_ptr<Fetcher> fetcher = std::make_shared<Fetcher>(
        web, std::make_shared<HostPacer>(0.0, 0.0, clock, [] { return 0.0; }), RetryPolicy(),
        std::make_shared<CircuitBreaker>(1800, 3, clock, nullptr, Calendar::utc()), clock,
        [] { return true; });
    // Both the keys and the service account reach the reader through functions that are called
    // during a reading, so setting them just before read is enough. Left empty, they mean that no
    // account is connected.
    std::vector<ASCCredentials> keys;
    std::optional<PlayServiceAccount> service;

    std::vector<CatalogueList> read(const std::vector<TrackedApp>& yourApps,
                                    const std::string& country = "us", const std::string& language = "en") {
        return reading(yourApps, country, language).lists;
    }
    CatalogueReader::Reading reading(const std::vector<TrackedApp>& yourApps,
                                     const std::string& country = "us", const std::string& language = "en") {
        // A new reader for each reading, so nothing is carried over between two calls on the same
        // rig but the scripted answers, the clock and the state of the fetcher.
        const CatalogueReader reader(
            fetcher, api, [this] { return keys; }, [this] { return service; },
            [this] { return clock->now(); });
        return reader.read(yourApps, country, language);
    }

    // In the order of sending, and with the requests that were refused or failed, so comparing the
    // list also proves which pages were not asked for.
    std::vector<std::string> webURLs() const {
        std::vector<std::string> urls;
        for (const HTTPRequest& request : web->sent())
            urls.push_back(request.url);
        return urls;
    }
    // The lookups of several ids sent, as (ids, country), in order.
    std::vector<std::pair<std::vector<std::string>, std::string>> lookupsSent() const {
        std::vector<std::pair<std::vector<std::string>, std::string>> sent;
        for (const std::string& url : webURLs())
            if (auto lookup = lookupOf(url))
                sent.push_back(*lookup);
        return sent;
    }

    // An App Store developer page for app 1111111111 by the developer 284417353.
    void appleDeveloper(const std::string& software, const std::string& country = "us") {
        // The app's own lookup names the developer "Tide Works Ltd", unlike the developer's
        // software, where tests use "Tide Works". The difference shows which of the two answers a
        // list took its name from.
        pages[ITunesLookup::request({"1111111111"}, country).url] =
            replyWith(lookupAnswer({lookupResult({"1111111111", "Tide Pro"}, "Tide Works Ltd")}));
        pages[DeveloperCatalogue::appleRequest("284417353", country).url] = replyWith(software);
    }
    // The Google Play details page of com.tide.app0 and the developer pages it links.
    void playDeveloper(std::optional<std::string> list, std::optional<std::string> showcase) {
        // The page links only the showcase address, by number. The address of the list page is
        // made from the developer's name in that link, with a plus for the space.
        pages[PlayDetails::request("com.tide.app0", "en", "us").url] =
            replyWith(R"(<a href="/store/apps/dev?id=77">Tide Works</a>)");
        // A page left out is not scripted, so the rig answers it with 404. That is how a test has
        // the list or the showcase refused.
        if (list)
            pages[DeveloperCatalogue::playRequest(
                      "https://play.google.com/store/apps/developer?id=Tide+Works", "us", "en")
                      .url] = replyWith(*list);
        if (showcase)
            pages[DeveloperCatalogue::playRequest("https://play.google.com/store/apps/dev?id=77", "us", "en")
                      .url] = replyWith(*showcase);
    }
    // The token exchange answers a token; the reporting API answers the pages in order.
    void playAccount(std::vector<ScriptedReply> pages) {
        service = serviceAccount;
        api->script(std::string(StoreHosts::googleOAuthToken), {replyWith(R"({"access_token":"token-1"})")});
        // Here pages is the parameter, the answers of the reporting API, and not the member of the
        // same name that holds the public pages.
        api->script(std::string(StoreHosts::googlePlayReporting), std::move(pages));
    }
};

// Each id carries its store in front, such as "mac:2222222222", so comparing ids also checks which
// store an app was put in.
std::vector<std::string> idsOf(const CatalogueList& list) {
    std::vector<std::string> ids;
    for (const CatalogueApp& app : list.apps)
        ids.push_back(app.id());
    return ids;
}

// ---- Which source

TEST(CatalogueReader, NothingToReadAsksNothing) {
    ReaderRig rig;
    EXPECT_TRUE(rig.read({}).empty());
    EXPECT_TRUE(rig.web->sent().empty());
    EXPECT_EQ(rig.api->sends(), 0u);
}

TEST(CatalogueReader, TheDeveloperPageOfTheFirstReleasedOwnAppOfEachStore) {
    ReaderRig rig;
    rig.appleDeveloper(fixtures::handMade("catalogue", "developer-lookup.json"));
    // No showcase page is scripted, as a list page with apps on it makes the reader stop there.
    rig.playDeveloper(playDeveloperPage(3), std::nullopt);
    // Placeholders are never asked: their store ids name nothing in the store.
    const std::vector<CatalogueList> lists =
        rig.read({own(Store::googlePlay, "draft-0a1b2c3d"), own(Store::appStore, "draft-12345678"),
                  own(Store::iPad, "1111111111"), own(Store::googlePlay, "com.tide.app0"),
                  own(Store::appStore, "9999999999")});
    // All Apple stores share one list, so five own apps lead to two lists. The Apple one comes
    // first although a Google Play app is first among the user's apps.
    ASSERT_EQ(lists.size(), 2u);
    // The developer lookup's own name wins over the app's artist name; its Mac and iPad apps keep their
    // stores.
    EXPECT_EQ(lists[0].store, Store::appStore);
    EXPECT_EQ(lists[0].source, CatalogueList::Source::developerPage("Tide Works", true));
    // The iPad app 1111111111 is the first real Apple app, and its developer's software covers the
    // Mac, the iPad and the iPhone together.
    EXPECT_EQ(idsOf(lists[0]),
              (std::vector<std::string>{"mac:2222222222", "ipad:3333333333", "ios:1111111111"}));
    EXPECT_EQ(lists[1].store, Store::googlePlay);
    EXPECT_EQ(lists[1].source, CatalogueList::Source::developerPage("Tide Works", true));
    EXPECT_EQ(idsOf(lists[1]), (std::vector<std::string>{"android:com.tide.app0", "android:com.tide.app1",
                                                         "android:com.tide.app2"}));
    // The drafts come before the real apps of their stores, so the reader has to pass over them to
    // find its first app. 9999999999 comes after that first app and is not needed.
    for (const std::string& url : rig.webURLs()) {
        EXPECT_EQ(url.find("draft-"), std::string::npos) << url;
        EXPECT_EQ(url.find("9999999999"), std::string::npos) << url;
    }
}

TEST(CatalogueReader, SaysWhenTheComputerWasOfflineRatherThanThatThereIsNoCatalogue) {
    const std::vector<TrackedApp> mine = {own(Store::appStore, "1111111111"),
                                          own(Store::googlePlay, "com.tide.app0")};
    {
        ReaderRig rig;
        rig.pages[ITunesLookup::request({"1111111111"}, "us").url] =
            replyFailure(TransportError::Code::notConnectedToInternet);
        rig.pages[PlayDetails::request("com.tide.app0", "en", "us").url] =
            replyFailure(TransportError::Code::notConnectedToInternet);
        // Losing the connection is reported beside the lists and does not throw. Without the flag,
        // an empty result would read as a developer who has no catalogue.
        const CatalogueReader::Reading reading = rig.reading(mine);
        EXPECT_TRUE(reading.lists.empty());
        EXPECT_TRUE(reading.offline);
    }
    {
        // The accounts alone, offline: the Apple key's requests and the Play token exchange.
        ReaderRig rig;
        rig.keys = {firstKey};
        // Scripted for any host, so that both the Apple API and the token exchange of the Play
        // account meet the same lost connection.
        rig.api->script(ScriptedTransport::anyHost,
                        {replyFailure(TransportError::Code::notConnectedToInternet)});
        rig.service = serviceAccount;
        const CatalogueReader::Reading reading = rig.reading({});
        EXPECT_TRUE(reading.lists.empty());
        EXPECT_TRUE(reading.offline);
    }
    {
        // Online, with pages that name no developer: simply nothing.
        ReaderRig rig;
        // Nothing is scripted, so both stores answer 404. An answer, even a refusal, proves that
        // there is a connection, and so the flag stays off.
        const CatalogueReader::Reading reading = rig.reading(mine);
        EXPECT_TRUE(reading.lists.empty());
        EXPECT_FALSE(reading.offline);
    }
}

TEST(CatalogueReader, OnlyTheFirstOwnAppOfAStoreIsTried) {
    ReaderRig rig;
    // The second app's developer would answer; the first one's lookup finds no developer.
    rig.pages[ITunesLookup::request({"1234"}, "us").url] = replyWith(lookupAnswer({}));
    rig.appleDeveloper(developerSoftware(2, "Tide Works"));
    rig.pages[PlayDetails::request("com.first", "en", "us").url] = replyStatus(404);
    rig.playDeveloper(playDeveloperPage(2), std::nullopt);
    EXPECT_TRUE(rig.read({own(Store::appStore, "1234"), own(Store::appStore, "1111111111"),
                          own(Store::googlePlay, "com.first"), own(Store::googlePlay, "com.tide.app0")})
                    .empty());
    // Exactly two requests, one per store: a first app that leads nowhere ends the search for that
    // store, even though the second app's developer pages are ready to answer.
    EXPECT_EQ(rig.webURLs(), (std::vector<std::string>{ITunesLookup::request({"1234"}, "us").url,
                                                       PlayDetails::request("com.first", "en", "us").url}));
}

TEST(CatalogueReader, AnAccountListReplacesTheDeveloperPage) {
    ReaderRig rig;
    rig.keys = {firstKey};
    rig.api->script(std::string(StoreHosts::appStoreConnectAPI), {replyWith(ascApps({{"1", "Tide"}}))});
    rig.lookups = [](const std::vector<std::string>&, const std::string&) {
        return std::vector<std::string>{lookupResult({"1", "Tide in the store"})};
    };
    // The packages are given in the order b, a, and are expected back sorted by name.
    rig.playAccount({replyWith(playAccountPage({"com.tide.b", "com.tide.a"}, std::nullopt))});
    rig.appleDeveloper(developerSoftware(3, "Tide Works"));
    rig.playDeveloper(playDeveloperPage(3), std::nullopt);

    const std::vector<CatalogueList> lists =
        rig.read({own(Store::appStore, "1111111111"), own(Store::googlePlay, "com.tide.app0")});
    ASSERT_EQ(lists.size(), 2u);
    // The name is the account's "Tide" and not "Tide in the store"; the lookup adds the store, the
    // icon and the fact that the app is released. The artwork address ending in 100x100bb.jpg
    // becomes one ending in 128x128bb.png.
    EXPECT_EQ(lists[0], (CatalogueList{Store::appStore,
                                       CatalogueList::Source::account(),
                                       {CatalogueApp{Store::appStore, "1", "Tide",
                                                     "https://is1-ssl.mzstatic.com/image/thumb/Purple/aa/1/"
                                                     "source/128x128bb.png",
                                                     false}}}));
    EXPECT_EQ(lists[1].source, CatalogueList::Source::account());
    EXPECT_EQ(idsOf(lists[1]), (std::vector<std::string>{"android:com.tide.a", "android:com.tide.b"}));
    // Only the account apps' lookup went to the public store.
    EXPECT_EQ(rig.lookupsSent().size(), 1u);
    // Together with the line before, this shows that the developer pages scripted above stayed
    // unread: the one request to the public store was the lookup of account app 1.
    EXPECT_EQ(rig.web->sent().size(), 1u);
}

// ---- Apple accounts

TEST(CatalogueReaderAppleAccount, KeysAreMergedByIDTheFirstNameWinsAndAFailingKeyIsPassedOver) {
    ReaderRig rig;
    // The same key appears twice and is still asked twice, which gives three requests. The refusal
    // in the middle costs that key's apps and nothing else.
    rig.keys = {firstKey, secondKey, firstKey};
    rig.api->script(std::string(StoreHosts::appStoreConnectAPI),
                    {replyWith(ascApps({{"1", "Tide"}, {"2", "Moon"}})), replyStatus(401),
                     replyWith(ascApps({{"2", "Moon again"}, {"3", "Sun"}}))});
    rig.lookups = [](const std::vector<std::string>& ids, const std::string&) {
        std::vector<std::string> results;
        for (const std::string& id : ids)
            results.push_back(lookupResult({id, "Store name " + id}));
        return results;
    };
    const std::vector<CatalogueList> lists = rig.read({});
    ASSERT_EQ(lists.size(), 1u);
    std::vector<std::string> names;
    for (const CatalogueApp& app : lists[0].apps)
        names.push_back(app.name);
    // App 2 is seen by the first and the third key, as "Moon" and as "Moon again"; it is listed
    // once under the earlier name. The names come from the account, not from the lookup, and are
    // in alphabetical order.
    EXPECT_EQ(names, (std::vector<std::string>{"Moon", "Sun", "Tide"}));
    EXPECT_EQ(rig.api->sends(), 3u);
}

TEST(CatalogueReaderAppleAccount, LookupsInTheUnitedStatesFirstThenOnlyTheMissingOnesInTheUsersCountry) {
    // One row describes the account's number of apps and the lookups expected for it. An empty set
    // of known ids stands for the usual case in which the American store knows them all.
    struct Case {
        std::string country;
        int apps;
        std::set<std::string> knownInUS;                      // all when empty
        std::vector<std::pair<size_t, std::string>> lookups;  // (ids asked, country)
    };
    std::set<std::string> firstHundred;
    for (int i = 0; i < 100; ++i)
        firstHundred.insert(std::to_string(1000 + i));
    // With 320 apps the first pass takes 150, 150 and 20. The United States know 100 of them, so
    // 220 are left for Germany, in lookups of 150 and 70. "US" in capitals is the same country as
    // the first pass, so there is no second one, although four apps are missing.
    const Case cases[] = {
        {"us", 5, {}, {{5, "us"}}},
        {"US", 5, {"1000"}, {{5, "us"}}},
        {"FR", 5, {"1000", "1003"}, {{5, "us"}, {3, "fr"}}},
        {"fr", 5, {}, {{5, "us"}}},
        {"de", 320, firstHundred, {{150, "us"}, {150, "us"}, {20, "us"}, {150, "de"}, {70, "de"}}},
    };
    for (const Case& test : cases) {
        ReaderRig rig;
        rig.keys = {firstKey};
        std::vector<std::pair<std::string, std::string>> seen;
        for (int i = 0; i < test.apps; ++i)
            seen.emplace_back(std::to_string(1000 + i), "App " + std::to_string(i));
        rig.api->script(std::string(StoreHosts::appStoreConnectAPI), {replyWith(ascApps(seen))});
        // Apps unknown in the United States are known in the user's country, on the Mac.
        rig.lookups = [&](const std::vector<std::string>& ids, const std::string& country) {
            std::vector<std::string> results;
            for (const std::string& id : ids) {
                const bool inUS = test.knownInUS.empty() || test.knownInUS.contains(id);
                // An American lookup answers with just the ids known there and leaves the others
                // out, as a lookup does; it does not fail because of them.
                if (country == "us" && inUS)
                    results.push_back(lookupResult({id, id}));
                else if (country != "us")
                    results.push_back(lookupResult({id, id, "mac-software", {}}));
            }
            return results;
        };
        const std::vector<CatalogueList> lists = rig.read({}, test.country);
        // Sizes and countries are compared in the order of sending, which also fixes that the
        // American lookups are finished before those of the user's country begin.
        std::vector<std::pair<size_t, std::string>> asked;
        std::set<std::string> askedTwice;
        for (const auto& [ids, country] : rig.lookupsSent()) {
            asked.emplace_back(ids.size(), country);
            if (country != "us")
                askedTwice.insert(ids.begin(), ids.end());
        }
        EXPECT_EQ(asked, test.lookups) << test.country;
        ASSERT_EQ(lists.size(), 1u) << test.country;
        // No app of the account may get lost: one that was found in neither country is listed too,
        // marked as unreleased.
        ASSERT_EQ(lists[0].apps.size(), static_cast<size_t>(test.apps)) << test.country;
        for (const CatalogueApp& app : lists[0].apps) {
            const bool inUS = test.knownInUS.empty() || test.knownInUS.contains(app.storeID);
            // The second pass asks for exactly the apps the first one did not find.
            EXPECT_EQ(askedTwice.contains(app.storeID), !inUS && test.lookups.back().second != "us")
                << test.country << " " << app.storeID;
            // Found in neither country: known to the account only.
            const bool found = inUS || test.lookups.back().second != "us";
            EXPECT_EQ(app.unreleased, !found) << test.country << " " << app.storeID;
            // The scripted second country answers with Mac apps, so the store shows which pass
            // found an app. One that was not found at all stays with the App Store as its default.
            EXPECT_EQ(app.store, !found || inUS ? Store::appStore : Store::mac)
                << test.country << " " << app.storeID;
            // The icon comes from the lookup alone, so an app known just to the account has none.
            EXPECT_EQ(app.icon.has_value(), found) << test.country << " " << app.storeID;
        }
    }
}

TEST(CatalogueReaderAppleAccount, AFailedLookupLeavesItsAppsUnreleasedUnlessTheSecondCountryFindsThem) {
    ReaderRig rig;
    rig.keys = {firstKey};
    rig.api->script(std::string(StoreHosts::appStoreConnectAPI),
                    {replyWith(ascApps({{"1", "Tide"}, {"2", "Moon"}}))});
    // The whole American lookup fails, so both apps count as missing and both are asked for again
    // in Great Britain. The failure does not end the reading.
    rig.pages[ITunesLookup::request({"1", "2"}, "us").url] = replyStatus(500);
    rig.pages[ITunesLookup::request({"1", "2"}, "gb").url] =
        replyWith(lookupAnswer({lookupResult({"2", "Moon", "software", {"iPadPro11-iPadPro11"}})}));
    rig.pages[ITunesLookup::request({"1", "2"}, "jp").url] = replyWith("<html>not a lookup</html>");

    const std::vector<CatalogueList> inBritain = rig.read({}, "gb");
    ASSERT_EQ(inBritain.size(), 1u);
    // The British answer knows app 2 only, as an iPad app. App 1 remains with its account name,
    // without an icon and marked unreleased, which is also how an app that was really not released
    // yet would look.
    EXPECT_EQ(inBritain[0].apps,
              (std::vector<CatalogueApp>{
                  CatalogueApp{Store::iPad, "2", "Moon",
                               "https://is1-ssl.mzstatic.com/image/thumb/Purple/aa/2/source/"
                               "128x128bb.png",
                               false},
                  CatalogueApp{Store::appStore, "1", "Tide", std::nullopt, true},
              }));

    ReaderRig unreadable;
    unreadable.keys = {firstKey};
    unreadable.api->script(std::string(StoreHosts::appStoreConnectAPI),
                           {replyWith(ascApps({{"1", "Tide"}}))});
    // The user's country is the United States here, so no second pass can make up for the
    // unreadable answer. The app is listed as unreleased and not dropped.
    unreadable.pages[ITunesLookup::request({"1"}, "us").url] = replyWith("<html>not a lookup</html>");
    const std::vector<CatalogueList> lists = unreadable.read({});
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].apps,
              (std::vector<CatalogueApp>{CatalogueApp{Store::appStore, "1", "Tide", std::nullopt, true}}));
}

TEST(CatalogueReaderAppleAccount, KeysThatSeeNothingFallBackToTheDeveloperPage) {
    struct Case {
        const char* what;
        std::vector<ScriptedReply> answers;
    } cases[] = {
        {"refused", {replyStatus(401)}},
        {"no app", {replyWith(ascApps({}))}},
        {"unreadable", {replyWith("[]")}},
        {"no connection", {testing::replyFailure(TransportError::Code::notConnectedToInternet)}},
    };
    for (const Case& test : cases) {
        ReaderRig rig;
        rig.keys = {firstKey};
        rig.api->script(std::string(StoreHosts::appStoreConnectAPI), test.answers);
        rig.appleDeveloper(developerSoftware(2, "Tide Works"));
        const std::vector<CatalogueList> lists = rig.read({own(Store::appStore, "1111111111")});
        ASSERT_EQ(lists.size(), 1u) << test.what;
        EXPECT_EQ(lists[0].source, CatalogueList::Source::developerPage("Tide Works", true)) << test.what;
        // Had the account given any ids, their lookup would have come on top. Two requests show
        // that the reader went straight to the way over the developer.
        EXPECT_TRUE(rig.lookupsSent().size() == 2u) << test.what;  // the app's, the developer's
    }
}

// ---- Apple developer page

TEST(CatalogueReaderApplePage, CompleteBelowTheCapAndTheDeveloperNamedByEitherAnswer) {
    // An empty source stands for no list at all, as for the developer whose answer holds no
    // software.
    struct Case {
        int apps;
        std::optional<std::string> artist;
        std::optional<CatalogueList::Source> source;
    } cases[] = {
        {199, "Tide Works", CatalogueList::Source::developerPage("Tide Works", true)},
        {200, "Tide Works", CatalogueList::Source::developerPage("Tide Works", false)},
        {1, "Tide Works", CatalogueList::Source::developerPage("Tide Works", true)},
        // No name in the developer's answer: the name the app's lookup gave.
        {3, std::nullopt, CatalogueList::Source::developerPage("Tide Works Ltd", true)},
        {0, "Tide Works", std::nullopt},
    };
    for (const Case& test : cases) {
        ReaderRig rig;
        // Both answers are scripted for Japan alone, so a request made for another country would
        // get a 404 and leave no list.
        rig.appleDeveloper(developerSoftware(test.apps, test.artist), "jp");
        const std::vector<CatalogueList> lists = rig.read({own(Store::mac, "1111111111")}, "jp", "ja");
        if (!test.source) {
            EXPECT_TRUE(lists.empty()) << test.apps;
            continue;
        }
        ASSERT_EQ(lists.size(), 1u) << test.apps;
        // The app it started from is a Mac app, but the list of an Apple developer is filed under
        // the App Store, whichever Apple store led to it.
        EXPECT_EQ(lists[0].store, Store::appStore);
        // At 200 apps the answer may have been cut off at its limit, so the list cannot be called
        // complete; 199 is the largest number that still can.
        EXPECT_EQ(lists[0].source, *test.source) << test.apps;
        EXPECT_EQ(lists[0].apps.size(), static_cast<size_t>(test.apps));
    }
}

TEST(CatalogueReaderApplePage, AFailedStepLeavesNoList) {
    const std::string lookup = ITunesLookup::request({"1111111111"}, "us").url;
    const std::string developer = DeveloperCatalogue::appleRequest("284417353", "us").url;
    struct Case {
        const char* what;
        std::map<std::string, ScriptedReply> pages;
    } cases[] = {
        {"lookup refused", {{lookup, replyStatus(404)}}},
        {"no developer", {{lookup, replyWith(lookupAnswer({lookupResult({"1111111111", "Tide"})}))}}},
        {"developer refused",
         {{lookup, replyWith(lookupAnswer({lookupResult({"1111111111", "Tide"}, "Tide Works")}))},
          {developer, replyStatus(503)}}},
        {"developer unreadable",
         {{lookup, replyWith(lookupAnswer({lookupResult({"1111111111", "Tide"}, "Tide Works")}))},
          {developer, replyWith("<html></html>")}}},
    };
    for (const Case& test : cases) {
        ReaderRig rig;
        // Replaces the scripted pages altogether. An address that a case does not name answers
        // 404, so the first case ends at the app's lookup.
        rig.pages = test.pages;
        // The way over the developer has two steps, and the list needs both. A lookup that
        // succeeds but names no developer breaks the chain just as a refusal does.
        EXPECT_TRUE(rig.read({own(Store::appStore, "1111111111")}).empty()) << test.what;
    }
}

// ---- Google Play account

TEST(CatalogueReaderPlayAccount, PagesAreReadInTurnAndEachPackageListedOnce) {
    ReaderRig rig;
    // The first page names "page-2" as the next one, and com.a stands on both pages, as can happen
    // when a list shifts between two requests.
    rig.playAccount({replyWith(playAccountPage({"com.c", "com.a"}, "page-2")),
                     replyWith(playAccountPage({"com.a", "com.b"}, std::nullopt))});
    const std::vector<CatalogueList> lists = rig.read({own(Store::googlePlay, "com.tide.app0")});
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].store, Store::googlePlay);
    EXPECT_EQ(lists[0].source, CatalogueList::Source::account());
    EXPECT_EQ(idsOf(lists[0]), (std::vector<std::string>{"android:com.a", "android:com.b", "android:com.c"}));
    const std::vector<HTTPRequest> sent = rig.api->sent();
    // One token exchange and two pages: the token is asked for once and then serves for the second
    // page as well.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].host(), StoreHosts::googleOAuthToken);
    EXPECT_EQ(sent[1].url, DeveloperCatalogue::playAccountRequest("token-1", std::nullopt).url);
    EXPECT_EQ(sent[2].url, DeveloperCatalogue::playAccountRequest("token-1", "page-2").url);
    EXPECT_EQ(sent[2].headers.at("Authorization"), "Bearer token-1");
    // The account gives both packages and names, so unlike Apple's apps these need no lookup in
    // the public store, and the developer page of the own app is not read.
    EXPECT_TRUE(rig.web->sent().empty());
}

TEST(CatalogueReaderPlayAccount, AtMostTwentyPages) {
    ReaderRig rig;
    std::vector<ScriptedReply> pages;
    // Every page names a next one, so nothing but the reader's own limit can end the reading here.
    for (int i = 0; i < 25; ++i)
        pages.push_back(
            replyWith(playAccountPage({"com.app" + std::to_string(i)}, "next-" + std::to_string(i))));
    rig.playAccount(pages);
    const std::vector<CatalogueList> lists = rig.read({});
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].apps.size(), 20u);
    // One token exchange plus twenty pages. Reaching the limit is not a failure: the twenty apps
    // read so far are kept, unlike in the test below, where a page that fails discards the list.
    EXPECT_EQ(rig.api->sends(), 21u);
}

TEST(CatalogueReaderPlayAccount, AnyFailureDropsTheWholeAccountListForTheDeveloperPage) {
    // The token answers and the page answers are scripted apart, so that a case can fail at either
    // step. Where the token already fails, the pages stay empty because none may be asked for.
    struct Case {
        const char* what;
        std::vector<ScriptedReply> token;
        std::vector<ScriptedReply> pages;
    } cases[] = {
        {"second page fails",
         {replyWith(R"({"access_token":"t"})")},
         {replyWith(playAccountPage({"com.tide.app9"}, "2")), replyStatus(500)}},
        {"second page unreadable",
         {replyWith(R"({"access_token":"t"})")},
         {replyWith(playAccountPage({"com.tide.app9"}, "2")), replyWith("not json")}},
        {"page lost",
         {replyWith(R"({"access_token":"t"})")},
         {testing::replyFailure(TransportError::Code::timedOut)}},
        {"no app", {replyWith(R"({"access_token":"t"})")}, {replyWith(playAccountPage({}, std::nullopt))}},
        {"no token in the answer", {replyWith(R"({"token_type":"Bearer"})")}, {}},
        {"token not a text", {replyWith(R"({"access_token":7})")}, {}},
        {"token answer no object", {replyWith(R"(["t"])")}, {}},
        {"token refused", {replyStatus(400)}, {}},
        {"token exchange lost", {testing::replyFailure(TransportError::Code::networkConnectionLost)}, {}},
    };
    for (const Case& test : cases) {
        ReaderRig rig;
        rig.service = serviceAccount;
        rig.api->script(std::string(StoreHosts::googleOAuthToken), test.token);
        rig.api->script(std::string(StoreHosts::googlePlayReporting), test.pages);
        rig.playDeveloper(playDeveloperPage(2), std::nullopt);
        const std::vector<CatalogueList> lists = rig.read({own(Store::googlePlay, "com.tide.app0")});
        ASSERT_EQ(lists.size(), 1u) << test.what;
        EXPECT_EQ(lists[0].source, CatalogueList::Source::developerPage("Tide Works", true)) << test.what;
        // The app9 that the account's first page had listed must be gone. Half an account list
        // would pass for a full one, so the reader gives it up and takes the developer page, which
        // holds app0 and app1.
        EXPECT_EQ(idsOf(lists[0]),
                  (std::vector<std::string>{"android:com.tide.app0", "android:com.tide.app1"}))
            << test.what;
    }
}

TEST(CatalogueReaderPlayAccount, AnUnusableKeyAsksNothing) {
    ReaderRig rig;
    // The token request has to be signed with this key. As the text is no key, the reading gives
    // up before a request is made, and it does so without throwing.
    rig.service = PlayServiceAccount{"reader@example.iam.gserviceaccount.com", "not a key"};
    EXPECT_TRUE(rig.read({}).empty());
    EXPECT_EQ(rig.api->sends(), 0u);
}

// ---- Google Play developer pages

TEST(CatalogueReaderPlayPage, TheListPageFirstThenTheShowcaseWhichIsNeverComplete) {
    using Source = CatalogueList::Source;
    // The counts of 19 and 20 lie on either side of the limit. A list page with 20 apps may have
    // more that it does not show, so it is not complete, but it still goes before the showcase.
    struct Case {
        const char* what;
        std::optional<std::string> list;
        std::optional<std::string> showcase;
        std::optional<Source> source;
        size_t apps;
        size_t requests;  // the details page and the developer pages read
    } cases[] = {
        {"19 listed", playDeveloperPage(19), playDeveloperPage(3), Source::developerPage("Tide Works", true),
         19, 2},
        {"20 listed", playDeveloperPage(20), playDeveloperPage(3), Source::developerPage("Tide Works", false),
         20, 2},
        {"empty list", playDeveloperPage(0), playDeveloperPage(3), Source::developerPage("Tide Works", false),
         3, 3},
        {"list refused", std::nullopt, playDeveloperPage(2), Source::developerPage("Tide Works", false), 2,
         3},
        {"neither", playDeveloperPage(0), std::nullopt, std::nullopt, 0, 3},
    };
    for (const Case& test : cases) {
        ReaderRig rig;
        rig.playDeveloper(test.list, test.showcase);
        const std::vector<CatalogueList> lists = rig.read({own(Store::googlePlay, "com.tide.app0")});
        // Checked before the lists, so that it also holds for the case without any: 2 means that
        // the list page was enough, 3 that the showcase was read after it.
        EXPECT_EQ(rig.web->sent().size(), test.requests) << test.what;
        if (!test.source) {
            EXPECT_TRUE(lists.empty()) << test.what;
            continue;
        }
        ASSERT_EQ(lists.size(), 1u) << test.what;
        EXPECT_EQ(lists[0].source, *test.source) << test.what;
        EXPECT_EQ(lists[0].apps.size(), test.apps) << test.what;
    }
}

TEST(CatalogueReaderPlayPage, RecordedDetailsAndDeveloperPages) {
    ReaderRig rig;
    // The recorded page is served under the French address, because the reader asks in the
    // language and country of the user.
    rig.pages[PlayDetails::request("com.mojang.minecraftpe", "fr", "fr").url] =
        replyWith(fixtures::storeFixture("play-details/minecraft-en-us-2026.html"));
    rig.pages[DeveloperCatalogue::playRequest("https://play.google.com/store/apps/developer?id=Mojang", "fr",
                                              "fr")
                  .url] = replyWith(fixtures::storeFixture("play-developer/mojang-developer-name-2026.html"));
    const std::vector<CatalogueList> lists =
        rig.read({own(Store::googlePlay, "com.mojang.minecraftpe")}, "fr", "fr");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].source, CatalogueList::Source::developerPage("Mojang", true));
    const std::vector<std::string> ids = idsOf(lists[0]);
    // Compared as sets, since what matters with a recorded page is which apps are found and not
    // their order.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()),
              (std::set<std::string>{"android:com.mojang.minecraftpe", "android:com.mojang.minecraftedu",
                                     "android:com.mojang.minecraftedu_preview"}));

    // The list page refused: the recorded showcase page instead.
    rig.pages.erase(
        DeveloperCatalogue::playRequest("https://play.google.com/store/apps/developer?id=Mojang", "fr", "fr")
            .url);
    rig.pages[DeveloperCatalogue::playRequest("https://play.google.com/store/apps/dev?id=4772240228547998649",
                                              "fr", "fr")
                  .url] = replyWith(fixtures::storeFixture("play-developer/google-dev-numeric-2026.html"));
    // The second reading on the same rig asks for everything again, so it meets the refused list
    // page instead of remembering the earlier one.
    const std::vector<CatalogueList> showcase =
        rig.read({own(Store::googlePlay, "com.mojang.minecraftpe")}, "fr", "fr");
    ASSERT_EQ(showcase.size(), 1u);
    // The developer's name comes from the link on the details page and not from the showcase,
    // whose recording belongs to another developer. A showcase is not complete, however many apps
    // it holds.
    EXPECT_EQ(showcase[0].source, CatalogueList::Source::developerPage("Mojang", false));
    EXPECT_FALSE(showcase[0].apps.empty());
}

TEST(CatalogueReaderPlayPage, ADetailsPageWithoutADeveloperLeavesNoList) {
    // Three ways to have no developer: the page is refused, it has no link, or it is not valid
    // UTF-8 and links just another app.
    for (const ScriptedReply& details :
         {replyStatus(404), replyWith("<html>no developer link</html>"),
          replyWith("\xFF\xFE<a href=\"/store/apps/details?id=com.x\">X</a>")}) {
        ReaderRig rig;
        rig.pages[PlayDetails::request("com.tide.app0", "en", "us").url] = details;
        EXPECT_TRUE(rig.read({own(Store::googlePlay, "com.tide.app0")}).empty()) << details.body;
        // Without a developer there is no address to go on with, so the details page remains the
        // only request.
        EXPECT_EQ(rig.web->sent().size(), 1u);
    }
}

// ---- Order and cancellation

TEST(CatalogueReader, NamesSortAsPeopleReadThemAndEqualNamesKeepTheirOrder) {
    std::vector<CatalogueApp> apps = {
        {Store::appStore, "1", "App 10"}, {Store::appStore, "2", "app 2"}, {Store::appStore, "3", "App 1"},
        {Store::mac, "4", "Bee"},         {Store::iPad, "5", "bee"},       {Store::appStore, "6", "Bee"},
    };
    // Numbers compare by value and letter case does not count, so "app 2" stands between "App 1"
    // and "App 10". The three spellings of "bee" are equal, and the sort has to be stable to keep
    // them as 4, 5, 6.
    CatalogueReader::sortByName(apps);
    std::vector<std::string> ids;
    for (const CatalogueApp& app : apps)
        ids.push_back(app.id());
    EXPECT_EQ(ids, (std::vector<std::string>{"ios:3", "ios:2", "ios:1", "mac:4", "ipad:5", "ios:6"}));
}

TEST(CatalogueReader, ACancelledReadingEndsAsCancelled) {
    ReaderRig rig;
    rig.keys = {firstKey};
    rig.api->script(std::string(StoreHosts::appStoreConnectAPI), {replyWith(ascApps({{"1", "Tide"}}))});
    rig.playDeveloper(playDeveloperPage(2), std::nullopt);
    // The task is cancelled while the lookup is under way; the transfer ends as curl ends it.
    rig.lookups = [](const std::vector<std::string>&, const std::string&) -> std::vector<std::string> {
        // Both steps are needed: the task is marked as cancelled, and the transfer then ends with
        // the matching transport error, which taken alone would look like one more failed lookup.
        Task::cancelCurrent();
        throw TransportError(TransportError::Code::cancelled, "cancelled");
    };
    // Gives the test a task of its own, which has to be in place before the reading starts,
    // because cancelCurrent acts on the task that is running.
    TaskContext::Scope task{TaskContext()};
    // A failed lookup elsewhere merely leaves its apps unreleased. A cancelled one must not be
    // treated that way, or a half-read catalogue would be returned as a result.
    EXPECT_THROW(rig.read({own(Store::googlePlay, "com.tide.app0")}), CancellationError);
    // Nothing after the cancelled lookup.
    EXPECT_EQ(rig.web->sent().size(), 1u);
}

}  // namespace

}  // namespace quorvel
