/*
 * Runs FaceFiller against an in-memory database, a fake search service and a scripted HTTP
 * transport, then compares what was saved, what was asked and in what order. Seeded rows without a
 * face are looked up per country, tracked apps without an icon are tried country by country or
 * through their Google Play page, and missing icon files are downloaded last. The stages share the
 * database: an answer saved by one decides what the next still has to ask. Tests therefore seed
 * rows and script answers before the call, and read the request logs afterwards.
 */
#include "QuorvelCore/Catalogue/FaceFiller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Web/Icons/IconCache.h"
#include "support/FakeSearchService.h"
#include "support/Fixtures.h"
#include "support/IconFetchRig.h"
#include "support/JSONBuild.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/Values.h"

namespace fs = std::filesystem;

namespace FaceFillerTests {

using namespace quorvel;
using namespace quorvel::icontests;
using quorvel::testing::FakeSearchService;

// Seeded rows carry `earlier` and the calls are given `now`, so the time in a row tells whether
// the call rewrote it or left it alone.
const Instant now = testvalues::at("2026-01-15 08:30:00.000");
const Instant earlier = testvalues::at("2026-01-10 12:00:00.000");

// EXPECT_TRUE does not stop the function, so a missing file is reported by name and yields an
// empty string.
std::string picture(const std::string& name) {
    std::ifstream file(fs::path(quorvel::testpaths::fixtures()) / "images" / name, std::ios::binary);
    EXPECT_TRUE(file) << "missing picture " << name;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

const std::string iconBytes = picture("icon-16x16.png");

std::string appleIcon(const std::string& name) {
    return "https://is1-ssl.mzstatic.com/image/thumb/Purple/v4/" + name + "/128x128bb.png";
}
std::string playIcon(const std::string& name) {
    return "https://play-lh.googleusercontent.com/" + name + "=s128";
}
// Taken from PlayDetails::request itself, so the scripted key is exactly the address the filler
// asks for. With a language or country other than "en" and "us" the scripted pages would not be
// found.
std::string detailsURL(const std::string& package) {
    return PlayDetails::request(package, "en", "us").url;
}

// Rating and count left out stay empty optionals, not zeros. The saved rows are compared field by
// field, so reading("Beta", icon) must come back as {icon, {}, {}}.
LookupReading reading(std::string name, std::optional<std::string> icon, std::optional<double> rating = {},
                      std::optional<int64_t> ratingCount = {}) {
    LookupReading r;
    r.name = std::move(name);
    r.icon = std::move(icon);
    r.rating = rating;
    r.ratingCount = ratingCount;
    return r;
}

using quorvel::testing::put;

// A details page carrying only the app block, with the name, icon and rating given.
std::string detailsPage(std::optional<std::string> name, std::optional<std::string> icon,
                        std::optional<double> rating) {
    // The paths are positions in nested arrays. With the block placed at data[1][2], a name ends
    // at data[1][2][0][0] and an icon at data[1][2][95][0][3][2]. A value not given leaves its
    // path out, which is how the tests get a page without an icon or a name.
    JSON app = JSON::array();
    if (name)
        put(app, {0, 0}, *name);
    if (icon)
        put(app, {95, 0, 3, 2}, *icon);
    if (rating)
        put(app, {51, 0, 1}, *rating);
    JSON data;
    put(data, {1, 2}, app);
    return "<!doctype html><html><body><script class=\"ds:5\" nonce=\"n\">AF_initDataCallback({key: 'ds:5', "
           "hash: '7', data:" +
           data.dump() + ", sideChannel: {}});</script></body></html>";
}

std::vector<std::string> idRange(int first, int count) {
    std::vector<std::string> ids;
    for (int i = first; i < first + count; ++i)
        ids.push_back(std::to_string(i));
    return ids;
}

std::vector<std::string> lookupCountries(const FakeSearchService& search) {
    std::vector<std::string> countries;
    for (const auto& call : search.calls())
        countries.push_back(call.country);
    return countries;
}
std::vector<std::vector<std::string>> lookupBatches(const FakeSearchService& search) {
    std::vector<std::vector<std::string>> batches;
    for (const auto& call : search.calls())
        batches.push_back(call.ids);
    return batches;
}

// GoogleTest builds a new fixture for each test, so the database, the icon folder and the call log
// start empty and no test sees another's rows. The helpers are const because they change the
// database behind the pointer, not the fixture.
class FaceFillerTest : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    TempFolder folder{"keldra-faces"};
    // Built from the folder's path, so `folder` must stay declared above it: members are
    // initialised in declaration order.
    IconCache icons{folder.path() / "icons"};
    FakeSearchService search;

    // Makes the app followed without storing a store_app row for it, so storeApp() finds nothing
    // for the package until a face is saved.
    void track(Store store, const std::string& storeID) const {
        db->upsert(TrackedApp{std::nullopt, store, storeID, "App " + storeID, false, std::nullopt});
    }
    // marketID is called for the row it makes; its result is not needed. The order of the vector
    // matters, because the countries are later asked in the order the markets were entered.
    void enableMarkets(const std::vector<Market>& markets) const {
        db->write([&](SQLiteConnection& c) {
            for (const Market& market : markets)
                QuorvelDatabase::marketID(c, market);
        });
    }
    // A row as a search leaves it: a name, no face.
    void seenWithoutFace(const std::string& storeID, const std::string& country) const {
        StoreAppStore::saveStoreApps(
            *db, {StoreApp{Store::appStore, storeID, country, "Seen " + storeID, {}, earlier}});
    }
    void seenWithIcon(Store store, const std::string& storeID, const std::string& icon) const {
        StoreAppStore::saveStoreApps(
            *db, {StoreApp{store, storeID, "us", "Seen " + storeID, {icon, {}, {}}, earlier}});
    }
};

// --- App Store rows without an icon ---------------------------------------------------------------

TEST_F(FaceFillerTest, WithNothingFacelessAsksNoStoreAndStillDownloadsTheMissingIcons) {
    seenWithIcon(Store::appStore, "100", appleIcon("a"));
    seenWithIcon(Store::googlePlay, "com.example.b", playIcon("b"));
    seenWithIcon(Store::appStore, "300", appleIcon("c"));
    FetchRig rig({{appleIcon("a"), answer(iconBytes)},
                  {playIcon("b"), answer(iconBytes)},
                  {appleIcon("c"), answer(iconBytes)}});

    const FaceFiller::Report report = FaceFiller::fill(*db, search, icons, *rig.fetcher, 2, now);

    // The first number counts answers saved, the second icon files downloaded: no lookup was
    // needed, and two of the three icons fit the limit.
    EXPECT_EQ(report, (FaceFiller::Report{0, 2}));
    EXPECT_TRUE(search.calls().empty());
    // The limit takes the first two wanted: newest first, and all were seen at once, so by stored store
    // value ("android" before "ios") and id. No store page is asked for.
    std::vector<std::string> sent = rig.transport->sentURLs();
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{appleIcon("a"), playIcon("b")}));
}

