// The daily listing collection over a real Fetcher whose transport answers store addresses from a
// table: recorded and hand-made store answers in, snapshots, change events, ratings, store apps and
// alerts out, all in an in-memory database.
#include "QuorvelCore/Listings/SnapshotCollector.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreProductPage.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/ExperimentStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Listings/IconPrint.h"
#include "support/CapturedStream.h"
#include "support/Fixtures.h"
#include "support/IconFetchRig.h"
#include "support/RivalRig.h"
#include "support/Values.h"

namespace quorvel {
namespace SnapshotCollectorTests {

using icontests::answer;
using icontests::failure;
using icontests::FetchRig;
using icontests::Reply;
using icontests::status;
using testvalues::day;
using Replies = std::map<std::string, Reply>;
using Fields = std::map<ListingField, std::string>;

// The rig's clock starts at 2026-01-01 00:00 UTC, so the breaker's today is this day.
const Day today = day("2026-01-01");

const std::string whatsappID = "310633997";
// A valid answer that lists no app. With a product page that is missing too, it means the app is
// not in that country's store, which is something else than a request that failed.
const std::string emptyLookup = R"({"resultCount":0,"results":[]})";

// The addresses are made by the same request builders the product has, so the keys of the reply
// table match what is sent. The result is dereferenced unchecked: the id must be one that request
// accepts.
std::string pageURL(const std::string& id, const std::string& country) {
    return AppStoreProductPage::request(id, country)->url;
}
std::string lookupURL(const std::string& id, const std::string& country) {
    return ITunesLookup::request({id}, country).url;
}
// Language and country are both part of the address, so a wrong market would miss the table and
// get a 404.
std::string playURL(const std::string& package, const Market& market) {
    return PlayDetails::request(package, market.playLanguage(), market.country).url;
}

// A hand-made answer of tests/fixtures.
std::string fixture(const std::string& relativePath) {
    return fixtures::handMade(relativePath);
}

std::string recordedPage() {
    return fixture("appstore-product/whatsapp-hk.html");
}
std::string recordedLookup() {
    return fixtures::storeFixture("appstore-lookup/hk-lookup-2018.json");
}

// A lookup answer listing one app; `more` holds further members, written as JSON.
std::string lookupOf(const std::string& id, const std::string& name, const std::string& more = "") {
    // The texts are pasted in as they are: id must be a number, name must hold nothing that JSON
    // needs escaped, and more must be complete members without a leading comma. For instance,
    // ("5", "A") gives {"trackId":5,"trackName":"A"} as the one result.
    return R"({"resultCount":1,"results":[{"trackId":)" + id + R"(,"trackName":")" + name + "\"" +
           (more.empty() ? "" : "," + more) + "}]}";
}

// A followed app's database, and collections over a fresh fetcher whose addresses answer from a table
// (404 for any other address).
struct Collecting {
    testing::RivalRig rig;

    // Stores the app and one tracked phrase for each market; the trackings are what make the app's
    // pairs of app and country due. They begin on 2025-12-01, before today, so the pairs count at
    // once.
    TrackedApp follow(Store store, const std::string& storeID, const std::string& name, bool isMine,
                      const std::vector<Market>& markets) const {
        TrackedApp app = rig.app(store, storeID, name, isMine);
        for (const Market& market : markets)
            rig.track(app, rig.phrase(market, name + " " + market.country), "2025-12-01");
        return app;
    }

    // Writes a snapshot without the collector. Dated before today it is what the next collection
    // compares with; dated today it marks the pair as already read.
    void snapshot(const TrackedApp& app, const std::string& country, const Day& on, Fields fields) const {
        ListingStore::saveSnapshot(*rig.db, on, *app.id, country, ListingSnapshot{std::move(fields)},
                                   testvalues::at("2025-12-31 06:00:00.000"));
    }

    std::optional<ListingSnapshot> stored(const TrackedApp& app, const std::string& country,
                                          const Day& on = today) const {
        return ListingStore::snapshot(*rig.db, *app.id, country, on);
    }

    // A day can hold alerts of several kinds, so the other kinds are left out before a check
    // counts them.
    std::vector<Alert> alerts(AlertKind kind, const Day& on = today) const {
        std::vector<Alert> found;
        for (Alert& alert : AlertStore::alerts(*rig.db, on)) {
            if (alert.kind == kind)
                found.push_back(std::move(alert));
        }
        return found;
    }

    // One row of rating_day. exact tells a rating taken with full precision from one read back out
    // of a snapshot's rounded text.
    struct Rating {
        double rating = 0;
        std::optional<int64_t> count{};
        bool exact = false;
        bool operator==(const Rating&) const = default;
    };
    std::optional<Rating> rating(const TrackedApp& app, const std::string& country) const {
        return rig.db->read([&](SQLiteConnection& connection) -> std::optional<Rating> {
            SQLiteStatement row = connection.query(
                "SELECT rating, rating_count, exact FROM rating_day WHERE app_id = ? AND country = ? AND day "
                "= ?",
                *app.id, country, today.string());
            // No row means that no rating was recorded that day, which is kept apart from a row
            // whose count is null.
            if (!row.step())
                return std::nullopt;
            return Rating{row.row().get<double>(0), row.row().get<std::optional<int64_t>>(1),
                          row.row().get<int64_t>(2) == 1};
        });
    }

