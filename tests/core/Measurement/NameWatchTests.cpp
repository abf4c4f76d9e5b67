// The name watch: rows kept of one name search, their storage, the intruders of a day, their alerts
// and the alert's subject and message.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Measurement/NameWatch.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Strings/NameWatch.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/Values.h"

namespace quorvel {
namespace NameWatchTests {

using testvalues::at;
using testvalues::day;

const std::string market = "ios:us";

// An absent name becomes "App " plus the store id, so passing std::nullopt does not make a
// nameless row. A test that needs one must clear the field afterwards.
NameResult row(const std::string& on, const std::string& storeID, int64_t rank, bool isSelf = false,
               const std::string& term = "Notes", const std::string& where = market, int64_t attempt = 0,
               std::optional<std::string> name = std::nullopt) {
    return NameResult{day(on), where, 1,       term,
                      attempt, rank,  storeID, name ? name : std::optional<std::string>("App " + storeID),
                      isSelf};
}

// Three earlier days on which the user's app ("mine") led the search and "old" stood second.
std::vector<NameResult> baselineDays(const std::string& term = "Notes", const std::string& where = market,
                                     int64_t attempt = 0) {
    std::vector<NameResult> rows;
    // Adds two rows a day, in day order, so erasing the first two rows removes the 3rd of March
    // whole.
    for (const std::string on : {"2025-03-03", "2025-03-04", "2025-03-05"}) {
        rows.push_back(row(on, "mine", 1, true, term, where, attempt));
        rows.push_back(row(on, "old", 2, false, term, where, attempt));
    }
    return rows;
}

// The baseline days lie two to four days before this. The 6th is left free for tests that need one
// more earlier day.
const Day today = day("2025-03-07");
const std::set<std::string> yours = {"mine"};

// --- Rows of one search ---------------------------------------------------------------------------

NamePage page(int count, int selfAt) {
    // The 1 is the attempt, which the kept rows carry over.
    NamePage named{"Notes", 1, {}};
    for (int i = 1; i <= count; ++i) {
        const std::string id = i == selfAt ? "mine" : "id" + std::to_string(i);
        named.page.ids.push_back(id);
        // Only the first ten positions get a named entry, while ids holds the whole page. An app
        // further down has a rank but no name.
        if (i <= 10)
            named.page.top.push_back(SearchEntry{id, "Name " + std::to_string(i), {}});
    }
    return named;
}

TEST(NameWatchResults, KeepsTheFirstEightAndTheAppsOwnPosition) {
    const TrackedApp app{7, Store::appStore, "mine", "Mine", true, {}};
    // The user's app is 14th, outside the first eight, so its row is added after them and makes
    // nine.
    const auto far = NameWatch::results(page(20, 14), app, 7, today, market);
    ASSERT_EQ(far.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(far[i].rank, i + 1);
        EXPECT_FALSE(far[i].isSelf);
    }
    // The rank is the true position on the page, not the index in the result. The name is absent
    // because position 14 is past the ten named entries.
    EXPECT_EQ(far[8], (NameResult{today, market, 7, "Notes", 1, 14, "mine", std::nullopt, true}));
    EXPECT_EQ(far[0], (NameResult{today, market, 7, "Notes", 1, 1, "id1", "Name 1", false}));

    // At position 5 the app is already among the first eight. It is flagged there and not added
    // again.
    const auto near = NameWatch::results(page(20, 5), app, 7, today, market);
    ASSERT_EQ(near.size(), 8u);
    EXPECT_TRUE(near[4].isSelf);
    EXPECT_EQ(near[4].name, "Name 5");
}

TEST(NameWatchResults, EmptyNameIsAbsentAndTheFirstNameOfAnIdStays) {
    NamePage named{"Notes", 0, {}};
    named.page.ids = {"a", "b", "c"};
    // "b" is listed twice and keeps "First"; "c" is on the page but not listed, so it has no name.
    // The user's app "z" isn't on the page, which leaves three rows and none of its own.
    named.page.top = {{"a", "", {}}, {"b", "First", {}}, {"b", "Second", {}}};
    const auto rows =
        NameWatch::results(named, TrackedApp{1, Store::iPad, "z", "Z", true, {}}, 1, today, "ipad:fr");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, std::nullopt);
    EXPECT_EQ(rows[1].name, "First");
    EXPECT_EQ(rows[2].name, std::nullopt);  // not among the named entries
}

// A page of a featured card alone, as Google Play answers an app's exact name, holds that card's app
// first: the user's own card is its day searched, another app's card its place on the name.
TEST(NameWatchResults, AFeaturedCardAloneIsItsAppsFirstPlace) {
    const TrackedApp app{3, Store::googlePlay, "com.mine", "Panda", true, {}};
    // The same page is read twice with only the card's owner changed. The row stays at rank 1
    // either way and just its own-app flag flips.
    for (const std::string card : {"com.mine", "com.rival"}) {
        SCOPED_TRACE(card);
        NamePage named{"Panda", 0, {}};
        named.page.ids = {card};
        named.page.totalCount = 1;
        named.page.featured = 1;
        named.page.top = {{card, "Card " + card, {}}};
        EXPECT_EQ(NameWatch::results(named, app, 3, today, "android:us"),
                  (std::vector<NameResult>{
                      {today, "android:us", 3, "Panda", 0, 1, card, "Card " + card, card == "com.mine"}}));
    }
}

// --- Small pure functions -------------------------------------------------------------------------

TEST(NameWatchCountry, LastNonEmptyPiece) {
    // Empty pieces are skipped from the end: "ios:" gives "ios" because nothing follows the colon,
    // and "a::b" gives "b". A key without a colon is its own country.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ios:fr", "fr"}, {"android:de", "de"}, {"fr", "fr"}, {"ios:", "ios"}, {"", ""},
        {":", ""},        {"a::b", "b"}};
    for (const auto& [key, country] : cases)
        EXPECT_EQ(NameWatch::country(key), country) << key;
}