// 250 ids make batches of 100, 100 and 50. The search service has no answer scripted, so the test
// also shows that an empty answer to one batch does not keep the next from being asked.
TEST_F(FaceFillerTest, LooksUpAtMostAHundredIdsARequest) {
    const std::vector<std::string> ids = idRange(1000, 250);
    for (const std::string& id : ids)
        seenWithoutFace(id, "gb");
    FetchRig rig({});

    FaceFiller::fill(*db, search, icons, *rig.fetcher, 300, now);

    const std::vector<std::vector<std::string>> expected = {
        std::vector<std::string>(ids.begin(), ids.begin() + 100),
        std::vector<std::string>(ids.begin() + 100, ids.begin() + 200),
        std::vector<std::string>(ids.begin() + 200, ids.end()),
    };
    EXPECT_EQ(lookupBatches(search), expected);
    EXPECT_EQ(lookupCountries(search), (std::vector<std::string>{"gb", "gb", "gb"}));
}

TEST_F(FaceFillerTest, SavesEachAnswerInItsCountryAndFetchesItsIcon) {
    seenWithoutFace("11", "us");
    seenWithoutFace("12", "us");
    seenWithoutFace("11", "de");
    seenWithoutFace("13", "fr");
    search.onLookup("us", {{"11", reading("Tide", appleIcon("tide"), 4.5, 1200)}});
    search.onLookup("de", {{"11", reading("Gezeiten", appleIcon("tide-de"), 4.0, 80)}});
    search.onLookup("fr", {{"13", reading("Marée", std::nullopt, 3.5, 9)}});
    FetchRig rig({{appleIcon("tide"), answer(iconBytes)}, {appleIcon("tide-de"), answer(iconBytes)}});

    const FaceFiller::Report report = FaceFiller::fill(*db, search, icons, *rig.fetcher, 300, now);

    EXPECT_EQ(lookupCountries(search), (std::vector<std::string>{"de", "fr", "us"}));
    // Three answers are saved: 11 in "us", 11 in "de" and 13 in "fr". App 11 has two addresses but
    // one icon file, and 13 has no address, so one download is counted.
    EXPECT_EQ(report, (FaceFiller::Report{3, 1}));
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "11", "us"),
              (StoreApp{Store::appStore, "11", "us", "Tide", {appleIcon("tide"), 4.5, 1200}, now}));
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "11", "de"),
              (StoreApp{Store::appStore, "11", "de", "Gezeiten", {appleIcon("tide-de"), 4.0, 80}, now}));
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "13", "fr"),
              (StoreApp{Store::appStore, "13", "fr", "Marée", {std::nullopt, 3.5, 9}, now}));
    // The store did not answer for 12: its row stays as it was, still without a face.
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "12", "us"),
              (StoreApp{Store::appStore, "12", "us", "Seen 12", {}, earlier}));
    // An answer without an icon does not take a row off this list: 13 was saved with a rating and
    // is still faceless. "de" is gone entirely, since its one row now has an icon.
    EXPECT_EQ(StoreAppStore::facelessAppStoreApps(*db),
              (std::map<std::string, std::vector<std::string>>{{"fr", {"13"}}, {"us", {"12"}}}));
    // One file per app: the newest address of 11 wins.
    EXPECT_TRUE(icons.has(Store::appStore, "11"));
}