    // Stores the print of an icon in advance, so that the collector can compare the image without
    // asking for it.
    void print(Store store, const std::string& identity, const std::string& text) const {
        rig.db->write([&](SQLiteConnection& connection) {
            connection.execute("INSERT INTO icon_print (store, identity, print, read_at) VALUES (?, ?, ?, ?)",
                               storedValue(store), identity, text, "2025-12-01 00:00:00.000");
        });
    }
};

// Each call builds a new collector. What carries over between two collections is thus in the
// database or in the fetch rig, never in the collector. The lambda holds its own copy of the clock
// handle, not a reference to the parameter.
SnapshotCollector collectorOver(const Collecting& data, const FetchRig& fetch) {
    auto clock = fetch.clock;
    return SnapshotCollector(data.rig.db, fetch.fetcher, [clock] { return clock->now(); });
}

// Without until there is no deadline.
CollectReport collect(const Collecting& data, const FetchRig& fetch, Day on = today,
                      SnapshotCollector::Listings of = SnapshotCollector::Listings::all,
                      std::optional<Instant> until = std::nullopt) {
    return collectorOver(data, fetch).collect(on, of, until);
}

// How the counts relate: a saved listing adds to saved and savedBy, and its store also to
// answeredBy. A listing the store says it does not have adds to failed and answeredBy. One that
// could not be read because of an error adds to failed and failedBy. So 2 saved and 1 not found
// give saved 2, failed 1 and answeredBy 3.
CollectReport report(int64_t saved, int64_t changes, int64_t failed, bool offline,
                     std::map<Store, int64_t> savedBy, std::map<Store, int64_t> answeredBy,
                     std::map<Store, int64_t> failedBy) {
    return CollectReport{saved, changes, failed, offline, savedBy, answeredBy, failedBy};
}

const Market hk = Market::appStore("hk", "zh");
const Market gb = Market::appStore("gb", "en");
const Market us = Market::appStore("us", "en");
const Market fr = Market::appStore("fr", "fr");
const Market de = Market::appStore("de", "de");
const Market playUS = Market::googlePlay("us", "en");

// --- Recorded answers ------------------------------------------------------------------------------

TEST(ListingCollector, FirstSnapshotsOfRecordedListingsKeepRatingAndStoreAppButNoChanges) {
    Collecting data;
    const TrackedApp whatsapp = data.follow(Store::appStore, whatsappID, "WhatsApp", true, {hk});
    const TrackedApp minecraft =
        data.follow(Store::googlePlay, "com.mojang.minecraftpe", "Minecraft", true, {playUS});
    // An App Store listing is put together from two answers, the product page and the lookup,
    // while a Google Play listing comes from one page.
    FetchRig fetch(Replies{
        {pageURL(whatsappID, "hk"), answer(recordedPage())},
        {lookupURL(whatsappID, "hk"), answer(recordedLookup())},
        {playURL("com.mojang.minecraftpe", playUS),
         answer(fixtures::storeFixture("play-details/minecraft-en-us-2026.html"))},
    });

    // Two listings are saved and no change is counted, because neither app has an earlier snapshot
    // to compare with.
    EXPECT_EQ(collect(data, fetch), report(2, 0, 0, false, {{Store::appStore, 1}, {Store::googlePlay, 1}},
                                           {{Store::appStore, 1}, {Store::googlePlay, 1}}, {}));

    // Both apps are the user's own, for which a change would open an experiment, so the empty
    // experiments below also follow from there being no earlier snapshot.
    EXPECT_TRUE(ListingStore::changes(*data.rig.db, *whatsapp.id, std::nullopt).empty());
    EXPECT_TRUE(ListingStore::changes(*data.rig.db, *minecraft.id, std::nullopt).empty());
    EXPECT_TRUE(ExperimentStore::experiments(*data.rig.db, std::nullopt).empty());

    const std::optional<ListingSnapshot> phone = data.stored(whatsapp, "hk");
    ASSERT_TRUE(phone);
    const Fields& fields = phone->fields;
    EXPECT_EQ(fields.at(ListingField::name), "WhatsApp Messenger");
    EXPECT_EQ(fields.at(ListingField::subtitle), "Simple. Secure. Reliable messaging.");
    EXPECT_EQ(fields.at(ListingField::version), "2.18.10");
    EXPECT_EQ(fields.at(ListingField::rating), "4.0");  // the lookup's 4, ahead of the page's 4.07
    EXPECT_EQ(fields.at(ListingField::ratingCount), "98311");
    EXPECT_EQ(fields.at(ListingField::icon),
              "http://is4.mzstatic.com/image/thumb/Purple118/v4/21/7d/73/"
              "217d732b-ff72-da3e-c7e8-bc8f425ec909/source/128x128bb.png");

    const std::optional<StoreApp> seen =
        StoreAppStore::storeApp(*data.rig.db, Store::appStore, whatsappID, "hk");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->name, "WhatsApp Messenger");
    EXPECT_EQ(seen->face.rating, 4.0);
    EXPECT_EQ(seen->face.ratingCount, 98311);
    // The count and the rating come from the lookup's face, so the row is marked exact.
    EXPECT_EQ(data.rating(whatsapp, "hk"), (Collecting::Rating{4.0, 98311, true}));

    const std::optional<ListingSnapshot> play = data.stored(minecraft, "us");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->fields.at(ListingField::name), "Minecraft: Dream it, Build it!");
    EXPECT_EQ(play->fields.at(ListingField::rating), "4.3");
    EXPECT_EQ(play->fields.at(ListingField::icon),
              "https://play-lh.googleusercontent.com/tI4StRSPVhpGJH5R013naszLUawOjao1ya8FvyaNO7XY_"
              "cJFHFqo1EFaEJv_7zz3rRJ5lEpLiw14ZqQLCOYc=s128");
    // The day's rating keeps the full 4.315863, while the snapshot above holds the text "4.3": the
    // snapshot is for comparing and showing, the row for the precise value.
    EXPECT_EQ(data.rating(minecraft, "us"), (Collecting::Rating{4.315863, 5715302, true}));
    ASSERT_TRUE(StoreAppStore::storeApp(*data.rig.db, Store::googlePlay, "com.mojang.minecraftpe", "us"));
}

TEST(ListingCollector, ListingReadFromThePageAloneKeepsTheRatingAsRoundedInTheSnapshot) {
    Collecting data;
    const TrackedApp whatsapp = data.follow(Store::appStore, whatsappID, "WhatsApp", true, {hk});
    FetchRig fetch(Replies{
        {pageURL(whatsappID, "hk"), answer(recordedPage())},
        {lookupURL(whatsappID, "hk"), answer(emptyLookup)},
    });

    // An empty lookup does not fail the pair as long as the product page can be read.
    EXPECT_EQ(collect(data, fetch),
              report(1, 0, 0, false, {{Store::appStore, 1}}, {{Store::appStore, 1}}, {}));

    // The page says 4.07; without a lookup there is no face, so the day's rating is the snapshot's
    // one-decimal text, marked not exact.
    EXPECT_EQ(data.stored(whatsapp, "hk")->fields.at(ListingField::rating), "4.1");
    EXPECT_EQ(data.rating(whatsapp, "hk"), (Collecting::Rating{4.1, 98311, false}));
    // The icon and the store app come from the lookup, so a listing read from the page alone has
    // neither.
    EXPECT_FALSE(data.stored(whatsapp, "hk")->fields.contains(ListingField::icon));
    EXPECT_FALSE(StoreAppStore::storeApp(*data.rig.db, Store::appStore, whatsappID, "hk"));
}