TEST(NameWatchSubject, PrefixSubjectAndNewcomer) {
    const TrackedApp app{1, Store::googlePlay, "com.example.notes", "Notes", true, {}};
    // The prefix is the store's key, the app's store id and a closing bar. newcomer() undoes
    // subject() only when this app's prefix matches, so the same id under "ios:" gives nothing,
    // and neither does a subject that ends at the bar.
    EXPECT_EQ(NameWatch::subjectPrefix(app), "android:com.example.notes|");
    EXPECT_EQ(NameWatch::subject(app, "com.other"), "android:com.example.notes|com.other");
    EXPECT_EQ(NameWatch::newcomer("android:com.example.notes|com.other", app), "com.other");
    EXPECT_EQ(NameWatch::newcomer("android:com.example.notes|", app), std::nullopt);
    EXPECT_EQ(NameWatch::newcomer("ios:com.example.notes|com.other", app), std::nullopt);
    EXPECT_EQ(NameWatch::newcomer("", app), std::nullopt);
}

// --- Intruders ------------------------------------------------------------------------------------

TEST(NameWatchIntruders, NewAppAtTheTopIsAnIntruder) {
    // "new" was in none of the baseline days and leads today, with the user's app 2nd. "old" is
    // 3rd today but stood 2nd on the earlier days, so it isn't reported.
    auto rows = baselineDays();
    rows.push_back(row("2025-03-07", "new", 1));
    rows.push_back(row("2025-03-07", "mine", 2, true));
    rows.push_back(row("2025-03-07", "old", 3));
    EXPECT_EQ(NameWatch::intruders(rows, today, yours),
              (std::vector<NameWatch::Intruder>{{"new", "App new", {{market, "us", "Notes", 1, 2}}}}));
}