// --- Followed apps --------------------------------------------------------------------------------

TEST_F(FaceFillerTest, TrackedAppsAreAskedInTheFirstEightMarketCountriesWithUsAdded) {
    struct Case {
        const char* what;
        std::vector<Market> markets;
        std::vector<std::string> asked;
    };
    auto apple = [](std::vector<std::string> countries) {
        std::vector<Market> markets;
        for (const std::string& country : countries)
            markets.push_back(Market::appStore(country, "en"));
        return markets;
    };
    const std::vector<std::string> nine = {"fr", "de", "it", "es", "gb", "jp", "br", "ca", "au"};
    std::vector<Market> withOtherStores = apple({"de"});
    withOtherStores.push_back(Market::googlePlay("br", "pt-br"));
    withOtherStores.push_back(Market::on(Store::iPad, "jp", "ja"));
    // "us" goes at the end when it is missing, and the cut to eight comes after that. Nine
    // countries without it make ten, so "au" and "us" both fall away; three without it make four,
    // all of which are asked.
    const std::vector<Case> cases = {
        {"us appended", apple({"fr", "de", "it"}), {"fr", "de", "it", "us"}},
        {"nine without us: the first eight, never us",
         apple(nine),
         {"fr", "de", "it", "es", "gb", "jp", "br", "ca"}},
        {"us kept in its place", apple({"de", "us", "fr"}), {"de", "us", "fr"}},
        {"us ninth is cut",
         apple({"fr", "de", "it", "es", "gb", "jp", "br", "ca", "us"}),
         {"fr", "de", "it", "es", "gb", "jp", "br", "ca"}},
        {"no market: us alone", {}, {"us"}},
        {"other stores' markets do not count", withOtherStores, {"de", "us"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Markets and tracked apps would pile up from case to case in one database, so each case
        // replaces the fixture's.
        db = QuorvelDatabase::inMemory();
        enableMarkets(c.markets);
        track(Store::appStore, "500");
        // A service without answers leaves the app faceless, so the pass goes on through the whole
        // country list. An answer with an icon would end it early and hide the rest.
        FakeSearchService silent;
        FetchRig rig({});

        EXPECT_EQ(FaceFiller::faceTracked(*db, silent, *rig.fetcher, now), 0);
        EXPECT_EQ(lookupCountries(silent), c.asked);
        for (const auto& batch : lookupBatches(silent))
            EXPECT_EQ(batch, (std::vector<std::string>{"500"}));
    }
}

TEST_F(FaceFillerTest, ADisabledMarketIsNotAskedIn) {
    enableMarkets({Market::appStore("fr", "fr"), Market::appStore("de", "de")});
    // The switch is turned off directly in the table after both markets exist. "fr" drops out of
    // the list, and "us" is still appended after "de".
    db->write([](SQLiteConnection& c) { c.execute("UPDATE market SET enabled = 0 WHERE country = 'fr'"); });
    track(Store::appStore, "500");
    FetchRig rig({});

    FaceFiller::faceTracked(*db, search, *rig.fetcher, now);

    EXPECT_EQ(lookupCountries(search), (std::vector<std::string>{"de", "us"}));
}

TEST_F(FaceFillerTest, TrackedIPadAndMacAppsAreNeverLookedUp) {
    track(Store::iPad, "601");
    track(Store::mac, "602");
    FetchRig rig({});

    EXPECT_EQ(FaceFiller::fill(*db, search, icons, *rig.fetcher, 300, now), (FaceFiller::Report{0, 0}));
    EXPECT_TRUE(search.calls().empty());
    EXPECT_TRUE(rig.transport->sent().empty());

    // A tracked App Store app makes a lookup happen while 601 and 602 are still faceless, which
    // shows that they are left out of the batch and not merely that nothing was asked.
    track(Store::appStore, "603");
    FaceFiller::faceTracked(*db, search, *rig.fetcher, now);
    for (const auto& batch : lookupBatches(search))
        EXPECT_EQ(batch, (std::vector<std::string>{"603"}));
    EXPECT_EQ(lookupCountries(search), (std::vector<std::string>{"us"}));
}

TEST_F(FaceFillerTest, AnAppGivenAnIconIsNotAskedAgainInTheNextCountry) {
    enableMarkets({Market::appStore("fr", "fr"), Market::appStore("de", "de"), Market::appStore("it", "it")});
    track(Store::appStore, "701");  // fr gives it an icon
    track(Store::appStore, "702");  // fr answers without an icon, de with one
    track(Store::appStore, "703");  // only it answers, without an icon
    search.onLookup("fr",
                    {{"701", reading("Alpha", appleIcon("alpha"))}, {"702", reading("Beta", {}, 4.1, 7)}});
    search.onLookup("de", {{"702", reading("Beta", appleIcon("beta"))}});
    search.onLookup("it", {{"703", reading("Gamma", {}, 2.0, 3)}});
    // faceTracked takes no icon cache and downloads no pictures, so the rig can stay empty
    // although two icon addresses are saved.
    FetchRig rig({});

    // Answers: fr 2, de 1, it 1, us 0; 702 is counted twice.
    EXPECT_EQ(FaceFiller::faceTracked(*db, search, *rig.fetcher, now), 4);

    EXPECT_EQ(lookupCountries(search), (std::vector<std::string>{"fr", "de", "it", "us"}));
    // 701 leaves after "fr" and 702 after "de", each on gaining an icon. 703 is answered in "it"
    // without one, so it is asked for again in "us".
    EXPECT_EQ(lookupBatches(search), (std::vector<std::vector<std::string>>{
                                         {"701", "702", "703"}, {"702", "703"}, {"703"}, {"703"}}));
    // The two rows of 702 are not merged: "fr" keeps its rating without an icon and "de" its icon
    // without a rating.
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "702", "fr"),
              (StoreApp{Store::appStore, "702", "fr", "Beta", {std::nullopt, 4.1, 7}, now}));
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "702", "de"),
              (StoreApp{Store::appStore, "702", "de", "Beta", {appleIcon("beta"), {}, {}}, now}));
    EXPECT_EQ(StoreAppStore::facelessTrackedApps(*db),
              (std::vector<std::pair<Store, std::string>>{{Store::appStore, "703"}}));
}