TEST(ListingCollector, AppFollowedFromAnIPadOnlyLookupIsReadAndCountedAsTheIPadStore) {
    const std::string body =
        lookupOf("1500000001", "Sketch Board",
                 R"("version":"3.1","description":"Draw.","averageUserRating":4.5,)"
                 R"("userRatingCount":120,"supportedDevices":["iPadPro-iPadPro","iPadAir2-iPadAir2"])");
    const LookupReading reading = ITunesLookup::parse(body).at("1500000001");
    // Each supported device is an iPad, which makes this an iPad app. The check is an ASSERT
    // because the market and the tracking below are built for that store.
    ASSERT_EQ(reading.appleStore(), Store::iPad);

    Collecting data;
    const Market usPad = Market::on(Store::iPad, "us", "en");
    const TrackedApp app = data.follow(reading.appleStore(), "1500000001", reading.name, true, {usPad});
    // The product page is not in the table and answers 404; the lookup alone is enough to save the
    // listing.
    FetchRig fetch(Replies{{lookupURL("1500000001", "us"), answer(body)}});

    EXPECT_EQ(collect(data, fetch), report(1, 0, 0, false, {{Store::iPad, 1}}, {{Store::iPad, 1}}, {}));
    // The page is asked for before the lookup, and the lookup follows even when the page is
    // missing.
    EXPECT_EQ(fetch.transport->sentURLs(),
              (std::vector<std::string>{pageURL("1500000001", "us"), lookupURL("1500000001", "us")}));
    EXPECT_EQ(data.stored(app, "us")->fields.at(ListingField::name), "Sketch Board");
    // The store app is filed under the store the app is followed in. Filing it under appStore
    // would hide it from whoever looks for the iPad app.
    ASSERT_TRUE(StoreAppStore::storeApp(*data.rig.db, Store::iPad, "1500000001", "us"));
    EXPECT_FALSE(StoreAppStore::storeApp(*data.rig.db, Store::appStore, "1500000001", "us"));
    EXPECT_EQ(data.rating(app, "us"), (Collecting::Rating{4.5, 120, true}));
}

// --- Changes and competitor alerts ------------------------------------------------------------------

TEST(ListingCollector, CompetitorNameChangeInTwoCountriesRaisesOneAlertAndAVersionChangeNone) {
    // Each competitor is followed in just one of the two countries. Both are still read in both,
    // because a competitor is also read in the markets of the user's own app: 2 apps in 2
    // countries make the 4 saved listings below.
    Collecting data;
    const TrackedApp mine = data.follow(Store::appStore, "1000000001", "My Chat", true, {hk, gb});
    const TrackedApp whatsapp = data.follow(Store::appStore, whatsappID, "WhatsApp", false, {hk});
    const TrackedApp notes = data.follow(Store::appStore, "2000000002", "Notes Pro", false, {gb});
    // The own app is read already today, so only the competitors' listings are asked for.
    data.snapshot(mine, "hk", today, {{ListingField::name, "My Chat"}});
    data.snapshot(mine, "gb", today, {{ListingField::name, "My Chat"}});
    for (const std::string country : {"hk", "gb"}) {
        // Two days old: the comparison takes the latest earlier snapshot, not necessarily
        // yesterday's. The subtitle equals the one on the recorded page, so the name is the one
        // field that changes.
        data.snapshot(whatsapp, country, day("2025-12-30"),
                      {{ListingField::name, "WhatsApp"},
                       {ListingField::subtitle, "Simple. Secure. Reliable messaging."}});
        data.snapshot(notes, country, day("2025-12-31"),
                      {{ListingField::name, "Notes Pro"}, {ListingField::version, "1.9"}});
    }
    // The version goes from 1.9 to 2.0 and the name stays, so this app has a change event but
    // nothing worth an alert.
    const std::string notesLookup = lookupOf("2000000002", "Notes Pro", R"("version":"2.0")");
    FetchRig fetch(Replies{
        {pageURL(whatsappID, "hk"), answer(recordedPage())},
        {pageURL(whatsappID, "gb"), answer(recordedPage())},
        {lookupURL(whatsappID, "hk"), answer(emptyLookup)},
        {lookupURL(whatsappID, "gb"), answer(emptyLookup)},
        {lookupURL("2000000002", "hk"), answer(notesLookup)},
        {lookupURL("2000000002", "gb"), answer(notesLookup)},
    });

    // The four changes are one name in two countries and one version in two countries.
    EXPECT_EQ(collect(data, fetch),
              report(4, 4, 0, false, {{Store::appStore, 4}}, {{Store::appStore, 4}}, {}));

    const std::vector<Alert> changed = data.alerts(AlertKind::competitorChanged);
    ASSERT_EQ(changed.size(), 1u);
    // One alert covers both countries, and its subject names the app that changed its name; the
    // other app's version change adds no second one.
    EXPECT_EQ(changed[0].subject, "ios:" + whatsappID);
    EXPECT_FALSE(changed[0].notified);

    std::vector<ChangeEvent> events = ListingStore::changes(*data.rig.db, *whatsapp.id, std::nullopt);
    ASSERT_EQ(events.size(), 2u);
    for (const ChangeEvent& event : events) {
        EXPECT_EQ(event.field, ListingField::name);
        EXPECT_EQ(event.before, "WhatsApp");
        EXPECT_EQ(event.after, "WhatsApp Messenger");
        EXPECT_EQ(event.day, today);
    }
    events = ListingStore::changes(*data.rig.db, *notes.id, std::nullopt);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].field, ListingField::version);
    // Competitors' changes open no experiment.
    EXPECT_TRUE(ExperimentStore::experiments(*data.rig.db, std::nullopt).empty());
}