TEST(NameWatchIntruders, NeedsThreeEarlierDaysOfTheSearch) {
    auto rows = baselineDays();
    rows.erase(rows.begin(), rows.begin() + 2);  // only 2 earlier days left
    rows.push_back(row("2025-03-07", "new", 1));
    EXPECT_TRUE(NameWatch::intruders(rows, today, yours).empty());
    // Days outside the window do not count either.
    auto stale = baselineDays();
    // Moves the three days to the 26th, 27th and 28th of February, 7 to 9 days before today. There
    // are still three of them, so only their age can keep the alert away.
    for (NameResult& old : stale)
        old.day = old.day.adding(-5);
    stale.push_back(row("2025-03-07", "new", 1));
    EXPECT_TRUE(NameWatch::intruders(stale, today, yours).empty());
}

TEST(NameWatchIntruders, EarlierPositionsDecideWhetherItIsNew) {
    struct Case {
        const char* what;
        int64_t earlierRank;
        std::optional<int64_t> earlierYours;  // the user's rank that earlier day, absent: no row
        bool intruder;
    };
    // Rank 5 or better on the earlier day makes the app a known one. At 6th it is known only if it
    // stood ahead of the user's app: 6 against 9 is ahead, 6 against 1 is not, and with the user's
    // app absent there is nothing to be ahead of.
    const std::vector<Case> cases = {
        {"stood 4th before", 4, 1, false},       {"stood 5th before", 5, 1, false},
        {"stood 6th behind you", 6, 1, true},    {"stood 6th with you absent", 6, std::nullopt, true},
        {"stood 6th ahead of you", 6, 9, false},
    };
    for (const Case& c : cases) {
        auto rows = baselineDays();
        // Takes out the baseline's own-app row of the 4th so that the case sets that rank or
        // leaves it absent. The row of "old" remains, so the day still counts as searched.
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const NameResult& r) { return r.day == day("2025-03-04") && r.isSelf; }),
                   rows.end());
        rows.push_back(row("2025-03-04", "new", c.earlierRank));
        if (c.earlierYours)
            rows.push_back(row("2025-03-04", "mine", *c.earlierYours, true));
        // Second place today makes "new" a candidate even behind the user's app, so the outcome
        // hangs on the earlier day alone.
        rows.push_back(row("2025-03-07", "new", 2));
        rows.push_back(row("2025-03-07", "mine", 1, true));
        EXPECT_EQ(NameWatch::intruders(rows, today, yours).size(), c.intruder ? 1u : 0u) << c.what;
    }
}

TEST(NameWatchIntruders, BelowTheTopOnlyAheadOfTheUsersApp) {
    // 6th today ahead of the user's 9th: a candidate, new unless an earlier day had it ahead of you.
    auto ahead = baselineDays();
    // Being 6th is not enough by itself; it counts because the user's app is 9th.
    ahead.push_back(row("2025-03-07", "new", 6));
    ahead.push_back(row("2025-03-07", "mine", 9, true));
    ASSERT_EQ(NameWatch::intruders(ahead, today, yours).size(), 1u);
    EXPECT_EQ(NameWatch::intruders(ahead, today, yours)[0].places[0].yourRank, 9);

    // The baseline already has the user's app 1st on the 3rd. The row added last makes it 8th, so
    // 7 is ahead and the app is known. If the first row counted, 7 would be behind 1 and "new"
    // would still be an intruder.
    auto seen = ahead;
    seen.push_back(row("2025-03-03", "new", 7));
    seen.push_back(row("2025-03-03", "mine", 8, true));  // the later row of the day is the one that counts
    EXPECT_TRUE(NameWatch::intruders(seen, today, yours).empty());

    auto noYours = ahead;
    noYours.push_back(row("2025-03-06", "new", 7));  // a day without the user's app, rank not 5 or better
    EXPECT_EQ(NameWatch::intruders(noYours, today, yours).size(), 1u);

    // 4th today while the user's app is not among today's rows: no candidate.
    auto absent = baselineDays();
    // Compare the markets test below, where ranks 1 and 2 are reported without a row of the user's
    // app. At 4th the app would need the user's to be behind it.
    absent.push_back(row("2025-03-07", "new", 4));
    EXPECT_TRUE(NameWatch::intruders(absent, today, yours).empty());
}

