// Competitors that moved ahead of an own app: the set-based read against the plain one that loads
// every competitor's rank history and each list alone, on small databases with the cases that decide
// an overtake (ties, an app outside the results, missing days, several competitors, subtitles).
#include <gtest/gtest.h>
#include <optional>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Competitors/Watchlist.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "support/ReadModelRig.h"

namespace quorvel {

// GoogleTest finds this printer through the namespace of the type, so it has to stay in quorvel;
// inside the unnamed namespace below it would not be found. A missing rank or subtitle is printed
// as "-".
static void PrintTo(const Overtake& overtake, std::ostream* out) {
    *out << "{" << overtake.competitor << ", " << overtake.phrase << ", " << overtake.country << ", "
         << overtake.competitorRank << ", " << (overtake.myRank ? std::to_string(*overtake.myRank) : "-")
         << ", " << overtake.subtitle.value_or("-") << "}";
}

namespace {

using testvalues::day;
using S = ObservationStatus;

// Only for a measured observation: the pointer is used without a check, so a day that was not
// ranked or failed must not be passed in.
int64_t rankOf(const DayStatus& observation) {
    return observation.status.get<ObservationStatus::Measured>()->rank;
}

// The overtakes as read one competitor history and one list at a time.
std::vector<Overtake> plainOvertaken(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                                     int64_t window) {
    const std::set<int64_t> competitors = AppCompetitors::of(app, db, today);
    // Loads more than the window needs. With window 7 and today 20 March it starts on 5 March,
    // while the earliest base the cases accept is 10 March, so a base is refused for its distance
    // and not because it wasn't loaded.
    const Day from = today.adding(-(window + 8));
    const History mine(db, *app.id, from, today);
    std::map<int64_t, History> theirs;
    const std::vector<TrackingRow> all = db.trackings();
    // Groups the competitors' rows by phrase. The pointers lead into the list above, which must
    // stay alive and unchanged while they are used. Within a phrase the rows keep the order of
    // that list, and so do the overtakes.
    std::map<int64_t, std::vector<const TrackingRow*>> byPhrase;
    for (const TrackingRow& row : all)
        if (row.app.id != app.id && !row.app.isMine && competitors.contains(*row.app.id))
            byPhrase[*row.phrase.id].push_back(&row);
    std::vector<Overtake> result;
    for (const TrackingRow& row : all) {
        if (row.app.id != app.id)
            continue;
        const int64_t phraseID = *row.phrase.id;
        const auto latest = mine.latestObservation(phraseID, today);
        // Without a latest rank the app counts as behind any competitor that has one.
        const std::optional<int64_t> myRank = latest ? std::optional(rankOf(*latest)) : std::nullopt;
        // The app's base is counted back from its own latest day, or from today if it has none.
        // The competitor's base further down is counted from the competitor's latest day, so the
        // two may differ.
        const auto myBase = mine.baseObservation(phraseID, latest ? latest->day : today, window);
        // Without an earlier rank of the app's own nobody can be said to have passed it, so the
        // phrase is skipped.
        if (!myBase || !byPhrase.contains(phraseID))
            continue;
        for (const TrackingRow* other : byPhrase[phraseID]) {
            // Builds a competitor's history the first time it turns up and reuses it for later
            // phrases; when the key exists, nothing is constructed.
            auto history = theirs.try_emplace(*other->app.id, db, *other->app.id, from, today).first;
            const auto latestTheirs = history->second.latestObservation(phraseID, today);
            if (!latestTheirs)
                continue;
            const int64_t theirRank = rankOf(*latestTheirs);
            // An equal rank is not ahead, so a competitor at 5 does not pass an app at 5.
            if (myRank && theirRank >= *myRank)
                continue;
            bool overtake = false;
            if (const auto theirBase = history->second.baseObservation(phraseID, latestTheirs->day, window)) {
                // The app must have been strictly ahead at the base: 4 against 9 counts, 9 against
                // 9 doesn't.
                overtake = rankOf(*myBase) < rankOf(*theirBase);
            } else {
                // The competitor has no earlier rank, so a day on which it was searched for and
                // not found also counts as behind. The day may be one off the window: for a latest
                // day of 20 March and window 7, it runs from 12 to 14 March. A day with no
                // observation, or a failed one, proves nothing.
                for (Day day :
                     latestTheirs->day.adding(-(window + 1)).through(latestTheirs->day.adding(-(window - 1))))
                    if (const std::optional<DayStatus> then = history->second.finalOn(phraseID, day);
                        then && then->status.get<ObservationStatus::NotRanked>())
                        overtake = true;
            }
            if (!overtake)
                continue;
            std::optional<std::string> subtitle;
            // Looks in the list of the competitor's latest day, not today's. The search ends at
            // the first entry with its id, even when that entry has no subtitle.
            for (const SearchEntry& entry : ObservationStore::serp(db, latestTheirs->day, phraseID))
                if (entry.id == other->app.storeID) {
                    subtitle = entry.subtitle;
                    break;
                }
            result.push_back(Overtake{other->app.name, row.phrase.text, row.phrase.market.country, theirRank,
                                      myRank, subtitle});
        }
    }
    return result;
}

// An own app, three linked competitors (ids in order a, b, c), one unlinked app and one phrase in
// two countries; today is 2025-03-20.
struct World {
    testing::ReadModelRig rig;
    const Market us = Market::appStore("us", "en");
    const Market fr = Market::appStore("fr", "fr");
    TrackedApp mine = rig.app(Store::appStore, "100", "Mine", true);
    TrackedApp a = rig.app(Store::appStore, "201", "Alpha");
    TrackedApp b = rig.app(Store::appStore, "202", "Beta");
    TrackedApp c = rig.app(Store::appStore, "203", "Gamma");
    TrackedApp stranger = rig.app(Store::appStore, "299", "Stranger");
    Phrase notes = rig.trackedOn(mine, us, "notes", "2025-01-01");
    Phrase notesFr = rig.trackedOn(mine, fr, "notes", "2025-01-01");
    const std::string today = "2025-03-20";