TEST(ListingCollector, OwnAppsChangeOpensAnExperimentAndRaisesNoCompetitorAlert) {
    Collecting data;
    const TrackedApp mine = data.follow(Store::appStore, whatsappID, "WhatsApp", true, {hk});
    // Yesterday's snapshot holds nothing but the name. The page and the lookup deliver more
    // fields, but those have no earlier value and do not count, hence exactly one change.
    data.snapshot(mine, "hk", day("2025-12-31"), {{ListingField::name, "WhatsApp"}});
    FetchRig fetch(Replies{
        {pageURL(whatsappID, "hk"), answer(recordedPage())},
        {lookupURL(whatsappID, "hk"), answer(recordedLookup())},
    });

    EXPECT_EQ(collect(data, fetch).changes, 1);
    // The same name change in a competitor's listing opened no experiment above; it is the app
    // being the user's own that does it.
    const std::vector<Experiment> experiments = ExperimentStore::experiments(*data.rig.db, *mine.id);
    ASSERT_EQ(experiments.size(), 1u);
    EXPECT_EQ(experiments[0].openedOn, today);
    EXPECT_TRUE(data.alerts(AlertKind::competitorChanged).empty());
}

// --- Missing apps -----------------------------------------------------------------------------------

TEST(ListingCollector, AppMissingInThreeCountriesRaisesOneAlertStoredNotifiedTheNextDay) {
    Collecting data;
    const TrackedApp lost = data.follow(Store::appStore, "123456789", "Lost App", true, {us, fr, de});
    Replies replies;  // every product page answers 404: the table knows none of them
    for (const std::string country : {"us", "fr", "de"})
        replies[lookupURL("123456789", country)] = answer(emptyLookup);
    FetchRig fetch(replies);

    // Three failed listings, yet failedBy is empty: the store did answer, and its answer was that
    // it has no such app.
    EXPECT_EQ(collect(data, fetch), report(0, 0, 3, false, {}, {{Store::appStore, 3}}, {}));
    std::vector<Alert> missing = data.alerts(AlertKind::appNotFound);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].subject, "ios:123456789");
    // One message gathers the three countries, in the order in which the app is followed in them
    // and not by name: France stands before Germany.
    EXPECT_EQ(
        missing[0].message,
        "Lost App can\u2019t be found on the App Store in 3 countries: United States, France, Germany.");
    EXPECT_FALSE(missing[0].notified);

    // A second collection the same day asks again, and the day keeps its one alert.
    const size_t sent = fetch.transport->sent().size();
    EXPECT_EQ(collect(data, fetch).failed, 3);
    // A listing that was not found leaves no snapshot and so stays due: 3 countries with a page
    // and a lookup each make 6 more requests.
    EXPECT_EQ(fetch.transport->sent().size(), sent + 6);
    // Compares whole alerts, so a second collection may neither add one nor alter the stored one.
    EXPECT_EQ(data.alerts(AlertKind::appNotFound), missing);

    // The user was told yesterday: today's alert is stored as already delivered.
    const Day next = today.adding(1);
    collect(data, fetch, next);
    missing = data.alerts(AlertKind::appNotFound, next);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_TRUE(missing[0].notified);
}

TEST(ListingCollector, UnreleasedAppMissingRaisesNoAlertAndOneReadClearsTheMark) {
    Collecting data;
    const TrackedApp soon = data.follow(Store::appStore, "300000003", "Soon", true, {us});
    const TrackedApp out = data.follow(Store::appStore, "400000004", "Out Now", true, {us});
    // Both apps carry the mark at first. One stays missing and the other turns up in the store,
    // which shows the two ways the mark is treated.
    StoreAppStore::setUnreleased(*data.rig.db, *soon.id, true);
    StoreAppStore::setUnreleased(*data.rig.db, *out.id, true);
    FetchRig fetch(Replies{
        {lookupURL("300000003", "us"), answer(emptyLookup)},
        {lookupURL("400000004", "us"), answer(lookupOf("400000004", "Out Now"))},
    });

    // The missing app still counts as failed and answered; the mark holds back the alert, not the
    // counting.
    EXPECT_EQ(collect(data, fetch),
              report(1, 0, 1, false, {{Store::appStore, 1}}, {{Store::appStore, 2}}, {}));
    EXPECT_TRUE(data.alerts(AlertKind::appNotFound).empty());
    // Saving a listing proves that the app is out, so its mark goes. The app still missing keeps
    // its mark.
    EXPECT_EQ(StoreAppStore::unreleasedApps(*data.rig.db), (std::set<int64_t>{*soon.id}));
}

// --- Which pairs are read ---------------------------------------------------------------------------

struct ListingsCase {
    SnapshotCollector::Listings of;
    // In the order the apps must be asked for, which is compared exactly.
    std::vector<std::string> readIDs;
};

class ListingCollectorWorkList : public ::testing::TestWithParam<ListingsCase> {};

TEST_P(ListingCollectorWorkList, ReadsEachFollowedPairOnceInIdOrderAndNeverADraft) {
    Collecting data;
    data.follow(Store::appStore, "500000005", "Mine", true, {us});
    // The competitor is followed in us itself and reached through the own app's us market: asked for
    // once, even though the store does not have it (a saved pair would be skipped anyway).
    data.follow(Store::appStore, "600000006", "Rival", false, {us});
    // A draft has no id in the store that could be asked for, so its tracking must not lead to a
    // request.
    data.follow(Store::appStore, "draft-new-idea", "Idea", true, {us});
    FetchRig fetch(Replies{
        {lookupURL("500000005", "us"), answer(lookupOf("500000005", "Mine"))},
        {lookupURL("600000006", "us"), answer(emptyLookup)},
    });

    const CollectReport got = collect(data, fetch, today, GetParam().of);

    std::vector<std::string> expected;
    // Each pair sends two requests, first the page and then the lookup. The whole list is
    // compared, so a pair read twice, a draft or another order would all show.
    for (const std::string& id : GetParam().readIDs) {
        expected.push_back(pageURL(id, "us"));
        expected.push_back(lookupURL(id, "us"));
    }
    EXPECT_EQ(fetch.transport->sentURLs(), expected);
    // Each pair that is read ends as either saved or failed, so the sum equals the number of
    // pairs. Here the competitor is the failed one, as its lookup is empty.
    EXPECT_EQ(got.saved + got.failed, int64_t(GetParam().readIDs.size()));
}