TEST(NameWatchIntruders, UsersOwnAppsNeverIntrude) {
    auto rows = baselineDays();
    // First place and never seen before: it would be an intruder if its id were not in the set of
    // the user's apps.
    rows.push_back(row("2025-03-07", "sibling", 1));
    EXPECT_TRUE(NameWatch::intruders(rows, today, {"mine", "sibling"}).empty());
}

TEST(NameWatchIntruders, OnePlacePerMarketAndMarketsAscending) {
    // The later attempt goes in before the first and "ios:us" before "ios:de", so the order of the
    // result can't come from the order of the input.
    std::vector<NameResult> rows;
    for (const auto& r : baselineDays("Notes Pro", "ios:us", 1))
        rows.push_back(r);
    for (const auto& r : baselineDays("Notes", "ios:us", 0))
        rows.push_back(r);
    for (const auto& r : baselineDays("Notes", "ios:de", 0))
        rows.push_back(r);
    rows.push_back(row("2025-03-07", "new", 3, false, "Notes Pro", "ios:us", 1, std::nullopt));
    rows.push_back(row("2025-03-07", "new", 2, false, "Notes", "ios:us", 0, "Rival"));
    rows.push_back(row("2025-03-07", "new", 1, false, "Notes", "ios:de", 0, std::nullopt));
    // Clears the name that row() made up for the "ios:de" row; the next line does so for the
    // "Notes Pro" row, the first of the three just added. "Rival" is then the only name left to
    // find.
    rows.back().name = std::nullopt;
    rows[rows.size() - 3].name = std::nullopt;
    const auto found = NameWatch::intruders(rows, today, yours);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Rival");  // filled from the later market's row
    // "ios:us" has two terms today but gives one place: "Notes", rank 2 on attempt 0, and not
    // "Notes Pro", rank 3 on attempt 1. The user's rank is absent because its app has no row
    // today.
    EXPECT_EQ(found[0].places, (std::vector<NameWatch::Place>{{"ios:de", "de", "Notes", 1, std::nullopt},
                                                              {"ios:us", "us", "Notes", 2, std::nullopt}}));
}

// --- Storage --------------------------------------------------------------------------------------

class NameWatchStorage : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    TrackedApp app = db->upsert(TrackedApp{std::nullopt, Store::appStore, "mine", "Mine", true, {}});
    // Has rows of its own in one test, to show that a read returns a single app's rows.
    TrackedApp other = db->upsert(TrackedApp{std::nullopt, Store::appStore, "other", "Other", false, {}});

    // The search's day, market and term are passed apart from the rows, so a test can store rows
    // that disagree with them.
    void keep(const std::vector<NameResult>& rows, const std::string& term = "Notes",
              const std::string& on = "2025-03-07", const std::string& where = market) const {
        NameWatchStore::keepNameSearch(*db, rows, day(on), where, *app.id, term);
    }
    // Reads the whole of March, so a row stored under a day outside it would not be seen.
    std::vector<NameResult> stored() const {
        return NameWatchStore::nameResults(*db, *app.id, day("2025-03-01"), day("2025-03-31"));
    }
};

TEST_F(NameWatchStorage, KeepReplacesOneSearchWhole) {
    keep({row("2025-03-07", "a", 1), row("2025-03-07", "b", 2), row("2025-03-07", "c", 3)});
    keep({row("2025-03-07", "x", 1)}, "Other term");
    // The second search of "Notes" is shorter than the first. All of "a", "b" and "c" must go, not
    // just the ranks that are written again, and the other term's row must stay.
    keep({row("2025-03-07", "d", 1), row("2025-03-07", "e", 2)});
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].term, "Notes");
    EXPECT_EQ(rows[0].storeID, "d");
    EXPECT_EQ(rows[1].storeID, "e");
    EXPECT_EQ(rows[2].term, "Other term");

    // Storing no rows still clears the "Notes" search, so a search without results leaves nothing
    // old behind.
    keep({});
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].storeID, "x");
}