    World() {
        // Links the three competitors to the app and tracks them in both countries, long before
        // the days the cases use.
        for (const TrackedApp* other : {&a, &b, &c}) {
            CompetitorStore::recordCompetitor(*rig.db, *other->id, *mine.id, day("2025-01-01"));
            rig.track(*other, notes, "2025-01-01");
            rig.track(*other, notesFr, "2025-01-01");
        }
        // Tracked but never linked, and in one country only. The cases use it to see when an app
        // counts as a competitor without a link.
        rig.track(stranger, notes, "2025-01-01");
    }

    void rank(const TrackedApp& app, const Phrase& phrase, const std::string& on, int64_t rank) const {
        rig.observe(app, phrase, on, S::measured(rank));
    }
    // Records a search that didn't find the app. That is different from recording nothing: only
    // this can stand in for a competitor's missing base.
    void absent(const TrackedApp& app, const Phrase& phrase, const std::string& on) const {
        rig.observe(app, phrase, on, S::notRanked(250));
    }
    // Stores the entries in the order given, repeated ids included, so that a case can check which
    // of two entries is used.
    void subtitled(const Phrase& phrase, const std::string& on,
                   const std::vector<std::pair<std::string, std::optional<std::string>>>& entries) const {
        std::vector<SearchEntry> stored;
        for (const auto& [id, subtitle] : entries)
            stored.push_back(SearchEntry{id, "App " + id, subtitle});
        ObservationStore::saveSerp(*rig.db, day(on), *phrase.id, stored);
    }
};

// Runs both reads over the same small databases. The expected count guards against both agreeing
// on a wrong answer, such as an empty list.
TEST(WatchlistOvertaken, TheSetBasedReadEqualsThePlainOneInEveryCase) {
    struct Case {
        const char* name;
        std::function<void(World&)> build;
        size_t expected;  // overtakes with window 7
    };
    const std::vector<Case> cases = {
        {"behind a week ago, ahead today",
         [](World& w) {
             // The app falls from 4 to 8 while the competitor climbs from 9 to 5: behind at the
             // base, ahead now.
             w.rank(w.mine, w.notes, "2025-03-13", 4);
             w.rank(w.mine, w.notes, "2025-03-20", 8);
             w.rank(w.a, w.notes, "2025-03-13", 9);
             w.rank(w.a, w.notes, "2025-03-20", 5);
         },
         1},
        {"a tie today is not ahead",
         [](World& w) {
             w.rank(w.mine, w.notes, "2025-03-13", 4);
             w.rank(w.mine, w.notes, "2025-03-20", 5);
             w.rank(w.a, w.notes, "2025-03-13", 9);
             w.rank(w.a, w.notes, "2025-03-20", 5);
         },
         0},
        {"a tie a week ago was not behind",
         [](World& w) {
             w.rank(w.mine, w.notes, "2025-03-13", 9);
             w.rank(w.mine, w.notes, "2025-03-20", 8);
             w.rank(w.a, w.notes, "2025-03-13", 9);
             w.rank(w.a, w.notes, "2025-03-20", 5);
         },
         0},
        {"the app out of the results today",
         [](World& w) {
             // The app has no place today, so even rank 60 is ahead of it. Its base is then
             // counted back from today and is still found on 13 March.
             w.rank(w.mine, w.notes, "2025-03-13", 4);
             w.absent(w.mine, w.notes, "2025-03-20");
             w.rank(w.a, w.notes, "2025-03-13", 9);
             w.rank(w.a, w.notes, "2025-03-20", 60);
         },
         1},
        {"the competitor out of the results a week ago",
         [](World& w) {
             w.rank(w.mine, w.notes, "2025-03-13", 4);
             w.rank(w.mine, w.notes, "2025-03-20", 8);
             // Eight days before the latest rank, one more than the window, and still accepted as
             // proof that the competitor was behind.
             w.absent(w.a, w.notes, "2025-03-12");
             w.rank(w.a, w.notes, "2025-03-20", 5);
         },
         1},
        {"nothing of the competitor a week ago",
         [](World& w) {
             w.rank(w.mine, w.notes, "2025-03-13", 4);
             w.rank(w.mine, w.notes, "2025-03-20", 8);
             w.rank(w.a, w.notes, "2025-03-20", 5);
         },
         0},
        {"yesterday's ranks when today has none, bases two days off",
         [](World& w) {
             // Both latest days are 19 March, so the bases aim at 12 March. The app's 10 March and
             // the first competitor's 14 March are two days off and count. The second competitor's
             // 9 March is three days off, so it has no base and is left out.
             w.rank(w.mine, w.notes, "2025-03-10", 4);
             w.rank(w.mine, w.notes, "2025-03-19", 8);
             w.rank(w.a, w.notes, "2025-03-14", 9);
             w.rank(w.a, w.notes, "2025-03-19", 5);
             w.rank(w.b, w.notes, "2025-03-09", 9);
             w.rank(w.b, w.notes, "2025-03-19", 6);
         },
         1},
        {"a failed day today falls back to yesterday",
         [](World& w) {
             w.rank(w.mine, w.notes, "2025-03-13", 4);
             w.rank(w.mine, w.notes, "2025-03-20", 8);
             // The failed search gives no rank for today, so 19 March is the competitor's latest
             // day and 12 March its base. The app keeps 20 and 13 March.
             w.rig.observe(w.a, w.notes, "2025-03-20", S::failed(FailureReason::offline));
             w.rank(w.a, w.notes, "2025-03-19", 5);
             w.rank(w.a, w.notes, "2025-03-12", 9);
         },
         1},
        {"no base of the app's own",
         [](World& w) {
             w.rank(w.mine, w.notes, "2025-03-20", 8);
             w.rank(w.a, w.notes, "2025-03-13", 9);
             w.rank(w.a, w.notes, "2025-03-20", 5);
         },
         0},
        {"several competitors in id order, two countries, a sample left out, a stranger in the top ten "
         "competing",
         [](World& w) {
             // Two linked competitors pass the app in both countries, which makes four overtakes.
             // The unlinked app at rank 1 today adds the fifth.
             for (const Phrase* phrase : {&w.notes, &w.notesFr}) {
                 w.rank(w.mine, *phrase, "2025-03-13", 2);
                 w.rank(w.mine, *phrase, "2025-03-20", 9);
                 w.rank(w.c, *phrase, "2025-03-13", 3);
                 w.rank(w.c, *phrase, "2025-03-20", 1);
                 w.rank(w.a, *phrase, "2025-03-13", 8);
                 w.rank(w.a, *phrase, "2025-03-20", 4);
             }
             w.rank(w.b, w.notes, "2025-03-13", 5);
             // This sample is left out, which leaves the competitor without a latest rank. If it
             // counted, rank 1 would make a sixth overtake.
             w.rig.observe(w.b, w.notes, "2025-03-20", S::measured(1), 0);
             w.rank(w.stranger, w.notes, "2025-03-13", 30);
             w.rank(w.stranger, w.notes, "2025-03-20", 1);
         },
         5},
        {"an app that is no competitor is left out",
         [](World& w) {
             w.rank(w.mine, w.notes, "2025-03-13", 4);
             // With no place of its own today, the app would be behind any rank. So nothing but
             // the check for competitors keeps out this unlinked app, whose rank of 11 is just
             // below the top ten.
             w.absent(w.mine, w.notes, "2025-03-20");
             w.rank(w.stranger, w.notes, "2025-03-13", 30);
             w.rank(w.stranger, w.notes, "2025-03-20", 11);
         },
         0},
        {"subtitles of the competitor's latest day, the first entry of its id",
         [](World& w) {
             w.rank(w.mine, w.notes, "2025-03-13", 4);
             w.rank(w.mine, w.notes, "2025-03-19", 8);
             w.rank(w.a, w.notes, "2025-03-12", 9);
             w.rank(w.a, w.notes, "2025-03-19", 5);
             w.rank(w.b, w.notes, "2025-03-12", 9);
             w.rank(w.b, w.notes, "2025-03-19", 6);
             w.subtitled(w.notes, "2025-03-19", {{"202", std::nullopt}, {"201", "First"}, {"201", "Second"}});
             // A decoy: both competitors were last ranked on 19 March, so a subtitle from today's
             // list must not appear.
             w.subtitled(w.notes, "2025-03-20", {{"201", "Today's"}});
         },
         2},
    };
    for (const Case& c : cases) {
        // A fresh database for each case, so no ranks carry over. The windows can share it, since
        // they only read.
        World world;
        c.build(world);
        // The shorter windows move the base closer to the latest day, down to window 0, where the
        // accepted days for a missing competitor surround that day itself. The counts in the table
        // hold for window 7 alone; for the others the two reads just have to agree.
        for (int64_t window : {7, 3, 1, 0}) {
            const std::vector<Overtake> plain =
                plainOvertaken(*world.rig.db, world.mine, day(world.today), window);
            EXPECT_EQ(Watchlist::overtaken(*world.rig.db, world.mine, day(world.today), window), plain)
                << c.name << ", window " << window;
            if (window == 7) {
                EXPECT_EQ(plain.size(), c.expected) << c.name;
            }
        }
    }
}

// Checks the fields against written-out values, without the plain read. The second competitor's
// ranks are stored first, yet Alpha has to come before Beta, so the order follows the ids and not
// the writes. Beta is in the list without a subtitle and so has none, and Alpha takes the first of
// its two.
TEST(WatchlistOvertaken, NamesTheCompetitorBothRanksAndItsSubtitle) {
    World w;
    w.rank(w.mine, w.notes, "2025-03-13", 4);
    w.rank(w.mine, w.notes, "2025-03-19", 8);
    w.rank(w.b, w.notes, "2025-03-12", 9);
    w.rank(w.b, w.notes, "2025-03-19", 6);
    w.rank(w.a, w.notes, "2025-03-12", 9);
    w.rank(w.a, w.notes, "2025-03-19", 5);
    w.subtitled(w.notes, "2025-03-19", {{"202", std::nullopt}, {"201", "First"}, {"201", "Second"}});
    EXPECT_EQ(Watchlist::overtaken(*w.rig.db, w.mine, day(w.today), 7),
              (std::vector<Overtake>{{"Alpha", "notes", "us", 5, 8, "First"},
                                     {"Beta", "notes", "us", 6, 8, std::nullopt}}));
}

}  // namespace
}  // namespace quorvel