INSTANTIATE_TEST_SUITE_P(Listings, ListingCollectorWorkList,
                         ::testing::Values(ListingsCase{SnapshotCollector::Listings::all,
                                                        {"500000005", "600000006"}},
                                           ListingsCase{SnapshotCollector::Listings::yours, {"500000005"}},
                                           ListingsCase{SnapshotCollector::Listings::others, {"600000006"}}),
                         [](const ::testing::TestParamInfo<ListingsCase>& info) {
                             // GoogleTest builds the case's name from this text, so each name must
                             // be unique and hold nothing but letters, digits and underscores.
                             switch (info.param.of) {
                                 case SnapshotCollector::Listings::all:
                                     return "all";
                                 case SnapshotCollector::Listings::yours:
                                     return "yours";
                                 case SnapshotCollector::Listings::others:
                                     return "others";
                             }
                             return "unknown";
                         });

TEST(ListingCollector, PairsWithTodaysSnapshotOrFollowedFromLaterDaysAreNotRead) {
    Collecting data;
    const TrackedApp read = data.follow(Store::appStore, "500000005", "Read", true, {us});
    TrackedApp later = data.rig.app(Store::appStore, "700000007", "Later", true);
    // The tracking starts on 2026-01-02, one day after the day collected.
    data.rig.track(later, data.rig.phrase(us, "later"), "2026-01-02");
    // A snapshot dated today makes the pair count as done, whatever it holds.
    data.snapshot(read, "us", today, {{ListingField::name, "Read"}});
    FetchRig fetch(Replies{});

    // An empty report, not a failure: pairs that are not due are not counted anywhere.
    EXPECT_EQ(collect(data, fetch), CollectReport{});
    EXPECT_TRUE(fetch.transport->sent().empty());
}

TEST(ListingCollector, DeadlineLeavesThePairAtHandAndTheRestForLater) {
    Collecting data;
    data.follow(Store::appStore, "500000005", "First", true, {us});
    const TrackedApp second = data.follow(Store::appStore, "600000006", "Second", true, {us});
    FetchRig fetch(Replies{
        {lookupURL("500000005", "us"), answer(lookupOf("500000005", "First"))},
        {lookupURL("600000006", "us"), answer(lookupOf("600000006", "Second"))},
    });
    // The first pair is checked at exactly this instant and goes on, since the deadline stops a
    // pair only once it has passed.
    const Instant until = fetch.clock->now();

    // Reading the first listing takes a minute; the deadline is now, and equal instants go on.
    fetch.transport->onSend = [&](const HTTPRequest&) { fetch.clock->advance(30); };
    // The page and the lookup move the clock by 30 seconds each, so the second pair would start 60
    // seconds after the deadline. It is left out of all counts: being late is neither a failure
    // nor an offline stop.
    EXPECT_EQ(collect(data, fetch, today, SnapshotCollector::Listings::all, until),
              report(1, 0, 0, false, {{Store::appStore, 1}}, {{Store::appStore, 1}}, {}));
    EXPECT_EQ(fetch.transport->sent().size(), 2u);
    EXPECT_FALSE(data.stored(second, "us"));

    // A later collection without a deadline reads only what is left.
    EXPECT_EQ(collect(data, fetch).saved, 1);
    EXPECT_TRUE(data.stored(second, "us"));
}

TEST(ListingCollector, OfflineStopKeepsTheCountsSoFarAndStillRaisesTheGatheredAlerts) {
    Collecting data;
    data.follow(Store::appStore, "500000005", "Saved", true, {us});
    data.follow(Store::appStore, "600000006", "Gone", true, {us});
    data.follow(Store::appStore, "700000007", "Offline", true, {us});
    data.follow(Store::appStore, "800000008", "Never", true, {us});
    // The third app's page fails for want of a connection. The fourth app is not in the table at
    // all: a request for it would get a 404 and raise failed to 2.
    FetchRig fetch(Replies{
        {lookupURL("500000005", "us"), answer(lookupOf("500000005", "Saved"))},
        {lookupURL("600000006", "us"), answer(emptyLookup)},
        {pageURL("700000007", "us"), failure(TransportError::Code::notConnectedToInternet)},
    });

    // The app that was being read when the connection failed counts in neither saved nor failed;
    // the offline flag stands for it.
    EXPECT_EQ(collect(data, fetch),
              report(1, 0, 1, true, {{Store::appStore, 1}}, {{Store::appStore, 2}}, {}));
    // The offline page stops the collection before its lookup, and the last app is never asked for.
    EXPECT_EQ(fetch.transport->sentURLs().back(), pageURL("700000007", "us"));
    // The app found missing before the stop still gets its alert, while the one that was offline
    // is not taken for missing.
    ASSERT_EQ(data.alerts(AlertKind::appNotFound).size(), 1u);
    EXPECT_EQ(data.alerts(AlertKind::appNotFound)[0].subject, "ios:600000006");
}

// How the three kinds of unread listing count, on Google Play's details page.
struct PlayCase {
    std::string what;
    Reply reply;
    CollectReport expected;
};

// GoogleTest calls this to print a parameter; without it a failure would show the bytes of the
// struct.
void PrintTo(const PlayCase& c, std::ostream* out) {
    *out << c.what;
}

class ListingCollectorPlayOutcome : public ::testing::TestWithParam<PlayCase> {};

TEST_P(ListingCollectorPlayOutcome, CountsTheOutcome) {
    Collecting data;
    data.follow(Store::googlePlay, "com.example.notes", "Notes", true, {playUS});
    FetchRig fetch(Replies{{playURL("com.example.notes", playUS), GetParam().reply}});

    EXPECT_EQ(collect(data, fetch), GetParam().expected);
    // A missing-app alert goes out exactly when the store answered. An error must not be mistaken
    // for an app that has left the store.
    EXPECT_EQ(data.alerts(AlertKind::appNotFound).size(), GetParam().expected.answeredBy.empty() ? 0u : 1u);
}