TEST_F(NameWatchStorage, RowsAreStoredUnderTheArgumentsAndTheLaterRankWins) {
    // Day, market, app id and term all differ from the call's arguments and are replaced by them;
    // attempt 2 and rank 1 are kept from the row.
    NameResult stray{day("2020-01-01"), "android:xx", 999, "elsewhere", 2, 1, "first", "First", false};
    // Has the same rank as the first row, so only one can stay. The later one replaces it whole:
    // its absent name is stored, and "First" is not carried over.
    NameResult again = stray;
    again.storeID = "second";
    again.name = std::nullopt;
    again.isSelf = true;
    keep({stray, again}, "Notes", "2025-03-08", "ios:fr");
    EXPECT_EQ(stored(), (std::vector<NameResult>{{day("2025-03-08"), "ios:fr", *app.id, "Notes", 2, 1,
                                                  "second", std::nullopt, true}}));
}

TEST_F(NameWatchStorage, ReadsARangeOfOneAppInOrder) {
    // The order is day, market, attempt, then rank. "d" is a day earlier, "e" is in "android:us",
    // which sorts before "ios:us", and "a" and "b" go by rank. "c" comes last for its attempt 3,
    // although its term "Alpha" sorts before "Zed". "f" belongs to the other app.
    keep({row("2025-03-07", "b", 2), row("2025-03-07", "a", 1)}, "Zed", "2025-03-07", "ios:us");
    keep({row("2025-03-07", "c", 1, false, "Alpha", market, 3)}, "Alpha", "2025-03-07", "ios:us");
    keep({row("2025-03-06", "d", 1)}, "Notes", "2025-03-06", "ios:us");
    keep({row("2025-03-07", "e", 1)}, "Notes", "2025-03-07", "android:us");
    NameWatchStore::keepNameSearch(*db, {row("2025-03-07", "f", 1)}, day("2025-03-07"), market, *other.id,
                                   "Notes");

    std::vector<std::string> order;
    for (const NameResult& r : stored())
        order.push_back(r.storeID);
    EXPECT_EQ(order, (std::vector<std::string>{"d", "e", "a", "b", "c"}));
    // A range whose end is before its start gives no rows and is not an error. Below, equal ends
    // give that one day, so both ends are included.
    EXPECT_TRUE(NameWatchStore::nameResults(*db, *app.id, day("2025-03-08"), day("2025-03-01")).empty());
    EXPECT_EQ(NameWatchStore::nameResults(*db, *app.id, day("2025-03-07"), day("2025-03-07")).size(), 4u);
}

TEST_F(NameWatchStorage, AStoredDayThatDoesNotReadFailsTheRead) {
    keep({row("2025-03-07", "a", 1)});
    db->write([&](SQLiteConnection& connection) {
        // As text this day still falls between the 1st and the 31st, so the range picks the row up
        // and the failure comes from reading it.
        connection.execute("UPDATE name_watch SET day = '2025-03-1x', market = 'm'");
        // A good row beside the bad one: the read must fail as a whole and not return the part it
        // could read.
        connection.execute(
            "INSERT INTO name_watch (day, market, app_id, term, attempt, rank, store_id) VALUES "
            "('2025-03-07', 'ios:us', ?, 'Notes', 0, 1, 'ok')",
            *app.id);
    });
    const auto error = testvalues::thrown<StorageError>(
        [&] { (void)NameWatchStore::nameResults(*db, *app.id, day("2025-03-01"), day("2025-03-31")); });
    ASSERT_TRUE(error);
    // The error's text names the table that could not be read.
    EXPECT_EQ(error->text(), "name_watch");
}

TEST_F(NameWatchStorage, RemovingTheAppRemovesItsRows) {
    keep({row("2025-03-07", "a", 1)});
    db->deleteApp(*app.id);
    EXPECT_TRUE(NameWatchStore::nameResults(*db, *app.id, day("2025-03-01"), day("2025-03-31")).empty());
}

// --- Alerts ---------------------------------------------------------------------------------------