TEST_F(FaceFillerTest, TrackedAppsPassStopsAsSoonAsNoneRemainFaceless) {
    enableMarkets({Market::appStore("fr", "fr"), Market::appStore("de", "de")});
    track(Store::appStore, "801");
    search.onLookup("fr", {{"801", reading("Found", appleIcon("found"))}});
    FetchRig rig({});

    EXPECT_EQ(FaceFiller::faceTracked(*db, search, *rig.fetcher, now), 1);
    EXPECT_EQ(lookupCountries(search), (std::vector<std::string>{"fr"}));
}

// --- Google Play ----------------------------------------------------------------------------------

TEST_F(FaceFillerTest, GooglePlayFacesComeFromTheEnglishUSDetailsPage) {
    struct Case {
        std::string package;
        std::optional<Reply> reply;  // none: the page is not there (404)
        std::optional<StoreApp> saved;
    };
    const std::string minecraft = fixtures::storeFixture("play-details/minecraft-en-us-2026.html");
    const std::string translate = fixtures::storeFixture("play-details/google-translate-en-us-2026.html");
    // An icon is what makes a page worth saving. Without one nothing is stored, even with a name
    // and rating; without a name the package stands in for it. The Translate face is read by
    // PlayDetails::face from the same page, while Minecraft's is spelled out, so a change in that
    // reader shows up there.
    const std::vector<Case> cases = {
        {"com.google.android.apps.translate", answer(translate),
         StoreApp{Store::googlePlay, "com.google.android.apps.translate", "us", "Google Translate",
                  PlayDetails::face(translate), now}},
        {"com.mojang.minecraftpe", answer(minecraft),
         StoreApp{Store::googlePlay,
                  "com.mojang.minecraftpe",
                  "us",
                  "Minecraft: Dream it, Build it!",
                  {"https://play-lh.googleusercontent.com/tI4StRSPVhpGJH5R013naszLUawOjao1ya8FvyaNO7XY_"
                   "cJFHFqo1EFaEJv_7zz3rRJ5lEpLiw14ZqQLCOYc=s128",
                   4.315863, 5715302},
                  now}},
        {"com.example.gone", std::nullopt, std::nullopt},
        {"com.example.unavailable", status(503), std::nullopt},
        {"com.example.noface", answer("<!doctype html><html><body>no data here</body></html>"), std::nullopt},
        {"com.example.noicon", answer(detailsPage("No Icon", std::nullopt, 4.2)), std::nullopt},
        {"com.example.noname", answer(detailsPage(std::nullopt, playIcon("noname"), 3.9)),
         StoreApp{Store::googlePlay,
                  "com.example.noname",
                  "us",
                  "com.example.noname",
                  {playIcon("noname"), 3.9, std::nullopt},
                  now}},
    };
    std::map<std::string, Reply> pages;
    for (const Case& c : cases) {
        track(Store::googlePlay, c.package);
        if (c.reply)
            pages.emplace(detailsURL(c.package), *c.reply);
    }
    FetchRig rig(pages);

    EXPECT_EQ(FaceFiller::faceTracked(*db, search, *rig.fetcher, now), 3);

    for (const Case& c : cases)
        EXPECT_EQ(StoreAppStore::storeApp(*db, Store::googlePlay, c.package, "us"), c.saved) << c.package;
    EXPECT_TRUE(search.calls().empty());
    // One page per package (the 503 is tried again), in package order.
    std::vector<std::string> asked;
    // Drops a repeat that directly follows the same address, as a retry does. A package asked for
    // again later would stay in the list and fail the comparison.
    for (const std::string& url : rig.transport->sentURLs()) {
        if (asked.empty() || asked.back() != url)
            asked.push_back(url);
    }
    EXPECT_EQ(asked,
              (std::vector<std::string>{detailsURL("com.example.gone"), detailsURL("com.example.noface"),
                                        detailsURL("com.example.noicon"), detailsURL("com.example.noname"),
                                        detailsURL("com.example.unavailable"),
                                        detailsURL("com.google.android.apps.translate"),
                                        detailsURL("com.mojang.minecraftpe")}));
}