// A 404 is the store's answer that the app is not there. An error page delivered like a normal
// answer, a 503 and a page that cannot be parsed all count as failures of the store.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ListingCollectorPlayOutcome,
    ::testing::Values(
        PlayCase{"notFound", status(404), report(0, 0, 1, false, {}, {{Store::googlePlay, 1}}, {})},
        PlayCase{"serverErrorPage", answer(fixture("play-details/server-error-502.html")),
                 report(0, 0, 1, false, {}, {}, {{Store::googlePlay, 1}})},
        PlayCase{"serverDown", status(503), report(0, 0, 1, false, {}, {}, {{Store::googlePlay, 1}})},
        PlayCase{"unreadablePage", answer("<html>nothing here</html>"),
                 report(0, 0, 1, false, {}, {}, {{Store::googlePlay, 1}})}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return info.param.what; });

// --- Failures of the database ------------------------------------------------------------------------

TEST(ListingCollector, DatabaseErrorMidwayRaisesTheGatheredAlertsThenThrows) {
    Collecting data;
    data.follow(Store::appStore, "500000005", "Gone", true, {us});
    data.follow(Store::appStore, "600000006", "Next", true, {us});
    FetchRig fetch(Replies{{lookupURL("500000005", "us"), answer(emptyLookup)}});
    // Once the first app has been asked for, the snapshot table is gone.
    fetch.transport->onSend = [&](const HTTPRequest& request) {
        // The lookup is the last request of the first pair, so by then nothing more than the
        // verdict of that pair is outstanding. It is missing and has no snapshot to write, and it
        // is noted before the lost table makes itself felt.
        if (request.url == lookupURL("500000005", "us"))
            data.rig.sql("DROP TABLE snapshot;");
    };

    // The error still reaches the caller. The alerts gathered up to then are written on the way
    // out, as the next lines check.
    EXPECT_TRUE(testvalues::thrown<SQLiteError>([&] { collect(data, fetch); }));
    ASSERT_EQ(data.alerts(AlertKind::appNotFound).size(), 1u);
    EXPECT_EQ(data.alerts(AlertKind::appNotFound)[0].subject, "ios:500000005");
}

TEST(ListingCollector, AlertsThatCannotBeWrittenAreLoggedAndTheReportStands) {
    Collecting data;
    data.follow(Store::appStore, "1000000001", "My Chat", true, {hk});
    const TrackedApp whatsapp = data.follow(Store::appStore, whatsappID, "WhatsApp", false, {hk});
    data.follow(Store::appStore, "900000009", "Gone", false, {hk});
    // Gives the recorded page an earlier name to differ from, so that there is a competitors'
    // alert to write.
    data.snapshot(whatsapp, "hk", day("2025-12-31"), {{ListingField::name, "WhatsApp"}});
    FetchRig fetch(Replies{
        {lookupURL("1000000001", "hk"), answer(lookupOf("1000000001", "My Chat"))},
        {pageURL(whatsappID, "hk"), answer(recordedPage())},
        {lookupURL(whatsappID, "hk"), answer(emptyLookup)},
        {lookupURL("900000009", "hk"), answer(emptyLookup)},
    });
    fetch.transport->onSend = [&](const HTTPRequest& request) {
        // The last request of the last app. Alerts are written after the reading, so dropping the
        // table now makes both of them fail and disturbs none of the listings.
        if (request.url == lookupURL("900000009", "hk"))
            data.rig.sql("DROP TABLE alert;");
    };

    // Must be in place before the collection, whose log lines go to the error stream.
    CapturedStream errors(STDERR_FILENO);
    const CollectReport got = collect(data, fetch);
    const std::string log = errors.text();

    // The report is the one a healthy run would give: two listings saved, one name changed and one
    // app missing.
    EXPECT_EQ(got, report(2, 1, 1, false, {{Store::appStore, 2}}, {{Store::appStore, 3}}, {}));
    EXPECT_NE(log.find("2026-01-01 listings: the competitors' alert couldn't be written: "),
              std::string::npos)
        << log;
    // The second line shows that the two alerts are tried separately: failing to write the first
    // does not skip the second.
    EXPECT_NE(log.find("2026-01-01 listings: the missing apps' alert couldn't be written: "),
              std::string::npos)
        << log;
}

TEST(ListingCollector, TrackingsThatCannotBeReadThrowBeforeAnythingIsRead) {
    Collecting data;
    data.follow(Store::appStore, "500000005", "Mine", true, {us});
    data.rig.sql("DROP TABLE tracking;");
    FetchRig fetch(Replies{});

    // Without the trackings there is no list of pairs, so the error is thrown instead of reporting
    // an empty collection that would look like a day with nothing to do.
    EXPECT_TRUE(testvalues::thrown<SQLiteError>([&] { collect(data, fetch); }));
    EXPECT_TRUE(fetch.transport->sent().empty());
}

TEST(ListingCollector, CancelledTaskStopsBetweenPairs) {
    Collecting data;
    data.follow(Store::appStore, "500000005", "Mine", true, {us});
    FetchRig fetch(Replies{});

    // Gives the code below a task of its own to cancel, and the cancellation belongs to that task.
    TaskContext::Scope task{TaskContext()};
    Task::cancelCurrent();
    // The cancellation comes out as an exception, not as a report with few listings. It is noticed
    // before the first pair, so nothing is sent.
    EXPECT_TRUE(testvalues::thrown<CancellationError>([&] { collect(data, fetch); }));
    EXPECT_TRUE(fetch.transport->sent().empty());
}

// --- Icons -------------------------------------------------------------------------------------------

std::string printOf(uint8_t value) {
    // All bytes are equal, so two such prints differ by the same amount everywhere: printOf(42)
    // and printOf(10) are exactly 32 apart.
    return IconPrint{std::vector<uint8_t>(IconPrint::storedLength, value)}.text();
}

// The part "Old/v4/aa/source" is the image's identity, under which prints are stored. The size and
// format that follow are not part of it.
const std::string oldIcon = "https://is1-ssl.mzstatic.com/image/thumb/Old/v4/aa/source/128x128bb.png";
const std::string newIcon = "https://is1-ssl.mzstatic.com/image/thumb/New/v4/bb/source/128x128bb.png";