class NameWatchRaise : public NameWatchStorage {
  protected:
    // Another of the user's apps, in another store, shows up at rank 3 and is never an intruder.
    TrackedApp sibling =
        db->upsert(TrackedApp{std::nullopt, Store::googlePlay, "sibling", "Sibling", true, {}});

    // "new" appears only today, after the three earlier days it needs. Calling this again replaces
    // today's search, which is how a test changes the places. Ranks 1 and 3 are taken, so
    // yourRankToday must be something else, or one row would overwrite another.
    void seed(const std::string& newcomerName = "Rival Notes", int64_t yourRankToday = 2) const {
        for (const std::string on : {"2025-03-03", "2025-03-04", "2025-03-05"})
            keep({row(on, "mine", 1, true), row(on, "old", 2)}, "Notes", on);
        keep({row("2025-03-07", "new", 1, false, "Notes", market, 0, newcomerName),
              row("2025-03-07", "mine", yourRankToday, true), row("2025-03-07", "sibling", 3)});
    }
    void raise(Instant now = at("2025-03-07 09:00:00.000")) const {
        // The language is fixed for the length of the call, because the message is written in it
        // and the tests compare English text. Only app is handed over, not the sibling.
        Strings::scoped.withValue(UILanguage::en, [&] { NameWatch::raise({app}, today, *db, now); });
    }
};

TEST_F(NameWatchRaise, OneAlertPerIntruderWithItsSubjectAndMessage) {
    seed();
    raise();
    const auto alerts = AlertStore::alerts(*db, today);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, AlertKind::anotherAppOnName);
    EXPECT_EQ(alerts[0].subject, "ios:mine|new");
    EXPECT_EQ(alerts[0].message,
              "\u201cRival Notes\u201d now shows up when people search \u201cNotes\u201d on the App Store "
              "(United States): #1, you are #2.");
    EXPECT_FALSE(alerts[0].notified);
    EXPECT_EQ(NameWatch::newcomer(alerts[0].subject, app), "new");
}

TEST_F(NameWatchRaise, RaisingAgainKeepsTheNotifiedMarkUntilThePlacesChange) {
    seed();
    raise();
    AlertStore::markNotified(*db, {*AlertStore::alerts(*db, today)[0].id});
    // The places are the same, so the message is too. The alert is updated in place and its
    // notified mark stays.
    raise(at("2025-03-07 11:00:00.000"));
    ASSERT_EQ(AlertStore::alerts(*db, today).size(), 1u);
    EXPECT_TRUE(AlertStore::alerts(*db, today)[0].notified);

    // The user's app drops from 2nd to 4th, which changes the message. There is still one alert,
    // but its mark is cleared, so it can be notified again.
    seed("Rival Notes", 4);
    raise(at("2025-03-07 13:00:00.000"));
    const auto alerts = AlertStore::alerts(*db, today);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(alerts[0].notified);
    EXPECT_NE(alerts[0].message.find("you are #4"), std::string::npos);
}

TEST_F(NameWatchRaise, NamelessIntruderTakesTheCachedNameOrGetsNoAlert) {
    // With no usable name in the rows and nothing cached yet, the intruder is passed over.
    seed("");
    raise();
    EXPECT_TRUE(AlertStore::alerts(*db, today).empty());

    StoreAppStore::saveStoreApps(
        *db, {StoreApp{Store::appStore, "new", "us", "Cached Name", {}, at("2025-03-06 08:00:00.000")}});
    // The rows are unchanged; the cached name alone is enough for the alert to be raised now.
    raise();
    ASSERT_EQ(AlertStore::alerts(*db, today).size(), 1u);
    // rfind with position 0 matches only at the start, so this asks whether the message begins
    // with the quoted name.
    EXPECT_EQ(AlertStore::alerts(*db, today)[0].message.rfind("\u201cCached Name\u201d", 0), 0u);
}