TEST_F(FaceFillerTest, AGooglePlayAppThatAlreadyHasAnIconIsNotFetched) {
    track(Store::googlePlay, "com.example.known");
    seenWithIcon(Store::googlePlay, "com.example.known", playIcon("known"));
    FetchRig rig({{playIcon("known"), answer(iconBytes)}});

    // A known icon address makes the details page unnecessary, but the file itself is still
    // missing, hence 0 answers and 1 download.
    EXPECT_EQ(FaceFiller::fill(*db, search, icons, *rig.fetcher, 300, now), (FaceFiller::Report{0, 1}));
    EXPECT_EQ(rig.transport->sentURLs(), (std::vector<std::string>{playIcon("known")}));
}

// --- Failures and cancellation --------------------------------------------------------------------

TEST_F(FaceFillerTest, ADatabaseErrorOnTheFirstGooglePlayFaceEndsTheCallAndKeepsTheAppStoreRows) {
    seenWithoutFace("901", "us");
    search.onLookup("us", {{"901", reading("Kept", appleIcon("kept"), 4.8, 50)}});
    track(Store::googlePlay, "com.example.play");
    // The trigger refuses rows stored as 'android', so App Store rows can still be inserted and
    // the failure falls exactly on saving the first Google Play face.
    db->write([](SQLiteConnection& c) {
        c.execute(
            "CREATE TRIGGER refuse_play BEFORE INSERT ON store_app WHEN NEW.store = 'android' "
            "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    });
    // Both requests have good answers, so the error can come from the database alone and the
    // missing icon file from the call having ended.
    FetchRig rig({{detailsURL("com.example.play"), answer(detailsPage("Play", playIcon("play"), 4.0))},
                  {appleIcon("kept"), answer(iconBytes)}});

    EXPECT_THROW(FaceFiller::fill(*db, search, icons, *rig.fetcher, 300, now), SQLiteError);

    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "901", "us"),
              (StoreApp{Store::appStore, "901", "us", "Kept", {appleIcon("kept"), 4.8, 50}, now}));
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::googlePlay, "com.example.play", "us"), std::nullopt);
    // The call ended before the icon downloads.
    EXPECT_FALSE(icons.has(Store::appStore, "901"));
}