struct IconCase {
    std::string what;
    std::string previous;                     // the icon field of yesterday's snapshot
    std::string artwork;                      // the lookup's artworkUrl100
    std::map<std::string, uint8_t> prints{};  // stored prints by identity
    Replies images{};                         // image addresses that answer
    std::string kept;                         // the icon field of today's snapshot
    bool changed = false;
    // In order and with repeats, so a second try of the same address shows up as a second entry.
    std::vector<std::string> imageRequests{};
};

void PrintTo(const IconCase& c, std::ostream* out) {
    *out << c.what;
}

class ListingCollectorIcon : public ::testing::TestWithParam<IconCase> {};

// An icon's address can change while the picture stays the same, so a new address alone is not a
// change. The prints of both pictures are compared, and the icon that today's snapshot keeps
// decides what the next collection compares with.
TEST_P(ListingCollectorIcon, RecordsAChangeOnlyWhenBothPrintsDiffer) {
    const IconCase& c = GetParam();
    Collecting data;
    const TrackedApp app = data.follow(Store::appStore, "500000005", "Painter", false, {us});
    // A competitor's app, so that the last check can rule out a competitor alert.
    data.snapshot(app, "us", day("2025-12-31"),
                  {{ListingField::name, "Painter"}, {ListingField::icon, c.previous}});
    for (const auto& [identity, value] : c.prints)
        data.print(Store::appStore, identity, printOf(value));
    // A copy, because the parameter is const and the lookup's answer has to join the image
    // answers.
    Replies replies = c.images;
    replies[lookupURL("500000005", "us")] =
        answer(lookupOf("500000005", "Painter", R"("artworkUrl100":")" + c.artwork + "\""));
    FetchRig fetch(replies);

    EXPECT_EQ(collect(data, fetch).changes, c.changed ? 1 : 0);

    // When an image could not be had, the old address must be kept: writing the new one would make
    // tomorrow's comparison see no difference and lose the change.
    EXPECT_EQ(data.stored(app, "us")->fields.at(ListingField::icon), c.kept);
    const std::vector<ChangeEvent> events = ListingStore::changes(*data.rig.db, *app.id, std::nullopt);
    if (c.changed) {
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].field, ListingField::icon);
        EXPECT_EQ(events[0].before, c.previous);
        EXPECT_EQ(events[0].after, newIcon);
    } else {
        EXPECT_TRUE(events.empty());
    }
    std::vector<std::string> images;
    for (const std::string& url : fetch.transport->sentURLs()) {
        // Sorts out the image requests by their host; the page and the lookup are asked for in
        // each case and would only blur the comparison.
        if (url.find("mzstatic.com") != std::string::npos)
            images.push_back(url);
    }
    EXPECT_EQ(images, c.imageRequests);
    // An icon change alone is no name or second line: no competitor alert.
    EXPECT_TRUE(data.alerts(AlertKind::competitorChanged).empty());
}

// The lookup offers the icon as a 100x100 JPEG. The collector stores and asks for the 128x128 PNG
// of the same image, which is newIcon.
const std::string newArtwork = "https://is1-ssl.mzstatic.com/image/thumb/New/v4/bb/source/100x100bb.jpg";

// The change starts at a difference of 32: prints of 42 and 10 give one, 41 and 10 do not, though
// the new address is kept. An icon that answers 503 is asked for twice, then the old address
// stays. An answer that is no readable image is asked for once and the new address is taken
// without a change. Equal identities, or an earlier text that is no address, need no image at all.
INSTANTIATE_TEST_SUITE_P(
    Icons, ListingCollectorIcon,
    ::testing::Values(IconCase{"sameImageOtherSize",
                               "https://is1-ssl.mzstatic.com/image/thumb/New/v4/bb/source/512x512bb.jpg",
                               newArtwork,
                               {},
                               {},
                               newIcon,
                               false,
                               {}},
                      IconCase{"newIconUnanswered",
                               oldIcon,
                               newArtwork,
                               {},
                               {{newIcon, status(503)}},
                               oldIcon,
                               false,
                               {newIcon, newIcon}},
                      IconCase{"newIconWithoutPrint",
                               oldIcon,
                               newArtwork,
                               {},
                               {{newIcon, answer("\x89PNG")}},
                               newIcon,
                               false,
                               {newIcon}},
                      IconCase{"previousIconUnanswered",
                               oldIcon,
                               newArtwork,
                               {{"New/v4/bb/source", 10}},
                               {{oldIcon, status(503)}},
                               oldIcon,
                               false,
                               {oldIcon, oldIcon}},
                      IconCase{"printsDifferBy32",
                               oldIcon,
                               newArtwork,
                               {{"New/v4/bb/source", 42}, {"Old/v4/aa/source", 10}},
                               {},
                               newIcon,
                               true,
                               {}},
                      IconCase{"printsDifferBy31",
                               oldIcon,
                               newArtwork,
                               {{"New/v4/bb/source", 41}, {"Old/v4/aa/source", 10}},
                               {},
                               newIcon,
                               false,
                               {}},
                      IconCase{
                          "previousNotAnAddress", "not an address", newArtwork, {}, {}, newIcon, false, {}}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return info.param.what; });

// --- Pure parts ----------------------------------------------------------------------------------------

struct DiffCase {
    std::string what;
    // Empty when there is no earlier snapshot, which is not the same as a snapshot without fields.
    std::optional<Fields> old;
    Fields now;
    std::vector<FieldChange> expected;
};

void PrintTo(const DiffCase& c, std::ostream* out) {
    *out << c.what;
}

class SnapshotDiffChanges : public ::testing::TestWithParam<DiffCase> {};

// A field counts when it is present in both snapshots and its text differs. One that is missing on
// either side may simply not have been read, so it is no change.
TEST_P(SnapshotDiffChanges, ComparesTheWatchedFieldsPresentOnBothSides) {
    const DiffCase& c = GetParam();
    std::optional<ListingSnapshot> old;
    if (c.old)
        old = ListingSnapshot{*c.old};
    EXPECT_EQ(SnapshotDiff::changes(old, ListingSnapshot{c.now}), c.expected);
}