TEST_F(NameWatchRaise, SeenNameNeedsAPlaceAndANonEmptyName) {
    // Without a place there is no country to look the app up in. The next intruder has one, but
    // the cache holds nothing for it yet.
    EXPECT_EQ(NameWatch::seenName(NameWatch::Intruder{"new", {}, {}}, Store::appStore, *db), std::nullopt);
    const NameWatch::Intruder placed{"new", {}, {{market, "us", "Notes", 1, {}}}};
    EXPECT_EQ(NameWatch::seenName(placed, Store::appStore, *db), std::nullopt);
    StoreAppStore::saveStoreApps(
        *db, {StoreApp{Store::appStore, "new", "us", "", {}, at("2025-03-06 08:00:00.000")}});
    EXPECT_EQ(NameWatch::seenName(placed, Store::appStore, *db), std::nullopt);
    // Saved for the same app and country as the entry above with a later time, and its name is the
    // one found from then on.
    StoreAppStore::saveStoreApps(
        *db, {StoreApp{Store::appStore, "new", "us", "Seen", {}, at("2025-03-06 09:00:00.000")}});
    EXPECT_EQ(NameWatch::seenName(placed, Store::appStore, *db), "Seen");
}

// --- The alert's message --------------------------------------------------------------------------

TEST(NameWatchAlertText, ThreeForms) {
    using Place = NameWatch::Place;
    // An absent last value means that the user's app is not in that country's results. The two
    // lists differ in whether the places share a term, which selects the form of the message.
    const std::vector<Place> sameTerm = {{"ipad:fr", "fr", "Notes", 3, 1}, {"ipad:de", "de", "Notes", 4, {}}};
    const std::vector<Place> twoTerms = {{"ios:fr", "fr", "Notes", 3, 1}, {"ios:de", "de", "Memo", 2, {}}};
    Strings::scoped.withValue(UILanguage::en, [&] {
        // The shared term is named once at the start, and each country then gives only its rank
        // and the user's.
        EXPECT_EQ(
            Strings::NameWatch::alert("Rival", Store::iPad, sameTerm),
            "\u201cRival\u201d now shows up when people search \u201cNotes\u201d on the App Store on iPad: "
            "France #3 (you are #1) and Germany #4 (you are not in the results).");
        // With two terms the opening speaks of the app's name in general, and each country carries
        // its own term.
        EXPECT_EQ(Strings::NameWatch::alert("Rival", Store::appStore, twoTerms),
                  "\u201cRival\u201d now shows up when people search your app\u2019s name on the App Store: "
                  "France #3 on \u201cNotes\u201d (you are #1) and Germany #2 on \u201cMemo\u201d (you are "
                  "not in the "
                  "results).");
        // A single place puts the country in brackets after the store and needs no list.
        EXPECT_EQ(Strings::NameWatch::alert("Rival", Store::googlePlay, {twoTerms[1]}),
                  "\u201cRival\u201d now shows up when people search \u201cMemo\u201d on Google Play "
                  "(Germany): #2, "
                  "you are not in the results.");
    });
    Strings::scoped.withValue(UILanguage::fr, [&] {
        // French follows the same forms, but the store wording, country names and spacing around
        // the quotes and colon are its own.
        EXPECT_EQ(Strings::NameWatch::alert("Rival", Store::iPad, {sameTerm[0]}),
                  "« Rival » apparaît maintenant quand on cherche « Notes » sur l'App Store sur iPad "
                  "(France) : #3, "
                  "ton app est #1.");
        EXPECT_EQ(Strings::NameWatch::alert("Rival", Store::appStore, twoTerms)
                      .rfind("« Rival » apparaît maintenant quand on cherche le nom de ton app sur ", 0),
                  0u);
        // The opening was checked above and this checks the end, so the first country's part is
        // not compared in French.
        EXPECT_NE(Strings::NameWatch::alert("Rival", Store::appStore, twoTerms)
                      .find("Allemagne #2 sur « Memo » (ton app n'est pas dans les résultats)."),
                  std::string::npos);
    });
}

}  // namespace NameWatchTests
}  // namespace quorvel