TEST_F(FaceFillerTest, CancellationEndsTheCallBeforeTheNextRequest) {
    track(Store::googlePlay, "com.example.first");
    track(Store::googlePlay, "com.example.second");
    seenWithIcon(Store::appStore, "950", appleIcon("later"));
    FetchRig rig({{detailsURL("com.example.first"), answer(detailsPage("First", playIcon("first"), 4.0))},
                  {detailsURL("com.example.second"), answer(detailsPage("Second", playIcon("second"), 4.0))},
                  {appleIcon("later"), answer(iconBytes)}});

    // The scope has to be in place before the stop source is taken, so that the source belongs to
    // the context fill runs in.
    TaskContext::Scope task{TaskContext{}};
    std::stop_source source = TaskContext::current().source();
    // `mutable` is needed because request_stop is not const; the copy in the lambda shares its
    // stop state with the original. The stop is asked for while the second page is being sent, so
    // that request still appears in the log and the icon request after it does not.
    rig.transport->onSend = [source](const HTTPRequest& request) mutable {
        if (request.url == detailsURL("com.example.second"))
            source.request_stop();
    };

    EXPECT_THROW(FaceFiller::fill(*db, search, icons, *rig.fetcher, 300, now), CancellationError);
    EXPECT_EQ(rig.transport->sentURLs(),
              (std::vector<std::string>{detailsURL("com.example.first"), detailsURL("com.example.second")}));
    // What was saved before stays; the icons are left for the next call.
    EXPECT_TRUE(StoreAppStore::storeApp(*db, Store::googlePlay, "com.example.first", "us"));
    EXPECT_FALSE(icons.has(Store::appStore, "950"));
}

}  // namespace FaceFillerTests