// Rating, rating count, installs and icon may differ without a change being listed here; the icon
// has its own comparison by prints. Texts are compared exactly, so "Fast" against "Fast " and
// "Notes" against "notes" both count. The changes come in the order of the fields, the name before
// the short description.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotDiffChanges,
    ::testing::Values(DiffCase{"firstSnapshot", std::nullopt, {{ListingField::name, "A"}}, {}},
                      DiffCase{
                          "sameTexts", Fields{{ListingField::name, "A"}}, {{ListingField::name, "A"}}, {}},
                      DiffCase{"fieldOnOneSideOnly",
                               Fields{{ListingField::subtitle, "Old"}},
                               {{ListingField::promotionalText, "New"}},
                               {}},
                      DiffCase{"followedElsewhere",
                               Fields{{ListingField::rating, "4.1"},
                                      {ListingField::ratingCount, "10"},
                                      {ListingField::installs, "100"},
                                      {ListingField::icon, "https://a/1"}},
                               {{ListingField::rating, "4.2"},
                                {ListingField::ratingCount, "11"},
                                {ListingField::installs, "500"},
                                {ListingField::icon, "https://a/2"}},
                               {}},
                      DiffCase{"inFieldOrderAndExact",
                               Fields{{ListingField::shortDescription, "Fast"},
                                      {ListingField::name, "Notes"},
                                      {ListingField::version, "1.0"}},
                               {{ListingField::shortDescription, "Fast "},
                                {ListingField::name, "notes"},
                                {ListingField::version, "1.0"}},
                               {FieldChange{ListingField::name, "Notes", "notes"},
                                FieldChange{ListingField::shortDescription, "Fast", "Fast "}}}),
    [](const ::testing::TestParamInfo<DiffCase>& info) { return info.param.what; });

struct RatingCase {
    std::string what;
    // Preferred over the snapshot, as its numbers have not been through rounding to text.
    std::optional<AppFace> face;
    std::optional<Fields> snapshot;
    std::optional<RatingReading> expected;
};

void PrintTo(const RatingCase& c, std::ostream* out) {
    *out << c.what;
}

class ListingRatingReading : public ::testing::TestWithParam<RatingCase> {};

// Whether the reading is exact depends on the source: true from the face, false from the
// snapshot's texts. Without a usable rating in either there is no reading at all, rather than one
// of 0.
TEST_P(ListingRatingReading, TakesTheFaceFirstThenTheSnapshotTexts) {
    const RatingCase& c = GetParam();
    std::optional<ListingSnapshot> snapshot;
    if (c.snapshot)
        snapshot = ListingSnapshot{*c.snapshot};
    EXPECT_EQ(RatingReading::from(today, c.face, snapshot), c.expected);
}

// Differs from the faces below in both numbers, so the result shows which source was used: 3.5 and
// 12 can come from nowhere else.
const Fields rated = {{ListingField::rating, "3.5"}, {ListingField::ratingCount, "12"}};

// A face with a rating or a count of 0 is passed over, while one without a count is used and
// leaves the count empty. In the texts a leading plus sign is accepted. A count such as "1,234"
// does not parse and is dropped while the rating stays, but a count of "0" cancels the whole
// reading. Ratings of "4,5", "0.0" and "nan" give none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListingRatingReading,
    ::testing::Values(
        RatingCase{"face", AppFace{std::nullopt, 4.25, 80}, rated, RatingReading{today, 4.25, 80, true}},
        RatingCase{"faceWithoutCount", AppFace{std::nullopt, 4.25, std::nullopt}, rated,
                   RatingReading{today, 4.25, std::nullopt, true}},
        RatingCase{"faceCountZero", AppFace{std::nullopt, 4.25, 0}, rated,
                   RatingReading{today, 3.5, 12, false}},
        RatingCase{"faceRatingZero", AppFace{std::nullopt, 0.0, 5}, rated,
                   RatingReading{today, 3.5, 12, false}},
        RatingCase{"noFace", std::nullopt, rated, RatingReading{today, 3.5, 12, false}},
        RatingCase{"signedTexts", std::nullopt,
                   Fields{{ListingField::rating, "+4.0"}, {ListingField::ratingCount, "+7"}},
                   RatingReading{today, 4.0, 7, false}},
        RatingCase{"countDoesNotRead", std::nullopt,
                   Fields{{ListingField::rating, "4.0"}, {ListingField::ratingCount, "1,234"}},
                   RatingReading{today, 4.0, std::nullopt, false}},
        RatingCase{"countZero", std::nullopt,
                   Fields{{ListingField::rating, "4.0"}, {ListingField::ratingCount, "0"}}, std::nullopt},
        RatingCase{"commaDecimal", std::nullopt, Fields{{ListingField::rating, "4,5"}}, std::nullopt},
        RatingCase{"ratingZero", std::nullopt, Fields{{ListingField::rating, "0.0"}}, std::nullopt},
        RatingCase{"notANumber", std::nullopt, Fields{{ListingField::rating, "nan"}}, std::nullopt},
        RatingCase{"noRatingField", std::nullopt, Fields{{ListingField::ratingCount, "9"}}, std::nullopt},
        RatingCase{"nothing", std::nullopt, std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<RatingCase>& info) { return info.param.what; });

// Adding works store by store: appStore was answered 3 times and then once, which makes 4, and a
// store known to one side alone, such as mac, is taken over as it is.
TEST(CollectReport, AddSumsCountsMergesStoresAndKeepsAnOfflineStop) {
    CollectReport total = report(2, 1, 1, false, {{Store::appStore, 2}}, {{Store::appStore, 3}}, {});
    // The first report was not offline and this one is. The sum must be offline whichever side it
    // came from.
    total.add(report(1, 4, 2, true, {{Store::googlePlay, 1}}, {{Store::appStore, 1}, {Store::googlePlay, 1}},
                     {{Store::mac, 2}}));
    EXPECT_EQ(total, report(3, 5, 3, true, {{Store::appStore, 2}, {Store::googlePlay, 1}},
                            {{Store::appStore, 4}, {Store::googlePlay, 1}}, {{Store::mac, 2}}));

    // Adding nothing must not create entries with a count of 0, since the maps are part of the
    // comparison and such a report would no longer equal an empty one.
    CollectReport empty;
    empty.add(CollectReport{});
    EXPECT_EQ(empty, CollectReport{});
    EXPECT_TRUE(empty.savedBy.empty());
}

}  // namespace SnapshotCollectorTests
}  // namespace quorvel
